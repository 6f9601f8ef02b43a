// A typed request through the IAPWS-95 solvers: the range of the release,
// the stable phase or the saturated pair, and the completed state in the
// request's units.
#include "water/iapws95/iapws95_model.h"

#include "water/dielectric/johnson_norton.h"
#include "water/iapws95/iapws95_coefficients.h"
#include "water/iapws95/iapws95_density.h"
#include "water/iapws95/iapws95_limits.h"
#include "water/iapws95/iapws95_properties.h"
#include "water/iapws95/iapws95_saturation.h"
#include "water/shared/water_units.h"

namespace tavirkon::iapws95 {
namespace {

constexpr int celsius = 2;
constexpr int johnson_norton_option = 4;
constexpr int no_dielectric_option = 0;
constexpr double saturation_snap = 1e-6;  // MPa, as the Haar–Gallagher–Kell path snaps (T, P) requests
constexpr double dome_margin = 5e-3;      // widening of the auxiliary saturated densities for the dome test

WaterModelResult refused(WaterLimit limit) {
  WaterModelResult r;
  r.out_of_range = true;
  r.limit = limit;
  return r;
}

// The limit an IAPWS-95 state at T (K) and P (MPa) lies beyond.
WaterLimit iapws95_limit_crossed(double T, double P) {
  if (!iapws95::temperature_in_range(T)) return WaterLimit::temperature;
  if (!(P > 0.0) || P > iapws95::highest_pressure * (1.0 + 1e-9)) return WaterLimit::pressure;
  return WaterLimit::ice;
}

class Iapws95Request {
 public:
  explicit Iapws95Request(const WaterModelRequest& q)
      : ref_state_(q.standard_state ? 1 : 0),
        dielectric_option_(q.dielectric == DielectricEquation::none ? no_dielectric_option : johnson_norton_option) {}

  WaterModelResult saturated(const iapws95::SaturationState& s) const {
    WaterModelResult r;
    if (!s.converged) return refused(WaterLimit::no_solution);
    r.saturated = true;
    r.molar_mass = iapws95::molar_mass;
    r.T = temperature_from_kelvin(celsius, s.T);
    r.P = s.P * bar_per_mpa;
    const iapws95::TemperatureTerms tt = iapws95::temperature_terms(iapws95::critical_temperature / s.T);
    r.vapour = phase(iapws95::phase_state(tt, s.T, s.rho_vapour));
    r.liquid = phase(iapws95::phase_state(tt, s.T, s.rho_liquid));
    return r;
  }

  WaterModelResult one_phase(const iapws95::PhaseState& st) const {
    WaterModelResult r;
    r.molar_mass = iapws95::molar_mass;
    r.T = temperature_from_kelvin(celsius, st.T);
    r.P = st.P * bar_per_mpa;
    r.liquid = phase(st);
    r.vapour = r.liquid;
    return r;
  }

  WaterModelResult tp(double T, double P) const {
    if (!iapws95::state_in_range(T, P)) return refused(iapws95_limit_crossed(T, P));
    const iapws95::TemperatureTerms tt = iapws95::temperature_terms(iapws95::critical_temperature / T);
    const iapws95::StableDensity d = iapws95::stable_density(tt, T, P, saturation_snap);
    if (d.saturated) return saturated(d.saturation);
    if (!d.solution.converged) return refused(WaterLimit::no_solution);
    iapws95::PhaseState st = iapws95::phase_state(tt, T, d.solution.rho);
    st.P = P;  // the requested pressure, not its rounded recomputation
    return one_phase(st);
  }

  WaterModelResult td(double T, double rho) const {
    if (!iapws95::temperature_in_range(T)) return refused(WaterLimit::temperature);
    if (!(rho > 0.0)) return refused(WaterLimit::density);
    if (T < iapws95::critical_temperature && rho > iapws95::auxiliary_vapour_density(T) * (1.0 - dome_margin) &&
        rho < iapws95::auxiliary_liquid_density(T) * (1.0 + dome_margin)) {
      const iapws95::SaturationState s = iapws95::saturation_at_temperature(T);
      if (rho > s.rho_vapour && rho < s.rho_liquid) return saturated(s);
    }
    const iapws95::PhaseState st = iapws95::phase_state(T, rho);
    if (!iapws95::state_in_range(T, st.P)) return refused(iapws95_limit_crossed(T, st.P));
    return one_phase(st);
  }

 private:
  // One phase with the Johnson–Norton dielectric constant or none.
  WaterPhase phase(const iapws95::PhaseState& st) const {
    WaterPhase p;
    p.rho = st.rho / kg_m3_per_g_cm3;
    PhaseGroup& g = p.props;
    iapws95::thermodynamic_property_set(st, ref_state_, g);
    dielectric::water_dielectric(st.T, st.P * bar_per_mpa, st.rho / kg_m3_per_g_cm3, g[slot::compressibility],
                                 g[slot::expansivity], g[slot::dalpha_dt], g[slot::dielectric_constant],
                                 g[slot::born_z], g[slot::born_q], g[slot::born_y], g[slot::born_x],
                                 dielectric_option_);
    return p;
  }

  int ref_state_;
  int dielectric_option_;
};

}  // namespace

WaterModelResult iapws95_model_properties(WaterWorkspace& /*ws*/, const WaterModelRequest& q) {
  const Iapws95Request solve(q);
  const double T = temperature_to_kelvin(celsius, q.T);
  const double P = q.P / bar_per_mpa;
  switch (q.kind) {
    case WaterRequestKind::temperature_pressure:
      return solve.tp(T, P);
    case WaterRequestKind::temperature_density:
      return solve.td(T, q.rho * kg_m3_per_g_cm3);
    case WaterRequestKind::saturation_by_temperature:
      if (!iapws95::temperature_in_range(T) || T > iapws95::critical_temperature)
        return refused(WaterLimit::saturation);
      return solve.saturated(iapws95::saturation_at_temperature(T));
    case WaterRequestKind::saturation_by_pressure:
      if (!(P >= iapws95::triple_point_pressure * (1.0 - 1e-9)) || P > iapws95::critical_pressure)
        return refused(WaterLimit::saturation);
      return solve.saturated(iapws95::saturation_at_pressure(P));
  }
  return refused(WaterLimit::none);
}

}  // namespace tavirkon::iapws95
