// Dielectric constant of H2O after Johnson and Norton (1991):
// ε = Σ a_k(T)·ρ^(k−1), k = 1…5, and the Born functions from ε and its
// derivatives along the isotherm and the isobar.
#include "water/dielectric/johnson_norton.h"

#include <array>

#include "water/shared/water_units.h"

namespace tavirkon::dielectric {
namespace {

constexpr double reference_temperature = 298.15;  // K
// Single-precision coefficients held as their exact double values.
constexpr std::array<double, 10> jn_c = {14.703335762023926, 212.8462677001953,  -115.44451904296875,
                                         19.552108764648438, -83.30348205566406, 32.13240051269531,
                                         -6.694098472595215, -37.86201858520508, 68.87359619140625,
                                         -27.294015884399414};
// 1000 °C and 5000 bar, each plus 0.001 held in single precision.
constexpr double t_max_celsius = 1000.0010000000475;
constexpr double p_max_bar = 5000.0010000000475;
constexpr int johnson_norton = 4;

}  // namespace

void dielectric_jn(double T, double rho, double beta, double alpha, double alpha_T, double& eps, double& eps_P,
                   double& eps_T, double& eps_TT) {
  const auto& c = jn_c;
  const double Tr = reference_temperature;
  const double t = T / Tr;
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  const double Tr2 = Tr * Tr;
  const std::array<double, 5> a = {1.0, c[0] / t, c[1] / t + c[3] * t + c[2], c[6] * (t * t) + c[4] / t + c[5] * t,
                                   c[7] / (t * t) + c[8] / t + c[9]};
  const std::array<double, 5> da = {0.0, -c[0] * Tr / T2, -c[1] * Tr / T2 + c[3] / Tr,
                                    -c[4] * Tr / T2 + 2.0 * c[6] * T / Tr2 + c[5] / Tr,
                                    -2.0 * c[7] * Tr2 / T3 - c[8] * Tr / T2};
  const std::array<double, 5> d2a = {0.0, 2.0 * c[0] * Tr / T3, 2.0 * c[1] * Tr / T3,
                                     2.0 * c[4] * Tr / T3 + 2.0 * c[6] / Tr2,
                                     6.0 * c[7] * Tr2 / T4 + 2.0 * c[8] * Tr / T3};
  eps = 0.0;
  double sum_p = 0.0;
  eps_T = 0.0;
  eps_TT = 0.0;
  double rho_n = 1.0;
  for (int k = 0; k < 5; ++k) {
    const double n = k;
    eps += a[k] * rho_n;
    sum_p += n * a[k] * rho_n;
    eps_T += rho_n * (da[k] - n * alpha * a[k]);
    eps_TT += rho_n * (d2a[k] - n * alpha * (da[k] - n * alpha * a[k]) - n * (alpha * da[k] + a[k] * alpha_T));
    rho_n *= rho;
  }
  eps_P = beta * sum_p;  // (∂ρ/∂P)_T = ρβ
}

void born_functions(double eps, double eps_P, double eps_T, double eps_TT, double& Z, double& Q, double& Y,
                    double& X) {
  Z = -1.0 / eps;
  Q = eps_P / (eps * eps);
  Y = eps_T / (eps * eps);
  X = eps_TT / (eps * eps) - 2.0 * eps * Y * Y;
}

void water_dielectric(double T, double P, double rho, double beta, double alpha, double alpha_T, double& eps,
                      double& Z, double& Q, double& Y, double& X, int dielectric_option) {
  eps = Z = Q = Y = X = 0.0;
  const double t_celsius = T - kelvin_at_zero_celsius;
  if (t_celsius > t_max_celsius) return;
  if (P > p_max_bar) return;
  if (dielectric_option != johnson_norton) return;
  double eps_P = 0.0, eps_T = 0.0, eps_TT = 0.0;
  double e = 0.0;
  dielectric_jn(T, rho, beta, alpha, alpha_T, e, eps_P, eps_T, eps_TT);
  eps = e;
  born_functions(e, eps_P, eps_T, eps_TT, Z, Q, Y, X);
}

}  // namespace tavirkon::dielectric
