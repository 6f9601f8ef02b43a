// Gases: Maier-Kelly ideal gases at 1 bar and steam from the H2O equations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "species/gas.h"
#include "species/species_constants.h"
#include "species_checks.h"
#include "support/species_fixtures.h"
#include "water/water_model.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

struct GasRun {
  std::unique_ptr<WaterWorkspace> water = std::make_unique<WaterWorkspace>();
  std::unique_ptr<ReactionWork> work = std::make_unique<ReactionWork>();

  SpeciesProperties at(const GasRecord& gas, double T) {
    std::array<GasRecord, max_species_per_kind> gases{};
    gases[0] = gas;
    gas_properties(gases, 1, T, *water, *work);
    return work->gases[0];
  }
};

// Steam from a fresh one-phase request at (t, 1 bar).
SpeciesProperties fresh_steam(double t) {
  auto water = std::make_unique<WaterWorkspace>();
  SteamRequest request;
  SpeciesProperties r;
  steam_properties(t, request, *water, r);
  EXPECT_FALSE(request.out_of_range);
  return r;
}

TEST(Gases, ConsistentAtOneBar) {
  // S = -dG/dT, Cp = dH/dT and H - G - T S = Hf - Gf - Tr S for Maier-Kelly
  // gases, and for steam where it comes from the H2O equations.
  struct Case {
    test::GasRow row;
    double T;
  };
  for (const Case& c : {Case{test::co2_gas_row, Tr}, Case{test::co2_gas_row, 1200}, Case{test::steam_row, 320},
                        Case{test::steam_row, 150 + kelvin_offset}, Case{test::steam_row, 800 + kelvin_offset}}) {
    SCOPED_TRACE(::testing::Message() << c.row.name << " " << c.T << " K");
    GasRun run;
    const GasRecord g = test::gas_record(c.row);
    const SpeciesProperties r = run.at(g, c.T);
    const test::Slopes d = test::slopes([&](double T, double) { return run.at(g, T); }, c.T, 1.0);
    EXPECT_NEAR(r.S, -d.dGdT, 1e-5 * std::fabs(r.S));
    EXPECT_NEAR(r.Cp, d.dHdT, 1e-4 * std::fabs(r.Cp));
    if (is_steam(g.name) && c.T >= one_bar_boiling_temperature + kelvin_offset) {
      // The H2O equations' own convention, the same as for the liquid.
      const test::H2OAtPoint liquid = test::h2o_at(25.0, 1.0);
      const double T0 = 25.0 + kelvin_offset;
      EXPECT_NEAR(r.H - r.G - c.T * r.S, liquid.props.H - liquid.props.G - T0 * liquid.props.S, 1e-6);
    } else {
      EXPECT_NEAR(r.H - r.G - c.T * r.S, g.Hf - g.Gf - Tr * g.S, 1e-6);
    }
    EXPECT_EQ(r.V, g.V);
  }
}

TEST(Gases, SteamSwitchesToTheH2OEquationsAtTheBoilingTemperature) {
  const GasRecord steam = test::gas_record(test::steam_row);
  GasRun run;
  // Below: the Maier-Kelly record, like the same record under another name.
  GasRecord other = steam;
  other.name.assign("H2O,gas");
  const double T_below = 99.6324 + kelvin_offset;
  const SpeciesProperties below = run.at(steam, T_below), plain = run.at(other, T_below);
  EXPECT_EQ(below.G, plain.G);
  EXPECT_EQ(below.S, plain.S);
  EXPECT_EQ(below.Cp, plain.Cp);
  // At the boiling temperature itself and above: the vapour at 1 bar.
  for (double t : {one_bar_boiling_temperature, 99.6325, 150.0, 500.0}) {
    SCOPED_TRACE(t);
    const SpeciesProperties above = run.at(steam, t + kelvin_offset), fresh = fresh_steam(t);
    EXPECT_DOUBLE_EQ(above.G, fresh.G);
    EXPECT_DOUBLE_EQ(above.S, fresh.S);
    EXPECT_DOUBLE_EQ(above.H, fresh.H);
    EXPECT_DOUBLE_EQ(above.Cp, fresh.Cp);
  }
}

TEST(Gases, SteamAfterASaturationSnapIsStillTheVapourAtOneBar) {
  // At the 1-bar boiling temperature the H2O code puts the request on the
  // saturation curve: steam is its vapour there, and the next evaluation is
  // again the vapour at 1 bar.
  const GasRecord steam = test::gas_record(test::steam_row);
  GasRun run;
  SpeciesProperties boiling;
  steam_properties(one_bar_boiling_temperature, run.work->steam, *run.water, boiling);
  WaterModelRequest q;
  q.T = one_bar_boiling_temperature;
  q.P = 1.0;
  q.critical_region_equation = false;
  auto water = std::make_unique<WaterWorkspace>();
  const WaterModelResult snapped = water_model_properties(*water, q);
  ASSERT_TRUE(snapped.saturated);
  EXPECT_EQ(boiling.G, snapped.vapour.props[slot::gibbs_energy]);
  EXPECT_EQ(boiling.S, snapped.vapour.props[slot::entropy]);
  EXPECT_NE(boiling.S, snapped.liquid.props[slot::entropy]);
  const SpeciesProperties at150 = run.at(steam, 150.0 + kelvin_offset);
  const SpeciesProperties fresh = fresh_steam(150.0);
  EXPECT_DOUBLE_EQ(at150.G, fresh.G);
  EXPECT_DOUBLE_EQ(at150.S, fresh.S);
  EXPECT_DOUBLE_EQ(at150.Cp, fresh.Cp);
}

}  // namespace
}  // namespace tavirkon
