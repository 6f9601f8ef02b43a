// The Gibbs energy of H2O from the 1-kbar fit and ∫V dP.
//
// With W(x, T) = R T [ζ(x) − A(x)], ∫_{P1}^{P2} V dP = W(x2) − W(x1) on the
// isotherm. Along an isobar d(P V) = P dV, which cancels the change of x in
// W: (∂W/∂T)_P = −∂(R T A)/∂T at fixed x, so S and Cp need only the
// τ-derivatives of A and, for Cp, (∂x/∂T)_P.
#include "water/dew/dew_gibbs.h"

#include <cmath>
#include <limits>

#include "water/shared/water_units.h"

namespace tavirkon::dew {
namespace {

// G_1kb = Σ c_k t^k, cal mol⁻¹, t in °C.
constexpr double gibbs_fit[5] = {-55769.287, -16.945093, -0.019372355, 6.3163061e-07, 2.6880734e-09};

// The spreadsheet's rectangles: at least 20 bar wide, 500 of them once they
// are wider (plus the one past P that it adds).
constexpr double narrowest_rectangle = 20.0;  // bar
constexpr int rectangles = 500;

// T A(x) with A = −ln x + the excess, and its derivatives along an isobar:
// ∂(τ A)/∂τ at fixed x, and the T-derivative of that at fixed P.
double tau_A_tau(const ZhangDuanIsotherm& iso, double x) {
  return -std::log(x) + volume_antiderivative_excess(iso.c, x) + iso.tau * volume_antiderivative_excess(iso.c_tau, x);
}
double tau_A_tau_T(const ZhangDuanIsotherm& iso, double x, double x_T) {
  const double by_tau = 2.0 * volume_antiderivative_excess(iso.c_tau, x) +
                        iso.tau * volume_antiderivative_excess(iso.c_tautau, x);
  const double zeta = 1.0 + compressibility_factor_excess(iso.c, x);
  const double zeta_tau = compressibility_factor_excess(iso.c_tau, x);
  // ∂A/∂x = −ζ/x.
  return by_tau / critical_temperature - (zeta + iso.tau * zeta_tau) / x * x_T;
}
double W(const ZhangDuanIsotherm& iso, double x) {
  return gas_constant * iso.T *
         (compressibility_factor_excess(iso.c, x) + std::log(x) - volume_antiderivative_excess(iso.c, x));
}

}  // namespace

GibbsFit gibbs_energy_1kbar(double T) {
  const double t = T - kelvin_at_zero_celsius;
  const double* c = gibbs_fit;
  GibbsFit g;
  g.G = c[0] + t * (c[1] + t * (c[2] + t * (c[3] + t * c[4])));
  g.G_T = c[1] + t * (2.0 * c[2] + t * (3.0 * c[3] + t * 4.0 * c[4]));
  g.G_TT = 2.0 * c[2] + t * (6.0 * c[3] + t * 12.0 * c[4]);
  return g;
}

GibbsEnergy gibbs_energy(const ZhangDuanIsotherm& iso, double rho_1kbar, const dielectric::DensityPartials& d) {
  const double x = d.rho * reduced_per_density, x1 = rho_1kbar * reduced_per_density;
  const double x_T = d.rho_T * reduced_per_density;
  const double x1_T = density_partials(iso, rho_1kbar).rho_T * reduced_per_density;
  const double I = W(iso, x) - W(iso, x1);
  const double I_T = -gas_constant * (tau_A_tau(iso, x) - tau_A_tau(iso, x1));
  const double I_TT = -gas_constant * (tau_A_tau_T(iso, x, x_T) - tau_A_tau_T(iso, x1, x1_T));
  const GibbsFit g = gibbs_energy_1kbar(iso.T);
  GibbsEnergy out;
  out.G = g.G + I / cm3_bar_per_cal;
  out.S = -(g.G_T + I_T / cm3_bar_per_cal);
  out.Cp = -iso.T * (g.G_TT + I_TT / cm3_bar_per_cal);
  return out;
}

double spreadsheet_gibbs_energy(const ZhangDuanIsotherm& iso, double P) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (!(P >= lower_pressure)) return nan;
  const double G_1kb = gibbs_energy_1kbar(iso.T).G;
  if (P == lower_pressure) return G_1kb;
  // h and n as the sheet's max(20, (P − 1000)/500) and ⌊(P − 1000)/h⌋, with
  // n = 500 taken exactly where the quotient of h would round below it.
  const double span = P - lower_pressure;
  const bool narrow = span / rectangles < narrowest_rectangle;
  const double h = narrow ? narrowest_rectangle : span / rectangles;
  const int n = narrow ? static_cast<int>(std::floor(span / h)) : rectangles;
  double sum = 0.0;
  for (int k = 0; k <= n; ++k) {
    const double rho = spreadsheet_density(iso, lower_pressure + k * h, spreadsheet_integral_density_tolerance);
    if (!(rho > 0.0)) return nan;
    sum += molar_mass / rho / cm3_bar_per_cal * h;
  }
  return G_1kb + sum;
}

}  // namespace tavirkon::dew
