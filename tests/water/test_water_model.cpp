// The typed H2O request with its choice of equations: the Haar–Gallagher–Kell
// and Johnson–Norton combination is what water_properties answers; both equations
// of state are thermodynamically consistent, with either dielectric
// equation; the saturation curves; the phase chosen at a (T, P) point; the
// validity limits of each model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "support/param_text.h"
#include "water/iapws95/iapws95_coefficients.h"
#include "water/iapws95/iapws95_density.h"
#include "water/iapws95/iapws95_properties.h"
#include "water/iapws95/iapws95_saturation.h"
#include "water/water_model.h"
#include "water/water_properties.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

using Kind = WaterRequestKind;
// cal mol⁻¹ per J g⁻¹, the H2O results' energy unit: each equation of state
// with its own molar mass (IAPWS-95 18.015268 g mol⁻¹).
constexpr double hgk_f_E = 4.305816;
constexpr double iapws95_f_E = 18.015268 / 4.184;

struct Model {
  WaterEquation equation;
  DielectricEquation dielectric;
};
constexpr Model hgk_jn{WaterEquation::hgk, DielectricEquation::johnson_norton};
constexpr Model iapws{WaterEquation::iapws95, DielectricEquation::iapws97};
constexpr Model hgk_iapws97{WaterEquation::hgk, DielectricEquation::iapws97};
constexpr Model iapws95_jn{WaterEquation::iapws95, DielectricEquation::johnson_norton};

std::string model_name(const Model& m) {
  const char* dielectric = m.dielectric == DielectricEquation::johnson_norton ? "jn"
                           : m.dielectric == DielectricEquation::iapws97     ? "iapws97"
                                                                             : "none";
  return std::string(m.equation == WaterEquation::hgk ? "hgk" : "iapws95") + "_" + dielectric;
}

WaterModelResult solve(const Model& m, Kind kind, double T, double P, double rho = 0.0) {
  auto ws = std::make_unique<WaterWorkspace>();
  return water_model_properties(*ws, {m.equation, m.dielectric, kind, T, P, rho});
}

double f_E(const Model& m) { return m.equation == WaterEquation::hgk ? hgk_f_E : iapws95_f_E; }

// The Haar–Gallagher–Kell path meets its identities less closely than
// IAPWS-95 does: its density and saturation iterations stop at looser
// tolerances (its saturated phases have equal G to about 1e-6).
double slack(const Model& m) { return m.equation == WaterEquation::hgk ? 30.0 : 1.0; }

// --- The code arrays of water_properties and the typed fields -------------

struct Request {
  const char* what;
  Kind kind;
  double T, P, rho;
  int isat, iopt;
  // The selectors as codes and as the typed fields they stand for.
  int ref_state = 1, use_critical_region_eos = 1, dielectric_option = 4;
  bool standard_state = true, critical_region_equation = true;
  DielectricEquation dielectric = DielectricEquation::johnson_norton;
};

class HgkJohnsonNorton : public ::testing::TestWithParam<Request> {};

