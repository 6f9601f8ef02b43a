#pragma once
// Coefficients of the IAPWS-95 formulation for ordinary water substance
// (Wagner and Pruß 2002, Tables 6.1 and 6.2; IAPWS R6-95(2018)): the reduced
// Helmholtz energy φ = f/(RT) in δ = ρ/ρc and τ = Tc/T is the sum of an
// ideal-gas part and 56 residual terms in four groups.
#include <array>

namespace tavirkon::iapws95 {

inline constexpr double critical_temperature = 647.096;  // K
inline constexpr double critical_density = 322.0;        // kg m⁻³
inline constexpr double gas_constant = 0.46151805;       // kJ kg⁻¹ K⁻¹
inline constexpr double molar_mass = 18.015268;          // g mol⁻¹

// Ideal-gas part: φ° = ln δ + n[0] + n[1]·τ + n[2]·ln τ + Σ n[i]·ln(1 − exp(−γ[i−3]·τ)), i = 3…7.
inline constexpr std::array<double, 8> ideal_n = {-8.3204464837497, 6.6832105275932, 3.00632, 0.012436,
                                                  0.97315,          1.2795,          0.96956, 0.24873};
inline constexpr std::array<double, 5> ideal_gamma = {1.28728967, 3.53734222, 7.74073708, 9.24437796, 27.5075105};

// Residual terms 1–7: n·δ^d·τ^t.
inline constexpr std::array<double, 7> poly_n = {0.012533547935523, 7.8957634722828,   -8.7803203303561,
                                                 0.31802509345418,  -0.26145533859358, -0.0078199751687981,
                                                 0.0088089493102134};
inline constexpr std::array<int, 7> poly_d = {1, 1, 1, 2, 2, 3, 4};
inline constexpr std::array<double, 7> poly_t = {-0.5, 0.875, 1.0, 0.5, 0.75, 0.375, 1.0};

// Residual terms 8–51: n·δ^d·τ^t·exp(−δ^c).
inline constexpr std::array<double, 44> exp_n = {
    -0.66856572307965,    0.20433810950965,    -6.6212605039687e-05, -0.19232721156002,    -0.25709043003438,
    0.16074868486251,     -0.04009282892587,   3.9343422603254e-07,  -7.5941377088144e-06, 0.00056250979351888,
    -1.5608652257135e-05, 1.1537996422951e-09, 3.6582165144204e-07,  -1.3251180074668e-12, -6.2639586912454e-10,
    -0.10793600908932,    0.017611491008752,   0.22132295167546,     -0.40247669763528,    0.58083399985759,
    0.0049969146990806,   -0.031358700712549,  -0.74315929710341,    0.4780732991548,      0.020527940895948,
    -0.13636435110343,    0.014180634400617,   0.0083326504880713,   -0.029052336009585,   0.038615085574206,
    -0.020393486513704,   -0.0016554050063734, 0.0019955571979541,   0.00015870308324157,  -1.638856834253e-05,
    0.043613615723811,    0.034994005463765,   -0.076788197844621,   0.022446277332006,    -6.2689710414685e-05,
    -5.5711118565645e-10, -0.19905718354408,   0.31777497330738,     -0.11841182425981};
inline constexpr std::array<int, 44> exp_d = {1, 1, 1,  2,  2,  3, 4, 4, 5, 7,  9, 10, 11, 13, 15,
                                              1, 2, 2,  2,  3,  4, 4, 4, 5, 6,  6, 7,  9,  9,  9,
                                              9, 9, 10, 10, 12, 3, 4, 4, 5, 14, 3, 6,  6,  6};
inline constexpr std::array<int, 44> exp_t = {4, 6, 12, 1,  5,  4,  2,  13, 9,  3,  4,  11, 4,  13, 1,
                                              7, 1, 9,  10, 10, 3,  7,  10, 10, 6,  10, 10, 1,  2,  3,
                                              4, 8, 6,  9,  8,  16, 22, 23, 23, 10, 50, 44, 46, 50};
inline constexpr std::array<int, 44> exp_c = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2,
                                              2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 6, 6, 6, 6};

// Residual terms 52–54: n·δ^d·τ^t·exp(−α(δ − ε)² − β(τ − γ)²).
inline constexpr std::array<double, 3> gauss_n = {-31.306260323435, 31.546140237781, -2521.3154341695};
inline constexpr std::array<int, 3> gauss_d = {3, 3, 3};
inline constexpr std::array<double, 3> gauss_t = {0.0, 1.0, 4.0};
inline constexpr std::array<double, 3> gauss_alpha = {20.0, 20.0, 20.0};
inline constexpr std::array<double, 3> gauss_beta = {150.0, 150.0, 250.0};
inline constexpr std::array<double, 3> gauss_gamma = {1.21, 1.21, 1.25};
inline constexpr std::array<double, 3> gauss_eps = {1.0, 1.0, 1.0};

// Residual terms 55–56, non-analytic at the critical point: n·Δ^b·δ·ψ with
// θ = (1 − τ) + A·((δ − 1)²)^(1/(2β)), Δ = θ² + B·((δ − 1)²)^a,
// ψ = exp(−C(δ − 1)² − D(τ − 1)²).
inline constexpr std::array<double, 2> nonanalytic_n = {-0.14874640856724, 0.31806110878444};
inline constexpr std::array<double, 2> nonanalytic_a = {3.5, 3.5};
inline constexpr std::array<double, 2> nonanalytic_b = {0.85, 0.95};
inline constexpr std::array<double, 2> nonanalytic_B = {0.2, 0.2};
inline constexpr std::array<double, 2> nonanalytic_C = {28.0, 32.0};
inline constexpr std::array<double, 2> nonanalytic_D = {700.0, 800.0};
inline constexpr std::array<double, 2> nonanalytic_A = {0.32, 0.32};
inline constexpr std::array<double, 2> nonanalytic_beta = {0.3, 0.3};

}  // namespace tavirkon::iapws95
