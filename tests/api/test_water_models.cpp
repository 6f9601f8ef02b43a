// The choice of H2O model in the typed interface: every species and reaction
// takes its H2O (steam as a gas included) from the chosen equation, and the
// models differ by what their H2O differs by.
#include <gtest/gtest.h>

#include <cmath>

#include "api/compute.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "water/property_vector.h"

namespace tavirkon::api {
namespace {

const ComputeOptions iapws{{WaterEquation::iapws95, DielectricEquation::iapws97}, 1, {}};

TEST(WaterModels, SteamAsAGasIsTheChosenModelsVapour) {
  const Database db;
  const auto points = temperature_pressure_grid({150, 300}, {1});
  for (const ComputeOptions& o : {ComputeOptions{}, iapws}) {
    const auto steam = compute_species(db, "H2O,g", points, o);
    const auto water = compute_water(points, o);
    for (std::size_t k = 0; k < points.size(); ++k) {
      EXPECT_EQ(steam[k].G, water[k].props[slot::gibbs_energy]) << model_name(o.water.equation);
      EXPECT_EQ(steam[k].Cp, water[k].props[slot::heat_capacity_p]);
    }
  }
}

TEST(WaterModels, LogKOfQuartzDiffersByLittleAlongTheSaturationCurve) {
  const Database db;
  const Reaction r = Reaction::parse(db, "QUARTZ = SiO2,aq");
  const auto points = saturation_by_temperature({25, 100, 200, 300});
  const auto hgk = compute_reaction(r, points);
  const auto other = compute_reaction(r, points, iapws);
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_NEAR(other[k].logK, hgk[k].logK, 0.02) << points[k].T;
    EXPECT_NE(other[k].logK, hgk[k].logK);
  }
  // A state beyond IAPWS-95's range is refused, never extrapolated.
  const auto beyond = compute_reaction(r, temperature_pressure_grid({1100}, {1000}), iapws);
  EXPECT_EQ(beyond[0].rejection, Rejection::iapws95_temperature);
}

}  // namespace
}  // namespace tavirkon::api
