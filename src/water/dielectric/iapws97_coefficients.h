#pragma once
// Coefficients and molecular constants of the IAPWS R8-97 dielectric
// constant (Fernández et al. 1997): the Harris–Alder g-factor
// g = 1 + Σ n_k δ^i_k τ^j_k + n12·δ·(T/228 K − 1)^(−1.2), δ = ρ/ρc, τ = Tc/T.
#include <array>

namespace tavirkon::dielectric::iapws97 {

inline constexpr double critical_temperature = 647.096;  // K
inline constexpr double critical_density = 322.0;        // kg m⁻³
inline constexpr double singular_temperature = 228.0;    // K, of the last g-factor term
inline constexpr std::array<double, 11> g_n = {
    0.978224486826,  -0.957771379375,   0.237511794148,   0.714692244396,    -0.298217036956,  -0.108863472196,
    0.0949327488264, -0.00980469816509, 1.6516763497e-05, 9.37359795772e-05, -1.2317921872e-10};
inline constexpr std::array<int, 11> g_i = {1, 1, 1, 2, 3, 3, 4, 5, 6, 7, 10};
inline constexpr std::array<double, 11> g_j = {0.25, 1.0, 2.5, 1.5, 1.5, 2.5, 2.0, 2.0, 5.0, 0.5, 10.0};
inline constexpr double g_n12 = 0.00196096504426;
inline constexpr double g_exponent12 = -1.2;
// Molecular constants of the release (SI).
inline constexpr double boltzmann = 1.380658e-23;               // J K⁻¹
inline constexpr double avogadro = 6.0221367e+23;               // mol⁻¹
inline constexpr double polarizability = 1.636e-40;             // C² m² J⁻¹
inline constexpr double vacuum_permittivity = 8.854187817e-12;  // C² J⁻¹ m⁻¹
inline constexpr double dipole_moment = 6.138e-30;              // C m
inline constexpr double molar_mass = 18.015268;                 // g mol⁻¹

}  // namespace tavirkon::dielectric::iapws97
