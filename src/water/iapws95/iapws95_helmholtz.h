#pragma once
// The reduced Helmholtz energy φ = f/(RT) of IAPWS-95 as a function of
// δ = ρ/ρc and τ = Tc/T, with every derivative the property set needs, formed
// in one pass over the terms. The factors that depend on τ alone are formed
// once per temperature (TemperatureTerms) and serve every density that a
// solver tries at that temperature.
#include <array>

#include "water/shared/derivative_jet.h"

namespace tavirkon::iapws95 {

inline constexpr int analytic_term_count = 54;  // residual terms 1–54; 55–56 are the non-analytic ones

// The two parts of φ, each a Helmholtz bundle with d = ∂/∂δ and t = ∂/∂τ.
struct HelmholtzParts {
  ReducedHelmholtz ideal;  // φ°: ideal-gas part (φ°_δτ and the third derivatives in τ are zero or unused)
  ReducedHelmholtz residual;  // φʳ: the 56 residual terms
};

// The τ factors of the ideal-gas part and of residual terms 1–54, each term
// being n·f(δ)·g(τ): g with n folded in, and τ·g′/g and τ²·g″/g.
struct TemperatureTerms {
  double tau = 0;
  std::array<double, analytic_term_count> factor{};
  std::array<double, analytic_term_count> tau_g1{};  // τ ∂ln g/∂τ
  std::array<double, analytic_term_count> tau_g2{};  // τ² g″/g
  double ideal_phi = 0;                              // φ° − ln δ
  double ideal_t = 0;                                // ∂φ°/∂τ
  double ideal_tt = 0;                               // ∂²φ°/∂τ²
};

// φʳ and its first two δ-derivatives: what density and saturation solvers need.
struct ResidualInDensity {
  double phi = 0, d = 0, dd = 0;
};

TemperatureTerms temperature_terms(double tau);

ReducedHelmholtz ideal_gas_part(double delta, const TemperatureTerms& tt);
ReducedHelmholtz residual_part(double delta, const TemperatureTerms& tt);
ResidualInDensity residual_in_density(double delta, const TemperatureTerms& tt);

// Terms 55–56 alone. At δ = 1, τ = 1 (Δ = 0) every derivative takes its limit;
// φ_ττ and φ_δττ diverge there (the isochoric heat capacity of IAPWS-95 is
// infinite at its critical point) and come back as infinities, never NaN.
ReducedHelmholtz nonanalytic_terms(double delta, double tau);

HelmholtzParts helmholtz(double delta, double tau);

}  // namespace tavirkon::iapws95
