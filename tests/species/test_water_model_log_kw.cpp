// log K of H2O = H+ + OH- with H2O from either model: IAPWS-95 water with the
// IAPWS R8-97 dielectric constant against Haar–Gallagher–Kell water with the
// Johnson–Norton one. The HKF equations of OH- take the Born functions of the
// model in use, relative to that model's own Z and Y at 25 °C and 1 bar.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "species/reaction_properties.h"
#include "support/species_fixtures.h"
#include "water/water_model.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

struct Model {
  WaterEquation equation;
  DielectricEquation dielectric;
};
constexpr Model hgk_jn{WaterEquation::hgk, DielectricEquation::johnson_norton};
constexpr Model iapws{WaterEquation::iapws95, DielectricEquation::iapws97};

class WaterIonisation {
 public:
  explicit WaterIonisation(Model m) : model_(m) {
    reaction_.nw = 1;
    reaction_.coefw = -1;
    species_->aqueous[reaction_.na] = test::aqueous_record(test::h_row);
    reaction_.coefa[reaction_.na++] = 1;
    species_->aqueous[reaction_.na] = test::aqueous_record(test::oh_row);
    reaction_.coefa[reaction_.na++] = 1;
    const WaterModelResult ref = solve(WaterRequestKind::temperature_pressure, 25, 1);
    born_.Z_PrTr = ref.liquid.props[slot::born_z];
    born_.Y_PrTr = ref.liquid.props[slot::born_y];
  }

  double at(double t, double P) { return log_k(solve(WaterRequestKind::temperature_pressure, t, P)); }
  // On the saturation curve, with the saturated liquid.
  double saturated(double t) { return log_k(solve(WaterRequestKind::saturation_by_temperature, t, 0)); }

 private:
  WaterModelResult solve(WaterRequestKind kind, double t, double P) {
    const WaterModelResult r =
        water_model_properties(*water_, {model_.equation, model_.dielectric, kind, t, P, 0});
    EXPECT_FALSE(r.out_of_range) << t << " C " << P << " bar";
    return r;
  }
  double log_k(const WaterModelResult& r) {
    const H2OProperties h2o = h2o_from_phase_group(r.liquid.props, r.liquid.rho);
    reaction_properties(reaction_, *species_, r.T, r.P, r.liquid.rho, h2o, born_, shock_g_function_option, *water_,
                        *work_);
    return work_->reaction.logK;
  }

  Model model_;
  ReactionRecord reaction_;
  BornReference born_;
  std::unique_ptr<SpeciesRecords> species_ = std::make_unique<SpeciesRecords>();
  std::unique_ptr<WaterWorkspace> water_ = std::make_unique<WaterWorkspace>();
  std::unique_ptr<ReactionWork> work_ = std::make_unique<ReactionWork>();
};

TEST(WaterModelLogKw, IapwsAgreesWithHgkAtTheReferenceState) {
  WaterIonisation hgk(hgk_jn), iapws95(iapws);
  const double reference = hgk.at(25, 1);
  EXPECT_NEAR(reference, -14.0, 0.01);
  EXPECT_NEAR(iapws95.at(25, 1), reference, 0.01);
}

TEST(WaterModelLogKw, IapwsAgreesWithHgkAlongTheSaturationCurve) {
  WaterIonisation hgk(hgk_jn), iapws95(iapws);
  for (double t = 25; t <= 300; t += 25) EXPECT_NEAR(iapws95.saturated(t), hgk.saturated(t), 0.1) << t << " C";
}

}  // namespace
}  // namespace tavirkon
