// Density of H2O at given (T, P) by a damped Newton iteration on the
// Haar–Gallagher–Kell pressure, and the one-phase state.
#include "water/hgk/hgk_density.h"

#include <cmath>

#include "water/hgk/hgk_equation.h"
#include "water/hgk/hgk_saturation.h"

namespace tavirkon::hgk {
namespace {

constexpr double rho_max = 1.9;          // g cm⁻³
constexpr double rho_floor = 1e-08;      // g cm⁻³
constexpr double rho_split = 0.2967;     // liquid-like starts are nudged up, vapour-like down
constexpr double slope_factor = 1.1;
constexpr double slope_floor = 0.1;      // MPa cm³ g⁻¹
constexpr double step_limit = 0.1;       // g cm⁻³
constexpr int max_nudges = 10;
constexpr int max_steps = 30;
constexpr double p_none = 20000.0;       // MPa: no saturation above t_z

// The damped Newton iteration on P(ρ) at fixed T and P, one pressure
// evaluation per turn: `next_density` says where to evaluate, `take` reads
// the evaluation and says whether the iteration has ended.
struct DensityNewton {
  double P, rho_start, T;
  double rho = rho_start;
  double dpdrho = 0.0;
  int n = 0;

  double next_density() {
    ++n;
    if (rho <= 0.0) rho = rho_floor;
    if (rho > rho_max) rho = rho_max;
    return rho;
  }

  bool take(const WaterWorkspace& ws, const HgkResidualPoint& point) {
    const double p_r = point.p(), dp_r = point.dp_drho;
    const HgkBaseDensityTerms base = hgk_base_density_terms(ws.hgk_temperature, rho);
    const double p_c = rho * ws.rt * base.z + p_r;
    dpdrho = (base.y * base.dz_dy + base.z) * ws.rt + dp_r;
    if (dpdrho <= 0.0) {
      // Mechanically unstable: move away from the spinodal before any Newton step.
      rho *= rho_start >= rho_split ? 1.02 : 0.98;
      if (n <= max_nudges) return false;
    }
    double s = slope_factor * dpdrho;
    if (s < slope_floor) s = slope_floor;
    // The tolerance loosens for liquid-like starts, judged by the start, not the iterate.
    const double d = std::fabs(1.0 - p_c / P);
    if (d < 1e-08 || (rho_start > 0.3 && d < 1e-07) || (rho_start > 0.7 && d < 1e-06)) return true;
    double delta = (P - p_c) / s;
    if (std::fabs(delta) > step_limit) delta = std::copysign(step_limit, delta);
    rho = rho + delta;
    if (rho <= 0.0) rho = rho_floor;
    return n > max_steps;
  }
};

}  // namespace

void hgk_density(WaterWorkspace& ws, double& rho, double P, double rho_start, double T, double& dpdrho,
                 HgkResidualFill fill) {
  // The iterations evaluate the pressure alone.
  DensityNewton newton{P, rho_start, T};
  HgkResidualPoint& point = ws.hgk_point;
  do hgk_residual_pressure_point(ws, T, newton.next_density(), point);
  while (!newton.take(ws, point));
  rho = newton.rho;
  dpdrho = newton.dpdrho;
  hgk_density_finish(ws, T, fill);
}

void hgk_density_pair(WaterWorkspace& ws, double P, double T, double liquid_start, double vapour_start,
                      HgkDensityPair& pair) {
  DensityNewton liquid{P, liquid_start, T}, vapour{P, vapour_start, T};
  HgkResidualPoint& liquid_point = ws.hgk_point;
  HgkResidualPoint& vapour_point = pair.vapour_last;
  bool liquid_done = false, vapour_done = false;
  while (!liquid_done && !vapour_done) {
    hgk_residual_pressure_points(ws, T, liquid.next_density(), vapour.next_density(), liquid_point, vapour_point);
    liquid_done = liquid.take(ws, liquid_point);
    vapour_done = vapour.take(ws, vapour_point);
  }
  while (!liquid_done) {
    hgk_residual_pressure_point(ws, T, liquid.next_density(), liquid_point);
    liquid_done = liquid.take(ws, liquid_point);
  }
  while (!vapour_done) {
    hgk_residual_pressure_point(ws, T, vapour.next_density(), vapour_point);
    vapour_done = vapour.take(ws, vapour_point);
  }
  pair.rho_l = liquid.rho;
  pair.rho_v = vapour.rho;
}

// The records as the end of a solve leaves them: their full evaluation at
// the density last evaluated, which is what they would hold had every
// iteration filled them.
void hgk_density_finish(WaterWorkspace& ws, double T, HgkResidualFill fill) {
  hgk_residual_complete(ws, ws.hgk_point, fill);
  hgk_base(ws, ws.hgk_point.rho, T);
}

void hgk_one_phase(WaterWorkspace& ws, int iopt, int ref_state, double T, double& P, double& rho,
                   int dielectric_option) {
  if (iopt == 1) {
    hgk_residual(ws, T, rho);
    hgk_base(ws, rho, T);
    hgk_ideal_gas(ws, T);
    P = hgk_pressure(ws, rho, ws.rt);
    return;
  }
  // Only the saturation pressure and liquid density are wanted here; the
  // solve's records and property set are all overwritten below.
  // A pressure far below the saturation curve starts on the vapour side, as
  // the solve would have said.
  double p_s = p_none, rho_l = 0.0, rho_v = 0.0;
  const bool vapour = T < hgk_t_z && far_below_saturation(T, P);
  if (T < hgk_t_z && !vapour) saturation_at_t_outputs(ws, ref_state, T, p_s, rho_l, rho_v, dielectric_option);
  const double start = !vapour && P > p_s ? rho_l : P / T / 0.4;
  double dpdrho = 0.0;
  hgk_density(ws, rho, P, start, T, dpdrho);
  hgk_ideal_gas(ws, T);
}

}  // namespace tavirkon::hgk
