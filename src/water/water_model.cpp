// The H2O model choice: the Haar–Gallagher–Kell path through
// water_properties, the IAPWS-95 path through its own solvers, and the
// dielectric constant of either kind on the result.
#include "water/water_model.h"

#include <cmath>
#include <limits>

#include "water/dielectric.h"
#include "water/dielectric_iapws97.h"
#include "water/iapws95_coefficients.h"
#include "water/iapws95_density.h"
#include "water/iapws95_limits.h"
#include "water/iapws95_properties.h"
#include "water/iapws95_saturation.h"
#include "water/water_properties.h"
#include "water/water_units.h"

namespace tavirkon {
namespace {

constexpr int celsius = 2;
constexpr int johnson_norton_option = 4;
constexpr double saturation_snap = 1e-6;  // MPa, as the Haar–Gallagher–Kell path snaps (T, P) requests
constexpr double dome_margin = 5e-3;      // widening of the auxiliary saturated densities for the dome test

struct RequestCodes {
  int isat, iopt;
};

RequestCodes codes_of(WaterRequestKind kind) {
  switch (kind) {
    case WaterRequestKind::temperature_pressure:
      return {0, 2};
    case WaterRequestKind::temperature_density:
      return {0, 1};
    case WaterRequestKind::saturation_by_temperature:
      return {1, 1};
    case WaterRequestKind::saturation_by_pressure:
      return {1, 2};
  }
  return {0, 2};
}

int phase_count(const WaterModelResult& r) { return r.saturated ? 2 : 1; }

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

WaterModelResult hgk_result(WaterWorkspace* ws, const WaterModelRequest& q) {
  const RequestCodes c = codes_of(q.kind);
  std::array<int, 10> specs = system_request_codes(c.isat, c.iopt);
  std::array<double, 4> state{q.T, q.P, q.rho, 0.0};
  std::array<double, 46> props{};
  bool out_of_range = false;
  if (ws != nullptr)
    water_properties(*ws, specs, state, props, out_of_range);
  else
    water_properties(specs, state, props, out_of_range);
  if (out_of_range) return refused(hgk_limit_crossed(c.isat, c.iopt, q.T, q.P, q.rho));
  WaterModelResult r;
  r.saturated = specs[request_code::isat] == 1;
  r.in_critical_region = specs[request_code::in_critical_region] == 1;
  r.T = state[state_index::T];
  r.P = state[state_index::P];
  r.rho[0] = state[state_index::rho_1];
  if (r.saturated) r.rho[1] = state[state_index::rho_2];
  for (int g = 0; g < phase_count(r); ++g)
    for (int k = 0; k < property_slot_count; ++k) r.phase[g][k] = props[interleaved_index(g, k)];
  return r;
}

// One IAPWS-95 phase into a property group, with the Johnson–Norton
// dielectric constant (R8-97 is applied afterwards for either equation).
void iapws95_phase(const iapws95::PhaseState& st, PhaseGroup& group) {
  iapws95::thermodynamic_property_set(st, 1, group);
  water_dielectric(st.T, st.P * 10.0, st.rho / 1000.0, group[slot::compressibility], group[slot::expansivity],
                   group[slot::dalpha_dt], group[slot::dielectric_constant], group[slot::born_z],
                   group[slot::born_q], group[slot::born_y], group[slot::born_x], johnson_norton_option);
}

WaterModelResult iapws95_saturated(const iapws95::SaturationState& s) {
  WaterModelResult r;
  if (!s.converged) return refused(WaterLimit::no_solution);
  r.saturated = true;
  r.T = temperature_from_kelvin(celsius, s.T);
  r.P = s.P * 10.0;
  r.rho = {s.rho_vapour / 1000.0, s.rho_liquid / 1000.0};
  const iapws95::TemperatureTerms tt = iapws95::temperature_terms(iapws95::critical_temperature / s.T);
  iapws95_phase(iapws95::phase_state(tt, s.T, s.rho_vapour), r.phase[0]);
  iapws95_phase(iapws95::phase_state(tt, s.T, s.rho_liquid), r.phase[1]);
  return r;
}

WaterModelResult iapws95_one_phase(const iapws95::PhaseState& st) {
  WaterModelResult r;
  r.T = temperature_from_kelvin(celsius, st.T);
  r.P = st.P * 10.0;
  r.rho[0] = st.rho / 1000.0;
  iapws95_phase(st, r.phase[0]);
  return r;
}

WaterModelResult iapws95_tp(double T, double P) {
  if (!iapws95::state_in_range(T, P)) return refused(iapws95_limit_crossed(T, P));
  const iapws95::TemperatureTerms tt = iapws95::temperature_terms(iapws95::critical_temperature / T);
  const iapws95::StableDensity d = iapws95::stable_density(tt, T, P, saturation_snap);
  if (d.saturated) return iapws95_saturated(d.saturation);
  if (!d.solution.converged) return refused(WaterLimit::no_solution);
  iapws95::PhaseState st = iapws95::phase_state(tt, T, d.solution.rho);
  st.P = P;  // the requested pressure, not its rounded recomputation
  return iapws95_one_phase(st);
}

WaterModelResult iapws95_td(double T, double rho) {
  if (!iapws95::temperature_in_range(T)) return refused(WaterLimit::temperature);
  if (!(rho > 0.0)) return refused(WaterLimit::density);
  if (T < iapws95::critical_temperature && rho > iapws95::auxiliary_vapour_density(T) * (1.0 - dome_margin) &&
      rho < iapws95::auxiliary_liquid_density(T) * (1.0 + dome_margin)) {
    const iapws95::SaturationState s = iapws95::saturation_at_temperature(T);
    if (rho > s.rho_vapour && rho < s.rho_liquid) return iapws95_saturated(s);
  }
  const iapws95::PhaseState st = iapws95::phase_state(T, rho);
  if (!iapws95::state_in_range(T, st.P)) return refused(iapws95_limit_crossed(T, st.P));
  return iapws95_one_phase(st);
}

WaterModelResult iapws95_result(const WaterModelRequest& q) {
  const double T = temperature_to_kelvin(celsius, q.T);
  const double P = q.P / 10.0;
  switch (q.kind) {
    case WaterRequestKind::temperature_pressure:
      return iapws95_tp(T, P);
    case WaterRequestKind::temperature_density:
      return iapws95_td(T, q.rho * 1000.0);
    case WaterRequestKind::saturation_by_temperature:
      if (!iapws95::temperature_in_range(T) || T > iapws95::critical_temperature)
        return refused(WaterLimit::saturation);
      return iapws95_saturated(iapws95::saturation_at_temperature(T));
    case WaterRequestKind::saturation_by_pressure:
      if (!(P >= iapws95::triple_point_pressure * (1.0 - 1e-9)) || P > iapws95::critical_pressure)
        return refused(WaterLimit::saturation);
      return iapws95_saturated(iapws95::saturation_at_pressure(P));
  }
  return refused(WaterLimit::none);
}

// Replaces the dielectric slots of every phase by the R8-97 values; beyond
// the release's range they are no numbers, and the equation of state's own
// properties stay.
WaterModelResult with_iapws97(WaterModelResult r) {
  if (r.out_of_range) return r;
  const double T = temperature_to_kelvin(celsius, r.T);
  const bool valid = dielectric_iapws97_valid(T, r.P);
  r.dielectric_out_of_range = !valid;
  for (int g = 0; g < phase_count(r); ++g) {
    PhaseGroup& p = r.phase[g];
    if (!valid) {
      for (int k : {slot::dielectric_constant, slot::born_z, slot::born_q, slot::born_y, slot::born_x})
        p[static_cast<std::size_t>(k)] = std::numeric_limits<double>::quiet_NaN();
      continue;
    }
    water_dielectric_iapws97(T, r.rho[g], p[slot::compressibility], p[slot::expansivity], p[slot::dalpha_dt],
                             p[slot::dielectric_constant], p[slot::born_z], p[slot::born_q], p[slot::born_y],
                             p[slot::born_x]);
  }
  return r;
}

WaterModelResult model_result(WaterWorkspace* ws, const WaterModelRequest& q) {
  WaterModelResult r = q.equation == WaterEquation::hgk ? hgk_result(ws, q) : iapws95_result(q);
  if (q.dielectric == DielectricEquation::iapws97) r = with_iapws97(r);
  return r;
}

}  // namespace

std::array<int, 10> system_request_codes(int isat, int iopt) {
  return {2, 2, 2, 5, 1, isat, iopt, 1, johnson_norton_option, 0};
}

std::array<double, 46> interleaved_property_set(const WaterModelResult& result) {
  std::array<double, 46> props{};
  for (int g = 0; g < phase_count(result); ++g)
    for (int k = 0; k < property_slot_count; ++k) props[interleaved_index(g, k)] = result.phase[g][k];
  return props;
}

WaterModelResult water_model_properties(const WaterModelRequest& request) {
  return model_result(nullptr, request);
}

WaterModelResult water_model_properties(WaterWorkspace& ws, const WaterModelRequest& request) {
  return model_result(&ws, request);
}

}  // namespace tavirkon
