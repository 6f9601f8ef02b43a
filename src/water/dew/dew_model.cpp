// A typed request through the Deep Earth Water model: the range of its fits,
// the density, and the property set in the request's units.
#include "water/dew/dew_model.h"

#include <limits>

#include "water/dew/dew_gibbs.h"
#include "water/dew/zhang_duan.h"
#include "water/dielectric/johnson_norton.h"
#include "water/dielectric/sverjensky2014.h"
#include "water/shared/water_units.h"

namespace tavirkon::dew {
namespace {

constexpr double lowest_celsius = 100.0;
constexpr double highest_celsius = 1200.0;
constexpr double highest_fitted_gibbs_celsius = 1000.0;
constexpr double lowest_pressure = lower_pressure;  // bar
constexpr double highest_pressure = 60000.0;        // bar
// A bound written in other units (K, MPa) passes.
constexpr double bound_tolerance = 1e-9;

constexpr int johnson_norton_option = 4;

WaterModelResult refused(WaterLimit limit) {
  WaterModelResult r;
  r.out_of_range = true;
  r.limit = limit;
  return r;
}

bool temperature_in_range(double t) {
  return t >= lowest_celsius * (1.0 - bound_tolerance) && t <= highest_celsius * (1.0 + bound_tolerance);
}
bool pressure_in_range(double P) {
  return P >= lowest_pressure * (1.0 - bound_tolerance) && P <= highest_pressure * (1.0 + bound_tolerance);
}

// The state's density and what depends on the numerics.
struct DewState {
  double rho = 0;
  double rho_1kbar = 0;
  double drho_dP = 0;  // the one that gives β and Q
  double G = 0;        // the spreadsheet's, with its numerics
};

bool spreadsheet_state(const ZhangDuanIsotherm& iso, double P, DewState& s) {
  s.rho = spreadsheet_density(iso, P, spreadsheet_density_tolerance);
  s.rho_1kbar = spreadsheet_density(iso, lower_pressure, spreadsheet_density_tolerance);
  if (!(s.rho > 0.0 && s.rho_1kbar > 0.0)) return false;
  s.drho_dP = spreadsheet_drho_dP(iso, s.rho);
  s.G = spreadsheet_gibbs_energy(iso, P);
  return s.G == s.G;
}

void fill_dielectric(DielectricEquation equation, double T, double P, const dielectric::DensityPartials& d,
                     PhaseGroup& p, bool& out_of_range) {
  double* e = &p[slot::dielectric_constant];
  double *Z = &p[slot::born_z], *Q = &p[slot::born_q], *Y = &p[slot::born_y], *X = &p[slot::born_x];
  if (equation == DielectricEquation::sverjensky2014) {
    const dielectric::PowerFunctionBorn b = dielectric::sverjensky2014_born(T, d);
    *e = b.eps, *Z = b.Z, *Q = b.Q, *Y = b.Y, *X = b.X;
    return;
  }
  if (equation == DielectricEquation::johnson_norton) {
    // Johnson–Norton holds to 1000 °C and 5 kbar; beyond it no numbers.
    dielectric::water_dielectric(T, P, d.rho, p[slot::compressibility], p[slot::expansivity], p[slot::dalpha_dt],
                                 *e, *Z, *Q, *Y, *X, johnson_norton_option);
    if (*e == 0.0) {
      out_of_range = true;
      for (double* v : {e, Z, Q, Y, X}) *v = std::numeric_limits<double>::quiet_NaN();
    }
  }
  // R8-97 is laid over the result by the model choice; none leaves 0.
}

}  // namespace

WaterModelResult dew_model_properties(const WaterModelRequest& q) {
  if (q.kind == WaterRequestKind::saturation_by_temperature || q.kind == WaterRequestKind::saturation_by_pressure)
    return refused(WaterLimit::request_kind);
  if (!temperature_in_range(q.T)) return refused(WaterLimit::temperature);
  const double T = q.T + kelvin_at_zero_celsius;
  const ZhangDuanIsotherm iso = zhang_duan_isotherm(T);
  const bool sheet = q.dew_numerics == DewNumerics::spreadsheet;
  double P = q.P;
  DewState s;
  if (q.kind == WaterRequestKind::temperature_density) {
    if (!(q.rho >= lowest_density && q.rho <= highest_density)) return refused(WaterLimit::density);
    P = pressure(iso, q.rho);
    if (!pressure_in_range(P)) return refused(WaterLimit::pressure);
    if (sheet) {
      if (!spreadsheet_state(iso, P, s)) return refused(WaterLimit::no_solution);
      s.rho = q.rho;  // the density asked for, not the sheet's root of its pressure
      s.drho_dP = spreadsheet_drho_dP(iso, s.rho);
    } else {
      s.rho = q.rho;
    }
  } else {
    if (!pressure_in_range(P)) return refused(WaterLimit::pressure);
    if (sheet) {
      if (!spreadsheet_state(iso, P, s)) return refused(WaterLimit::no_solution);
    } else {
      s.rho = density(iso, P);
    }
  }
  if (!sheet) {
    s.rho_1kbar = density(iso, lower_pressure);
    if (!(s.rho > 0.0 && s.rho_1kbar > 0.0)) return refused(WaterLimit::no_solution);
  }

  dielectric::DensityPartials d = density_partials(iso, s.rho);
  const GibbsEnergy g = gibbs_energy(iso, s.rho_1kbar, d);
  const double rho = s.rho;
  const double V = molar_mass / rho;              // cm³ mol⁻¹
  const double PV = P * V / cm3_bar_per_cal;      // cal mol⁻¹
  const double alpha = -d.rho_T / rho, beta_exact = d.rho_P / rho;
  if (sheet) d.rho_P = s.drho_dP;
  const double beta = d.rho_P / rho;
  const double G = sheet ? s.G : g.G;
  const double H = G + T * g.S;

  WaterModelResult r;
  r.T = q.T;
  r.P = P;
  r.molar_mass = molar_mass;
  r.extrapolated = q.T > highest_fitted_gibbs_celsius;
  r.extrapolation = r.extrapolated ? WaterExtrapolation::dew_gibbs_energy_temperature : WaterExtrapolation::none;
  r.liquid.rho = rho;
  PhaseGroup& p = r.liquid.props;
  p[slot::gibbs_energy] = G;
  p[slot::entropy] = g.S;
  p[slot::enthalpy] = H;
  p[slot::helmholtz_energy] = G - PV;
  p[slot::internal_energy] = H - PV;
  p[slot::heat_capacity_p] = g.Cp;
  p[slot::heat_capacity_v] = g.Cp - T * V * alpha * alpha / beta_exact / cm3_bar_per_cal;
  p[slot::expansivity] = alpha;
  p[slot::compressibility] = beta;
  p[slot::dalpha_dt] = -d.rho_TT / rho + alpha * alpha;
  fill_dielectric(q.dielectric, T, P, d, p, r.dielectric_out_of_range);
  r.vapour = r.liquid;
  return r;
}

}  // namespace tavirkon::dew
