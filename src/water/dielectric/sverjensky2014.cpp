// The power function ε(ρ, t) with its partial derivatives in ρ and t, carried
// to (P, T) through the derivatives of ρ.
#include "water/dielectric/sverjensky2014.h"

#include <cmath>

#include "water/shared/water_units.h"

namespace tavirkon::dielectric {
namespace {

// A(t) = a[0] t + a[1] √t + a[2], B(t) likewise.
constexpr double power_exponent[3] = {-0.00157637700752506, 0.0681028783422197, 0.754875480393944};
constexpr double log_prefactor[3] = {-8.01665106535394E-05, -0.0687161761831994, 4.74797272182151};

constexpr double bound_tolerance = 1e-9;

// A function of t of the form c0 t + c1 √t + c2, with its t-derivatives.
struct OfCelsius {
  double v, t, tt;
};
OfCelsius linear_in_t_and_root(const double (&c)[3], double t, double root_t) {
  return {c[0] * t + c[1] * root_t + c[2], c[0] + c[1] / (2.0 * root_t), -c[1] / (4.0 * t * root_t)};
}

}  // namespace

bool dielectric_sverjensky2014_valid(double T, double P_bar) {
  const double t = T - kelvin_at_zero_celsius;
  return t >= sverjensky2014_lowest_celsius * (1.0 - bound_tolerance) &&
         t <= sverjensky2014_highest_celsius * (1.0 + bound_tolerance) &&
         P_bar >= sverjensky2014_lowest_pressure * (1.0 - bound_tolerance) &&
         P_bar <= sverjensky2014_highest_pressure * (1.0 + bound_tolerance);
}

PowerFunctionBorn sverjensky2014_born(double T, const DensityPartials& d) {
  const double t = T - kelvin_at_zero_celsius, root_t = std::sqrt(t);
  const OfCelsius A = linear_in_t_and_root(power_exponent, t, root_t);
  const OfCelsius B = linear_in_t_and_root(log_prefactor, t, root_t);
  const double rho = d.rho, L = std::log(rho);
  // Partials of ε in ρ and t (°C steps are kelvin steps).
  const double eps = std::exp(B.v + A.v * L);
  const double e_r = A.v * eps / rho;
  const double e_rr = A.v * (A.v - 1.0) * eps / (rho * rho);
  const double k = A.t * L + B.t;  // ∂ ln ε / ∂t
  const double e_t = eps * k;
  const double e_tt = eps * (k * k + A.tt * L + B.tt);
  const double e_rt = eps / rho * (A.t + A.v * k);
  // Along (P, T).
  const double eP = e_r * d.rho_P;
  const double eT = e_r * d.rho_T + e_t;
  const double eTT = e_rr * d.rho_T * d.rho_T + 2.0 * e_rt * d.rho_T + e_tt + e_r * d.rho_TT;
  const double ePP = e_rr * d.rho_P * d.rho_P + e_r * d.rho_PP;
  const double ePT = e_rr * d.rho_P * d.rho_T + e_rt * d.rho_P + e_r * d.rho_PT;
  const double e2 = eps * eps, e3 = e2 * eps;
  PowerFunctionBorn out;
  out.eps = eps;
  out.Z = -1.0 / eps;
  out.Q = eP / e2;
  out.Y = eT / e2;
  out.X = eTT / e2 - 2.0 * eT * eT / e3;
  out.N = ePP / e2 - 2.0 * eP * eP / e3;
  out.U = ePT / e2 - 2.0 * eP * eT / e3;
  return out;
}

void water_dielectric_sverjensky2014(double T, double rho, double beta, double alpha, double alpha_T, double& eps,
                                     double& Z, double& Q, double& Y, double& X) {
  DensityPartials d;
  d.rho = rho;
  d.rho_P = rho * beta;
  d.rho_T = -rho * alpha;
  d.rho_TT = rho * (alpha * alpha - alpha_T);
  const PowerFunctionBorn b = sverjensky2014_born(T, d);
  eps = b.eps;
  Z = b.Z;
  Q = b.Q;
  Y = b.Y;
  X = b.X;
}

}  // namespace tavirkon::dielectric
