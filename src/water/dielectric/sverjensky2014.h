#pragma once
// Static dielectric constant of H2O after Sverjensky, Harrison & Azzolini
// (2014), the power function of the Deep Earth Water model,
//   ε = e^B(t) · ρ^A(t),  A = a1 t + a2 √t + a3,  B = b1 t + b2 √t + b3,
// t in °C and ρ in g cm⁻³, and the Born functions from it for any equation
// of state that supplies the derivatives of ρ(P, T).
//
// Range: the fit is of 100–1200 °C and 1–60 kbar (the √t terms leave it
// undefined below 0 °C, and below 100 °C it is an extrapolation that the
// authors do not make). Beyond that range the entry of the model choice
// leaves no numbers in the dielectric slots and flags the state.
namespace tavirkon::dielectric {

inline constexpr double sverjensky2014_lowest_celsius = 100.0;
inline constexpr double sverjensky2014_highest_celsius = 1200.0;
inline constexpr double sverjensky2014_lowest_pressure = 1000.0;    // bar
inline constexpr double sverjensky2014_highest_pressure = 60000.0;  // bar
// T in K, P in bar; the bounds pass with a relative tolerance of 1e-9, so
// that a bound written in other units is inside.
bool dielectric_sverjensky2014_valid(double T, double P_bar);

// ρ(P, T) and its derivatives: g cm⁻³, bar, K.
struct DensityPartials {
  double rho = 0, rho_P = 0, rho_T = 0, rho_PP = 0, rho_PT = 0, rho_TT = 0;
};

// ε and the Born functions along (P, T): Z = −1/ε, Q = (∂Z/∂P)_T (bar⁻¹),
// Y = (∂Z/∂T)_P (K⁻¹), X = (∂Y/∂T)_P (K⁻²), N = (∂Q/∂P)_T (bar⁻²),
// U = (∂Q/∂T)_P (bar⁻¹ K⁻¹). T in K.
struct PowerFunctionBorn {
  double eps = 0, Z = 0, Q = 0, Y = 0, X = 0, N = 0, U = 0;
};
PowerFunctionBorn sverjensky2014_born(double T, const DensityPartials& d);

// The entry in the units of the Johnson–Norton one: T in K, ρ in g cm⁻³,
// β in bar⁻¹, α in K⁻¹, α_T = (∂α/∂T)_P in K⁻²; gives ε, Z, Q, Y, X.
void water_dielectric_sverjensky2014(double T, double rho, double beta, double alpha, double alpha_T, double& eps,
                                     double& Z, double& Q, double& Y, double& X);

}  // namespace tavirkon::dielectric
