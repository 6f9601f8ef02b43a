// The choice of H2O model in the typed interface: every species and reaction
// takes its H2O (steam as a gas included) from the chosen equation, and the
// models differ by what their H2O differs by.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "api/compute.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "water/shared/property_vector.h"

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

// The aqueous equations take Z and Y at 25 degC and 1 bar from the model in
// use, so there every model gives a species its own standard values: an ion's
// Born term vanishes only against the reference of its own model.
TEST(WaterModels, EachModelIsItsOwnBornReference) {
  const Database db;
  struct Case {
    WaterModel model;
    double epsilon, Y;  // at 25 degC and 1 bar
  } cases[] = {
      {{WaterEquation::hgk, DielectricEquation::johnson_norton}, 78.24514, -5.79865e-05},
      {{WaterEquation::hgk, DielectricEquation::iapws97}, 78.40962, -5.83936e-05},
      {{WaterEquation::iapws95, DielectricEquation::johnson_norton}, 78.24385, -5.79565e-05},
      {{WaterEquation::iapws95, DielectricEquation::iapws97}, 78.40843, -5.83665e-05},
  };
  const auto at25 = temperature_pressure_grid({25}, {1});
  for (const Case& c : cases) {
    const ComputeOptions o{c.model, 1, {}};
    const std::string what = std::string(model_name(c.model.equation)) + " " + std::string(model_name(c.model.dielectric));
    const WaterPoint w = compute_water(at25, o).front();
    EXPECT_NEAR(w.props[slot::dielectric_constant], c.epsilon, 1e-5) << what;
    EXPECT_DOUBLE_EQ(w.props[slot::born_z], -1.0 / w.props[slot::dielectric_constant]) << what;
    EXPECT_NEAR(w.props[slot::born_y], c.Y, 1e-10) << what;
    const SpeciesPoint na = compute_species(db, "Na+", at25, o).front();
    EXPECT_NEAR(na.G, -62591, 1e-5) << what;
    EXPECT_NEAR(na.H, -57433, 1e-5) << what;
    EXPECT_NEAR(na.S, 13.96, 1e-8) << what;
  }
}

}  // namespace
}  // namespace tavirkon::api
