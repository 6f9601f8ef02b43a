#pragma once
// Density of IAPWS-95 from temperature and pressure. T in K, P in MPa,
// ρ in kg m⁻³.
#include "water/iapws95/iapws95_helmholtz.h"
#include "water/iapws95/iapws95_saturation.h"

namespace tavirkon::iapws95 {

struct DensitySolution {
  double rho = 0;
  bool converged = false;
};

// The root of p(ρ, T) = P on one branch of the isotherm, by Newton's method
// kept inside a bracket that every evaluation narrows (bisection when a step
// leaves it or meets (∂p/∂ρ)_T ≤ 0). The bracket [rho_low, rho_high] must hold
// the wanted root and no other on a stable branch: for the liquid it starts at
// or above the saturated liquid, for the vapour it ends at or below the
// saturated vapour, so a metastable root is never reached.
DensitySolution density_on_branch(const TemperatureTerms& tt, double T, double P, double rho_start, double rho_low,
                                  double rho_high);

// The stable phase at (T, P): above Tc the one fluid; below it the liquid
// when P exceeds the saturation pressure, else the vapour. Where P lies
// within `snap` MPa of the saturation pressure the state is taken as on the
// saturation curve: `saturated` is set, `saturation` holds both phases and
// rho is not formed.
struct StableDensity {
  DensitySolution solution;
  bool saturated = false;
  SaturationState saturation;
};
StableDensity stable_density(const TemperatureTerms& tt, double T, double P, double snap);

}  // namespace tavirkon::iapws95
