#pragma once
// The H2O-model options of the computing subcommands: --water, --dielectric
// and --dew-numerics, and the model they name.
#include <CLI/CLI.hpp>
#include <string>

#include "api/compute.h"
#include "common/error.h"

namespace tavirkon::cli {

inline void add_water_options(CLI::App& app, std::string& water, std::string& dielectric, std::string& dew_numerics) {
  app.add_option("--water", water,
                 "H2O equation of state: hgk (Haar-Gallagher-Kell, the default), iapws95, or dew (the Deep Earth "
                 "Water model, 100-1200 C and 1-60 kbar)")
      ->check(CLI::IsMember({"hgk", "iapws95", "dew"}));
  app.add_option("--dielectric", dielectric,
                 "dielectric constant of H2O: johnson-norton (the default with hgk and iapws95), iapws97, or "
                 "sverjensky2014 (the default with dew)")
      ->check(CLI::IsMember({"johnson-norton", "iapws97", "sverjensky2014"}));
  app.add_option("--dew-numerics", dew_numerics,
                 "with --water dew: sound (the default: exact density, derivatives and integral of V dP) or "
                 "spreadsheet (the published DEW spreadsheet's, which reproduce published DEW tables)")
      ->check(CLI::IsMember({"sound", "spreadsheet"}));
}

// The model of the options; a combination that does not go is a usage error.
inline api::WaterModel water_model_or_usage(const std::string& water, const std::string& dielectric,
                                            const std::string& dew_numerics) {
  if (!dew_numerics.empty() && water != "dew") throw Error(ErrorKind::usage, "--dew-numerics goes with --water dew");
  try {
    return api::parse_water_model(water, dielectric, dew_numerics);
  } catch (const Error& e) {
    throw Error(ErrorKind::usage, e.what());
  }
}

}  // namespace tavirkon::cli
