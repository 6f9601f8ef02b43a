#pragma once
// Static dielectric constant of H2O (Johnson and Norton, 1991) and the Born
// functions. Fixed units: T in K, P in bar, ρ in g cm⁻³ as a pure number,
// β in bar⁻¹, α in K⁻¹, α_T = (∂α/∂T)_P in K⁻²; Y in K⁻¹, Q in bar⁻¹, X in K⁻².
namespace tavirkon::dielectric {

// dielectric_option 4 selects Johnson–Norton; any other value, T above
// 1000 °C or P above 5000 bar (each plus a small tolerance) leaves all five
// outputs 0.
void water_dielectric(double T, double P, double rho, double beta, double alpha, double alpha_T, double& eps,
                      double& Z, double& Q, double& Y, double& X, int dielectric_option);

// ε and (∂ε/∂P)_T, (∂ε/∂T)_P, (∂²ε/∂T²)_P.
void dielectric_jn(double T, double rho, double beta, double alpha, double alpha_T, double& eps, double& eps_P,
                   double& eps_T, double& eps_TT);

void born_functions(double eps, double eps_P, double eps_T, double eps_TT, double& Z, double& Q, double& Y,
                    double& X);

}  // namespace tavirkon::dielectric
