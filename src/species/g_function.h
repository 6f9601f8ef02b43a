#pragma once
// The solvent function g of the Born coefficients of charged aqueous species
// (modified Shock et al. equation) and the effective Born coefficient omega of
// a species of charge z. t in degC, P in bar, density in g cm-3; derivatives
// are taken in bar and K.

namespace tavirkon {

struct GFunction {
  double g = 0;       // Angstrom
  double dgdP = 0;
  double dgdT = 0;
  double d2gdT2 = 0;
};

// The g-function equation that g_function_option 3 selects; any other option
// gives g = 0.
inline constexpr int shock_g_function_option = 3;

// Where the equation is taken: within the 1000 degC and 5000 bar of its fit
// (zero beyond), or at every state, as the Deep Earth Water model takes it
// (zero only where the density reaches 1 g cm-3; its coefficient functions of
// t extrapolated above 1000 degC).
enum class GFunctionRange { shock_1992, unbounded };

// g and its derivatives at (t, P) from the density of H2O, its compressibility
// beta (bar-1), expansivity alpha (K-1) and dalpha/dT (K-2). Zero beyond the
// range, and at densities of 1 g cm-3 or more.
GFunction g_function(double t, double P, double rho, double beta, double alpha, double daldT, int g_function_option,
                     GFunctionRange range = GFunctionRange::shock_1992);
GFunction g_function_shock(double t, double P, double rho, double beta, double alpha, double daldT);

struct BornCoefficient {
  double w = 0;        // omega, cal mol-1
  double dwdP = 0;
  double dwdT = 0;
  double d2wdT2 = 0;
};

// omega(P, T) of a species with reference Born coefficient omega_r (cal mol-1)
// and charge z; a neutral species keeps omega_r.
BornCoefficient effective_born_coefficient(const GFunction& g, double omega_r, double z);

}  // namespace tavirkon