TEST_P(HgkJohnsonNorton, AnswersBitForBitAsWaterProperties) {
  const Request q = GetParam();
  auto ws = std::make_unique<WaterWorkspace>();
  std::array<int, 10> specs = {2, 2, 2, 5, q.ref_state, q.isat, q.iopt, q.use_critical_region_eos,
                                q.dielectric_option, 0};
  std::array<double, 4> state{q.T, q.P, q.rho, 0.0};
  std::array<double, 46> props{};
  bool out_of_range = false;
  water_properties(*ws, specs, state, props, out_of_range);

  WaterModelRequest typed{WaterEquation::hgk, q.dielectric, q.kind, q.T, q.P, q.rho};
  typed.critical_region_equation = q.critical_region_equation;
  typed.standard_state = q.standard_state;
  const WaterModelResult r = water_model_properties(*std::make_unique<WaterWorkspace>(), typed);
  const WaterModelResult d = water_model_properties(typed);  // the default workspace
  for (const WaterModelResult* x : {&r, &d}) {
    ASSERT_EQ(x->out_of_range, out_of_range);
    if (out_of_range) continue;
    EXPECT_EQ(x->saturated, specs[request_code::isat] == 1);
    EXPECT_EQ(x->in_critical_region, specs[request_code::in_critical_region] == 1);
    EXPECT_EQ(std::memcmp(&x->T, &state[0], sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&x->P, &state[1], sizeof(double)), 0);
    // Group 1 the one phase or the saturated vapour, group 2 the saturated
    // liquid; a one-phase result holds its phase on both sides.
    const WaterPhase* groups[2] = {&x->vapour, &x->liquid};
    if (!x->saturated) {
      EXPECT_EQ(std::memcmp(&x->liquid, &x->vapour, sizeof(WaterPhase)), 0);
    }
    for (int g = 0; g < (x->saturated ? 2 : 1); ++g) {
      EXPECT_EQ(std::memcmp(&groups[g]->rho, &state[2 + g], sizeof(double)), 0) << g;
      for (int k = 0; k < property_slot_count; ++k)
        EXPECT_EQ(std::memcmp(&groups[g]->props[k], &props[interleaved_index(g, k)], sizeof(double)), 0)
            << "group " << g + 1 << " slot " << k + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    WaterModel, HgkJohnsonNorton,
    ::testing::Values(Request{"liquid 25 C 1 bar", Kind::temperature_pressure, 25, 1, 0, 0, 2},
                      Request{"compressed liquid", Kind::temperature_pressure, 300, 1000, 0, 0, 2},
                      Request{"vapour", Kind::temperature_pressure, 300, 1, 0, 0, 2},
                      Request{"critical region", Kind::temperature_pressure, 380, 230, 0, 0, 2},
                      Request{"snapped onto saturation", Kind::temperature_pressure, 100, 1.01322, 0, 0, 2},
                      Request{"T rho supercritical", Kind::temperature_density, 600, 0, 0.5, 0, 1},
                      Request{"T rho in the dome", Kind::temperature_density, 100, 0, 0.5, 0, 1},
                      Request{"saturation at 100 C", Kind::saturation_by_temperature, 100, 0, 0, 1, 1},
                      Request{"saturation at 372 C", Kind::saturation_by_temperature, 372, 0, 0, 1, 1},
                      Request{"saturation at 10 bar", Kind::saturation_by_pressure, 0, 10, 0, 1, 2},
                      Request{"beyond the limits", Kind::temperature_pressure, 25, 40000, 0, 0, 2},
                      Request{"own zero", Kind::temperature_pressure, 25, 1, 0, 0, 2, 0, 1, 4, false},
                      Request{"own zero saturated", Kind::saturation_by_temperature, 300, 0, 0, 1, 1, 0, 1, 4, false},
                      Request{"critical region equation off", Kind::temperature_pressure, 380, 230, 0, 0, 2, 1, 0, 4,
                              true, false},
                      Request{"no dielectric constant", Kind::temperature_pressure, 300, 1000, 0, 0, 2, 1, 1, 1, true,
                              true, DielectricEquation::none},
                      Request{"no dielectric constant critical region", Kind::saturation_by_temperature, 372, 0, 0, 1,
                              1, 1, 1, 5, true, true, DielectricEquation::none}),
    [](const auto& info) { return test::case_name(info.param.what); });

// The dielectric choice on either equation of state changes the dielectric
// slots and nothing else: R8-97 other values, none zeros.
TEST(WaterModel, DielectricChoiceChangesOnlyTheDielectricSlots) {
  const Model hgk_none{WaterEquation::hgk, DielectricEquation::none};
  const Model iapws95_none{WaterEquation::iapws95, DielectricEquation::none};
  const std::pair<Model, Model> pairs[] = {{hgk_jn, hgk_iapws97}, {hgk_jn, hgk_none}, {iapws95_jn, iapws},
                                           {iapws95_jn, iapws95_none}};
  for (const auto& [jn_model, other_model] : pairs) {
    for (const Kind kind : {Kind::temperature_pressure, Kind::saturation_by_temperature}) {
      SCOPED_TRACE(model_name(other_model) + (kind == Kind::temperature_pressure ? " one phase" : " saturated"));
      const WaterModelResult jn = solve(jn_model, kind, 150, 700);
      const WaterModelResult other = solve(other_model, kind, 150, 700);
      ASSERT_EQ(jn.saturated, other.saturated);
      for (const auto side : {&WaterModelResult::liquid, &WaterModelResult::vapour}) {
        for (int k = 0; k < property_slot_count; ++k) {
          const bool dielectric = k == slot::dielectric_constant || k == slot::born_z || k == slot::born_y ||
                                  k == slot::born_q || k == slot::born_x;
          if (!dielectric)
            EXPECT_EQ((jn.*side).props[k], (other.*side).props[k]) << "slot " << k + 1;
          else if (other_model.dielectric == DielectricEquation::none)
            EXPECT_EQ((other.*side).props[k], 0.0) << "slot " << k + 1;
          else
            EXPECT_NE((jn.*side).props[k], (other.*side).props[k]) << "slot " << k + 1;
        }
      }
    }
  }
}

// The dialogue's phase mode and pair, and its two selectors, as the fields
// of a request.
TEST(WaterModel, DialogueRequestFields) {
  EXPECT_EQ(water_request_kind(0, 1), Kind::temperature_density);
  EXPECT_EQ(water_request_kind(0, 2), Kind::temperature_pressure);
  EXPECT_EQ(water_request_kind(1, 1), Kind::saturation_by_temperature);
  EXPECT_EQ(water_request_kind(1, 2), Kind::saturation_by_pressure);
  const WaterModelRequest on = dialogue_water_request(1, 4, Kind::saturation_by_pressure);
  EXPECT_EQ(on.equation, WaterEquation::hgk);
  EXPECT_EQ(on.dielectric, DielectricEquation::johnson_norton);
  EXPECT_EQ(on.kind, Kind::saturation_by_pressure);
  EXPECT_TRUE(on.critical_region_equation);
  EXPECT_TRUE(on.standard_state);
  const WaterModelRequest off = dialogue_water_request(0, 3, Kind::temperature_pressure);
  EXPECT_EQ(off.dielectric, DielectricEquation::none);
  EXPECT_FALSE(off.critical_region_equation);
}

// --- Thermodynamic consistency ---------------------------------------------

struct ConsistencyCase {
  Model model;
  double T, P;  // °C, bar
};

// Fourth-order central difference.
double derivative(const std::function<double(double)>& f, double x, double h) {
  return (8.0 * (f(x + h) - f(x - h)) - (f(x + 2.0 * h) - f(x - 2.0 * h))) / (12.0 * h);
}

class Consistency : public ::testing::TestWithParam<ConsistencyCase> {};

TEST_P(Consistency, DerivativesAgreeWithDifferences) {
  const auto [model, T, P] = GetParam();
  const WaterModelResult r = solve(model, Kind::temperature_pressure, T, P);
  ASSERT_FALSE(r.out_of_range);
  ASSERT_FALSE(r.saturated);
  const PhaseGroup& p = r.liquid.props;
  const double rho = r.liquid.rho;
  const double hT = 0.02, hP = 1e-3 * P;
  auto along_T = [&](auto f) {
    return derivative([&](double t) { return f(solve(model, Kind::temperature_pressure, t, P)); }, T, hT);
  };
  auto along_P = [&](auto f) {
    return derivative([&](double q) { return f(solve(model, Kind::temperature_pressure, T, q)); }, P, hP);
  };
  auto slot_at = [](int s) { return [s](const WaterModelResult& x) { return x.liquid.props[s]; }; };
  auto density = [](const WaterModelResult& x) { return x.liquid.rho; };
  const double Tk = T + 273.15;
  auto expect_close = [&](const char* what, double value, double reference, double tol) {
    EXPECT_NEAR(value, reference, slack(model) * tol * std::fabs(reference)) << what;
  };
  expect_close("Cp = T (dS/dT)_P", p[slot::heat_capacity_p], Tk * along_T(slot_at(slot::entropy)), 1e-6);
  expect_close("S = -(dG/dT)_P", p[slot::entropy], -along_T(slot_at(slot::gibbs_energy)), 1e-6);
  expect_close("V = (dG/dP)_T", 0.1 * f_E(model) / rho, along_P(slot_at(slot::gibbs_energy)), 1e-6);
  expect_close("alpha = -(1/rho)(drho/dT)_P", p[slot::expansivity], -along_T(density) / rho, 1e-6);
  expect_close("beta = (1/rho)(drho/dP)_T", p[slot::compressibility], along_P(density) / rho, 1e-5);
  expect_close("(dalpha/dT)_P", p[slot::dalpha_dt], along_T(slot_at(slot::expansivity)), 1e-4);
  const double eps = p[slot::dielectric_constant];
  ASSERT_GT(eps, 1.0);
  expect_close("Z = -1/eps", p[slot::born_z], -1.0 / eps, 1e-15);
  expect_close("Y = (1/eps^2)(deps/dT)_P", p[slot::born_y],
               along_T(slot_at(slot::dielectric_constant)) / (eps * eps), 1e-6);
  expect_close("Q = (1/eps^2)(deps/dP)_T", p[slot::born_q],
               along_P(slot_at(slot::dielectric_constant)) / (eps * eps), 1e-5);
  expect_close("X = (dY/dT)_P", p[slot::born_x], along_T(slot_at(slot::born_y)), 1e-4);
}

std::vector<ConsistencyCase> consistency_cases() {
  std::vector<ConsistencyCase> cases;
  const std::pair<double, double> states[] = {{25, 1},   {4, 1},      {100, 500},  {300, 1000},
                                              {250, 10}, {500, 2000}, {800, 4000}, {400, 300}};
  for (const Model& m : {hgk_jn, iapws, hgk_iapws97, iapws95_jn})
    for (const auto& [T, P] : states) cases.push_back({m, T, P});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(WaterModel, Consistency, ::testing::ValuesIn(consistency_cases()), [](const auto& info) {
  const ConsistencyCase& c = info.param;
  return test::case_name(model_name(c.model) + " " + std::to_string(static_cast<int>(c.T)) + "C " +
                         std::to_string(static_cast<int>(c.P)) + "bar");
});

// --- The saturation curve --------------------------------------------------

struct SaturationCase {
  Model model;
  double T;  // °C
};

// How closely each model's saturation curve meets the identities: IAPWS-95
// is solved to 1e-12 in g/(RT); the Haar–Gallagher–Kell saturation solve and
// its one-phase density solve stop much earlier.
struct SaturationTolerance {
  double gibbs;        // relative, G of the two phases
  double clapeyron;    // relative, dPs/dT against Δh/(TΔv)
  double by_pressure;  // g cm⁻³, the liquid density by P against by T
  double continuity;   // cal mol⁻¹, G just off the curve against G on it plus ∫V dP
};
SaturationTolerance saturation_tolerance(const Model& m) {
  if (m.equation == WaterEquation::hgk) return {2e-6, 2e-4, 2e-5, 0.1};
  return {1e-10, 1e-6, 1e-10, 1e-6};
}

class Saturation : public ::testing::TestWithParam<SaturationCase> {};

TEST_P(Saturation, CoexistingPhases) {
  const auto [model, T] = GetParam();
  const WaterModelResult s = solve(model, Kind::saturation_by_temperature, T, 0);
  ASSERT_FALSE(s.out_of_range);
  ASSERT_TRUE(s.saturated);
  const double Tk = T + 273.15;
  const PhaseGroup &vap = s.vapour.props, &liq = s.liquid.props;
  const SaturationTolerance tol = saturation_tolerance(model);
  EXPECT_LT(s.vapour.rho, s.liquid.rho);
  // Equal Gibbs energies.
  EXPECT_NEAR(vap[slot::gibbs_energy], liq[slot::gibbs_energy], tol.gibbs * std::fabs(liq[slot::gibbs_energy]));
  // Clausius–Clapeyron: dPs/dT = Δh/(TΔv), h in J g⁻¹, v in cm³ g⁻¹ → MPa K⁻¹.
  const double dh = (vap[slot::enthalpy] - liq[slot::enthalpy]) / f_E(model);
  const double dv = 1.0 / s.vapour.rho - 1.0 / s.liquid.rho;
  const double slope =
      derivative([&](double t) { return solve(model, Kind::saturation_by_temperature, t, 0).P; }, T, 0.01);
  EXPECT_NEAR(slope, 10.0 * dh / (Tk * dv), tol.clapeyron * slope);
  // The same state by its pressure.
  const WaterModelResult by_p = solve(model, Kind::saturation_by_pressure, 0, s.P);
  ASSERT_FALSE(by_p.out_of_range);
  EXPECT_NEAR(by_p.T, T, 1e-6);
  EXPECT_NEAR(by_p.liquid.rho, s.liquid.rho, tol.by_pressure);
  // Just off the curve, a (T, P) request takes the stable phase, and G joins
  // the saturated value continuously: G(P) − G(Ps) = ∫V dP.
  const double dP = std::max(1e-4, 1e-4 * s.P);
  for (const int side : {+1, -1}) {
    const WaterModelResult off = solve(model, Kind::temperature_pressure, T, s.P + side * dP);
    ASSERT_FALSE(off.out_of_range);
    ASSERT_FALSE(off.saturated);
    // The liquid above the saturation pressure, the vapour below.
    const WaterPhase& phase = side > 0 ? s.liquid : s.vapour;
    EXPECT_NEAR(off.liquid.rho, phase.rho, 0.02 * phase.rho) << side;
    const double work = side * dP * 0.1 * f_E(model) * 2.0 / (phase.rho + off.liquid.rho);
    EXPECT_NEAR(off.liquid.props[slot::gibbs_energy] - phase.props[slot::gibbs_energy], work,
                1e-3 * std::fabs(work) + tol.continuity)
        << side;
  }
}

std::vector<SaturationCase> saturation_cases() {
  std::vector<SaturationCase> cases;
  // 370 °C lies in the Haar–Gallagher–Kell critical region, where (T, P)
  // requests near the curve follow that region's own rules.
  for (double T : {0.1, 25.0, 100.0, 200.0, 300.0, 350.0}) cases.push_back({hgk_jn, T});
  for (double T : {0.1, 25.0, 100.0, 200.0, 300.0, 350.0, 370.0, 373.5}) cases.push_back({iapws, T});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(WaterModel, Saturation, ::testing::ValuesIn(saturation_cases()), [](const auto& info) {
  const SaturationCase& c = info.param;
  return test::case_name(model_name(c.model) + " " + std::to_string(c.T) + "C");
});

// --- IAPWS-95 solvers --------------------------------------------------------

// The solvers rely on the auxiliary curve: its pressure within 1e-4 (the
// phase is taken from it farther than 1e-3 away) and its densities within
// 5e-3 (the bracket ends) of the formulation's own saturation curve.
TEST(Iapws95Saturation, AuxiliaryCurveWithinTheMarginsTheSolversAssume) {
  for (double T = 273.16; T < iapws95::critical_temperature; T += T < 640.0 ? 7.3 : 0.9) {
    const iapws95::SaturationState s = iapws95::saturation_at_temperature(T);
    ASSERT_TRUE(s.converged) << T;
    EXPECT_NEAR(iapws95::auxiliary_saturation_pressure(T) / s.P, 1.0, 1e-4) << T;
    EXPECT_NEAR(iapws95::auxiliary_liquid_density(T) / s.rho_liquid, 1.0, 5e-3) << T;
    EXPECT_NEAR(iapws95::auxiliary_vapour_density(T) / s.rho_vapour, 1.0, 5e-3) << T;
  }
  // Within a microkelvin of Tc the two phases are the critical point itself.
  const iapws95::SaturationState c = iapws95::saturation_at_temperature(iapws95::critical_temperature);
  EXPECT_EQ(c.rho_liquid, iapws95::critical_density);
  EXPECT_NEAR(c.P, 22.064, 1e-4);
}

// Over the whole range the density solves p(ρ, T) = P on the stable branch.
TEST(Iapws95Density, StablePhaseOverTheRange) {
  for (double T = 273.16; T <= 1273.0; T += 11.7) {
    const iapws95::TemperatureTerms tt = iapws95::temperature_terms(iapws95::critical_temperature / T);
    for (double P = 1e-3; P <= 1000.0; P *= 1.37) {
      const iapws95::StableDensity d = iapws95::stable_density(tt, T, P, 0.0);
      ASSERT_TRUE(d.solution.converged) << T << " K " << P << " MPa";
      // A liquid's pressure is a small difference of large terms: its
      // rounding is some 1e-13 of ρRT.
      const double back = iapws95::pressure(tt, T, d.solution.rho);
      const double rounding = 1e-12 * d.solution.rho * iapws95::gas_constant * T / 1000.0;
      EXPECT_NEAR(back, P, 1e-10 * P + rounding) << T << " K " << P << " MPa";
      if (T < iapws95::critical_temperature) {
        const iapws95::SaturationState s = iapws95::saturation_at_temperature(T);
        if (P > s.P)
          EXPECT_GE(d.solution.rho, s.rho_liquid) << T << " K " << P << " MPa";
        else
          EXPECT_LE(d.solution.rho, s.rho_vapour) << T << " K " << P << " MPa";
      }
    }
  }
}

// The zero of u and s that the standard-state offsets expect: the saturated
// liquid at the triple point, as in the Haar–Gallagher–Kell results.
TEST(Iapws95Properties, TriplePointZero) {
  const iapws95::SaturationState s = iapws95::saturation_at_temperature(273.16);
  const iapws95::PhaseState l = iapws95::phase_state(273.16, s.rho_liquid);
  EXPECT_NEAR(l.u, 0.0, 1e-9);   // kJ kg⁻¹
  EXPECT_NEAR(l.s, 0.0, 1e-11);  // kJ kg⁻¹ K⁻¹
}

// Both models at 25 °C and 1 bar on the standard-state convention: the two
// equations agree on G, H, S to their differences in u and s from the
// triple point, a few tenths of a cal mol⁻¹.
TEST(WaterModel, ReferenceStateAgreesBetweenModels) {
  const WaterModelResult h = solve(hgk_jn, Kind::temperature_pressure, 25, 1);
  const WaterModelResult i = solve(iapws, Kind::temperature_pressure, 25, 1);
  EXPECT_NEAR(i.liquid.rho, 0.99704704, 1e-8);
  EXPECT_NEAR(i.liquid.props[slot::gibbs_energy], h.liquid.props[slot::gibbs_energy], 1.0);
  EXPECT_NEAR(i.liquid.props[slot::enthalpy], h.liquid.props[slot::enthalpy], 1.0);
  EXPECT_NEAR(i.liquid.props[slot::entropy], h.liquid.props[slot::entropy], 0.005);
  EXPECT_NEAR(i.liquid.props[slot::dielectric_constant], 78.40, 0.01);
}

// A (T, ρ) request answers at the pressure a (T, P) request solved for; inside
// the dome it comes back on the saturation curve.
TEST(WaterModel, TemperatureDensityRequests) {
  for (const auto& [T, P] : {std::pair{25.0, 1.0}, std::pair{300.0, 1.0}, std::pair{600.0, 2000.0}}) {
    const WaterModelResult tp = solve(iapws, Kind::temperature_pressure, T, P);
    const WaterModelResult td = solve(iapws, Kind::temperature_density, T, 0, tp.liquid.rho);
    ASSERT_FALSE(td.out_of_range);
    EXPECT_NEAR(td.P / P, 1.0, 1e-9) << T;
    EXPECT_NEAR(td.liquid.props[slot::gibbs_energy], tp.liquid.props[slot::gibbs_energy], 1e-9 * 6e4) << T;
  }
  const WaterModelResult dome = solve(iapws, Kind::temperature_density, 100, 0, 0.5);
  ASSERT_FALSE(dome.out_of_range);
  EXPECT_TRUE(dome.saturated);
  EXPECT_NEAR(dome.P, 1.01418, 1e-4);
}

// --- Validity limits ---------------------------------------------------------

struct Limit {
  const char* what;
  Model model;
  Kind kind;
  double T, P, rho;
  bool refused;
  WaterLimit limit;                      // the limit crossed when refused
  bool dielectric_out_of_range = false;  // not refused: the equation of state holds, the dielectric slots are NaN
};

class Limits : public ::testing::TestWithParam<Limit> {};

TEST_P(Limits, RefusedBeyondTheModelsRange) {
  const Limit c = GetParam();
  const WaterModelResult r = solve(c.model, c.kind, c.T, c.P, c.rho);
  EXPECT_EQ(r.out_of_range, c.refused);
  EXPECT_EQ(r.limit, c.limit);
  EXPECT_EQ(r.dielectric_out_of_range, c.dielectric_out_of_range);
  if (c.refused) return;
  for (const WaterPhase* p : {&r.liquid, &r.vapour}) {
    EXPECT_GT(p->rho, 0.0);
    EXPECT_TRUE(std::isfinite(p->props[slot::gibbs_energy]));
    EXPECT_EQ(std::isnan(p->props[slot::dielectric_constant]), c.dielectric_out_of_range);
    EXPECT_EQ(std::isnan(p->props[slot::born_z]), c.dielectric_out_of_range);
    EXPECT_EQ(std::isnan(p->props[slot::born_x]), c.dielectric_out_of_range);
  }
}

using L = WaterLimit;
INSTANTIATE_TEST_SUITE_P(
    WaterModel, Limits,
    ::testing::Values(
        Limit{"iapws95 at the triple point temperature", iapws, Kind::temperature_pressure, 0.01, 1, 0, false, L::none},
        Limit{"iapws95 below the triple point", iapws, Kind::temperature_pressure, -0.1, 1, 0, true, L::temperature},
        Limit{"iapws95 at 1273 K", iapws95_jn, Kind::temperature_pressure, 999.85, 1000, 0, false, L::none},
        Limit{"iapws95 above 1273 K", iapws95_jn, Kind::temperature_pressure, 1000, 1000, 0, true, L::temperature},
        Limit{"iapws95 at 1000 MPa", iapws, Kind::temperature_pressure, 400, 10000, 0, false, L::none},
        Limit{"iapws95 above 1000 MPa", iapws, Kind::temperature_pressure, 400, 10001, 0, true, L::pressure},
        Limit{"iapws95 below the ice VI melting curve", iapws, Kind::temperature_pressure, 25, 9600, 0, false, L::none},
        Limit{"iapws95 beyond the ice VI melting curve", iapws, Kind::temperature_pressure, 25, 9700, 0, true, L::ice},
        Limit{"iapws95 beyond the ice V melting curve", iapws, Kind::temperature_pressure, 0.05, 6400, 0, true, L::ice},
        Limit{"iapws95 T rho beyond 1000 MPa", iapws, Kind::temperature_density, 500, 0, 1.3, true, L::pressure},
        Limit{"iapws95 saturation above Tc", iapws, Kind::saturation_by_temperature, 374.0, 0, 0, true, L::saturation},
        Limit{"iapws95 saturation at Tc", iapws, Kind::saturation_by_temperature, 373.946, 0, 0, false, L::none},
        Limit{"iapws95 saturation above pc", iapws, Kind::saturation_by_pressure, 0, 220.7, 0, true, L::saturation},
        Limit{"iapws95 saturation below the triple point", iapws, Kind::saturation_by_pressure, 0, 0.006, 0, true,
              L::saturation},
        Limit{"R8-97 at 1200 K", hgk_iapws97, Kind::temperature_pressure, 926.85, 1000, 0, false, L::none},
        Limit{"R8-97 above 1200 K", hgk_iapws97, Kind::temperature_pressure, 930, 1000, 0, false, L::none, true},
        Limit{"Johnson-Norton above 1200 K", hgk_jn, Kind::temperature_pressure, 930, 1000, 0, false, L::none},
        Limit{"R8-97 above 1000 MPa", hgk_iapws97, Kind::temperature_pressure, 500, 12000, 0, false, L::none, true},
        Limit{"iapws95 water beyond R8-97", iapws, Kind::temperature_pressure, 950, 1000, 0, false, L::none,
              true},
        Limit{"hgk at 0 degC and 1 bar, on the ice side", hgk_jn, Kind::temperature_pressure, 0, 1, 0, true, L::ice},
        Limit{"hgk below -20 degC", hgk_jn, Kind::temperature_pressure, -25, 3000, 0, true, L::temperature},
        Limit{"hgk above 30000 bar", hgk_jn, Kind::temperature_pressure, 1000, 30001, 0, true, L::pressure},
        Limit{"hgk T rho above the highest density", hgk_jn, Kind::temperature_density, 500, 0, 1.5, true,
              L::density},
        Limit{"hgk T rho of ice", hgk_jn, Kind::temperature_density, -10, 0, 1.0, true, L::ice},
        Limit{"hgk saturation above Tc", hgk_jn, Kind::saturation_by_temperature, 380, 0, 0, true, L::saturation}),
    [](const auto& info) { return test::case_name(info.param.what); });

}  // namespace
}  // namespace tavirkon
