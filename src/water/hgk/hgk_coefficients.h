#pragma once
// Coefficients of the Haar–Gallagher–Kell (1984) equation of state of H2O,
// shared by the Helmholtz function and by its expansivity derivative.
#include <array>

namespace tavirkon::hgk {

// Base function.
inline constexpr double alpha0 = 11.0;
inline constexpr double beta0 = 44.333333333333;
inline constexpr double gamma0 = 3.5;
inline constexpr double k1 = 28.16666667;   // stored value of (α₀ + β₀ + 1)/2
inline constexpr double k2 = 15.166666667;  // stored value of −(α₀ − β₀ + 3)/2
inline constexpr double p0 = 0.101325;      // MPa, in the logarithm of the base function
inline constexpr double u0 = -4328.455039;  // K, enters as −u₀/T
inline constexpr double s0 = 7.6180802;     // puts U and S at zero for the triple-point liquid

// Temperature functions b(T) = bp₁ + bp₂ ln(T/t_z) + Σ bp_i (t_z/T)^(i−2), and
// B(T) = Σ bq_i (t_z/T)^(i−2) (index 0 here is i = 1).
inline constexpr std::array<double, 10> bp = {0.7478629, -0.3540782, 0.0, 0.0, 0.007159876,
                                              0.0,       -0.003528426, 0.0, 0.0, 0.0};
inline constexpr std::array<double, 10> bq = {1.1278334, 0.0, -0.5944001, -5.010996, 0.0,
                                              0.63684256, 0.0, 0.0, 0.0, 0.0};

// Residual function: terms 1–36 are g·(1 − e^(−a_a ρ))^(ii+1)·(t_z/T)^(jj−1)
// polynomials, terms 37–40 the Gaussian terms near the critical point and the
// dense liquid.
inline constexpr double a_a = 1.0;
inline constexpr int polynomial_term_count = 36;
inline constexpr int residual_term_count = 40;
inline constexpr double delta_min = 1e-10;
inline constexpr double exponent_cut = -673.5;

inline constexpr std::array<double, 40> g = {
    -530.62968529023,   2274.4901424408,   787.79333020687,   -69.830527374994,  17863.832875422,
    -39514.731563338,   33803.884280753,   -13855.050202703,  -256374.3661326,   482125.75981415,
    -341830.1696966,    122231.56417448,   1179743.3655832,   -2173481.0110373,  1082995.216862,
    -254419.98064049,   -3137777.4947767,  5291191.0757704,   -1380257.7177877,  -251099.14369001,
    4656182.6115608,    -7275277.3275387,  417742.46148294,   1401635.8244614,   -3155523.1392127,
    4792966.6384584,    409126.64781209,   -1362636.9388386,  696252.20862664,   -1083490.0096447,
    -227228.27401688,   383654.8600066,    6883.3257944332,   21757.245522644,   -2662.794482977,
    -70730.418082074,   -0.225,            -1.68,             0.055,             -93.0};
inline constexpr std::array<int, 40> ii = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4,
                                           5, 5, 5, 5, 6, 6, 6, 6, 8, 8, 8, 8, 2, 2, 0, 4, 2, 2, 2, 4};
inline constexpr std::array<int, 40> jj = {2, 3, 5, 7, 2, 3, 5, 7, 2, 3, 5, 7, 2, 3, 5, 7, 2, 3, 5, 7,
                                           2, 3, 5, 7, 2, 3, 5, 7, 2, 3, 5, 7, 1, 4, 4, 4, 0, 2, 0, 0};

// Gaussian terms 37–40: centre density (g cm⁻³), centre temperature (K) and
// the two widths.
inline constexpr std::array<double, 4> gauss_rho = {0.319, 0.319, 0.319, 1.55};
inline constexpr std::array<double, 4> gauss_t = {640.0, 640.0, 641.6, 270.0};
inline constexpr std::array<double, 4> gauss_alpha = {34.0, 40.0, 30.0, 1050.0};
inline constexpr std::array<double, 4> gauss_beta = {20000.0, 20000.0, 40000.0, 25.0};

// Ideal-gas function in s = T/t_ig (index 0 here is c₁).
inline constexpr double t_ig = 100.0;
inline constexpr std::array<double, 18> c = {
    19.730271018,      20.9662681977,     -0.483429455355,   6.05743189245,      22.56023885,
    -9.87532442,       -4.3135538513,     0.458155781,       -0.047754901883,    0.0041238460633,
    -0.00027929052852, 1.4481695261e-05,  -5.6473658748e-07, 1.6200446e-08,      -3.303822796e-10,
    4.51916067368e-12, -3.70734122708e-14, 1.37546068238e-16};

}  // namespace tavirkon::hgk
