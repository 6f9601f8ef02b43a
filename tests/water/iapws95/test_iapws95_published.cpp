// IAPWS-95 and the IAPWS R8-97 dielectric constant against the published
// data: the coefficient tables of the code against the JSON files they were
// transcribed from, and every check value of the releases' verification
// tables to 1e-8.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "water/dielectric/iapws97.h"
#include "water/dielectric/iapws97_coefficients.h"
#include "water/iapws95/iapws95_coefficients.h"
#include "water/iapws95/iapws95_properties.h"
#include "water/iapws95/iapws95_saturation.h"
#include "water/water_model_data.h"

namespace tavirkon {
namespace {

using namespace dielectric;

using testing::csv_rows;
using testing::json_array;
using testing::json_number;
using testing::water_model_file;

template <typename Array>
void expect_table(const Array& table, const std::vector<double>& published, const char* what) {
  ASSERT_EQ(table.size(), published.size()) << what;
  for (std::size_t k = 0; k < table.size(); ++k)
    EXPECT_EQ(static_cast<double>(table[k]), published[k]) << what << "[" << k << "]";
}

TEST(Iapws95Coefficients, AsPublished) {
  using namespace iapws95;
  const std::string j = water_model_file("iapws95_coefficients.json");
  EXPECT_EQ(critical_temperature, json_number(j, "T_c_K"));
  EXPECT_EQ(critical_density, json_number(j, "rho_c_kg_m3"));
  EXPECT_EQ(gas_constant * 1000.0, json_number(j, "R_J_kg_K"));
  EXPECT_EQ(molar_mass, json_number(j, "M_g_mol"));
  expect_table(ideal_n, json_array(j, "ideal_gas", "n0"), "n0");
  std::vector<double> gamma = json_array(j, "ideal_gas", "gamma0");
  expect_table(ideal_gamma, std::vector<double>(gamma.begin() + 3, gamma.end()), "gamma0");
  expect_table(poly_n, json_array(j, "terms_1_7", "n"), "n 1-7");
  expect_table(poly_d, json_array(j, "terms_1_7", "d"), "d 1-7");
  expect_table(poly_t, json_array(j, "terms_1_7", "t"), "t 1-7");
  expect_table(exp_n, json_array(j, "terms_8_51", "n"), "n 8-51");
  expect_table(exp_d, json_array(j, "terms_8_51", "d"), "d 8-51");
  expect_table(exp_t, json_array(j, "terms_8_51", "t"), "t 8-51");
  expect_table(exp_c, json_array(j, "terms_8_51", "c"), "c 8-51");
  expect_table(gauss_n, json_array(j, "terms_52_54", "n"), "n 52-54");
  expect_table(gauss_d, json_array(j, "terms_52_54", "d"), "d 52-54");
  expect_table(gauss_t, json_array(j, "terms_52_54", "t"), "t 52-54");
  expect_table(gauss_alpha, json_array(j, "terms_52_54", "alpha"), "alpha 52-54");
  expect_table(gauss_beta, json_array(j, "terms_52_54", "beta"), "beta 52-54");
  expect_table(gauss_gamma, json_array(j, "terms_52_54", "gamma"), "gamma 52-54");
  expect_table(gauss_eps, json_array(j, "terms_52_54", "eps"), "eps 52-54");
  expect_table(nonanalytic_n, json_array(j, "terms_55_56", "n"), "n 55-56");
  expect_table(nonanalytic_a, json_array(j, "terms_55_56", "a"), "a 55-56");
  expect_table(nonanalytic_b, json_array(j, "terms_55_56", "b"), "b 55-56");
  expect_table(nonanalytic_B, json_array(j, "terms_55_56", "B"), "B 55-56");
  expect_table(nonanalytic_C, json_array(j, "terms_55_56", "C"), "C 55-56");
  expect_table(nonanalytic_D, json_array(j, "terms_55_56", "D"), "D 55-56");
  expect_table(nonanalytic_A, json_array(j, "terms_55_56", "A"), "A 55-56");
  expect_table(nonanalytic_beta, json_array(j, "terms_55_56", "beta"), "beta 55-56");
}

TEST(Iapws97Coefficients, AsPublished) {
  using namespace iapws97;
  const std::string j = water_model_file("dielectric_iapws97_coefficients.json");
  expect_table(g_n, json_array(j, "", "n"), "n");
  expect_table(g_i, json_array(j, "", "i"), "i");
  expect_table(g_j, json_array(j, "", "j"), "j");
  EXPECT_EQ(g_n12, json_number(j, "n12"));
  EXPECT_EQ(boltzmann, json_number(j, "k_J_K"));
  EXPECT_EQ(avogadro, json_number(j, "N_A_mol"));
  EXPECT_EQ(polarizability, json_number(j, "alpha_C2_m2_J"));
  EXPECT_EQ(vacuum_permittivity, json_number(j, "eps0_C2_J_m"));
  EXPECT_EQ(dipole_moment, json_number(j, "mu_C_m"));
  EXPECT_EQ(molar_mass, json_number(j, "M_g_mol"));
}

constexpr double check_tolerance = 1e-8;

void expect_check(double value, double published, const std::string& what) {
  EXPECT_NEAR(value / published, 1.0, check_tolerance) << what << ": " << value << " against " << published;
}

// Each computed value against the row's column of that name.
void expect_columns(const std::map<std::string, double>& row, const std::string& at,
                    std::initializer_list<std::pair<double, const char*>> values) {
  for (const auto& [value, column] : values) expect_check(value, row.at(column), at + column);
}

// Single-phase states of the release's verification table (IAPWS R6-95(2018),
// Table 7: the single-phase region at given T and ρ).
TEST(Iapws95CheckValues, OnePhase) {
  const auto rows = csv_rows("iapws95_check_one_phase.csv");
  ASSERT_EQ(rows.size(), 11u);
  for (const auto& r : rows) {
    const double T = r.at("T_K"), rho = r.at("rho_kg_m3");
    const iapws95::PhaseState s = iapws95::phase_state(T, rho);
    expect_columns(r, std::to_string(T) + " K, " + std::to_string(rho) + " kg/m3 ",
                   {{s.P, "P_MPa"},
                    {s.cv, "cv_kJ_kgK"},
                    {s.w, "w_m_s"},
                    {s.s, "s_kJ_kgK"},
                    {s.h, "h_kJ_kg"},
                    {s.cp, "cp_kJ_kgK"}});
  }
}

// The two-phase states of the release's verification table (IAPWS
// R6-95(2018), Table 8: saturation at 275, 450 and 625 K).
TEST(Iapws95CheckValues, Saturation) {
  const auto rows = csv_rows("iapws95_check_saturation.csv");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& r : rows) {
    const double T = r.at("T_K");
    const iapws95::SaturationState s = iapws95::saturation_at_temperature(T);
    ASSERT_TRUE(s.converged) << T;
    const iapws95::PhaseState l = iapws95::phase_state(T, s.rho_liquid);
    const iapws95::PhaseState v = iapws95::phase_state(T, s.rho_vapour);
    expect_columns(r, std::to_string(T) + " K ",
                   {{s.P, "P_MPa"},
                    {s.rho_liquid, "rho_liquid_kg_m3"},
                    {s.rho_vapour, "rho_vapour_kg_m3"},
                    {l.h, "h_liquid_kJ_kg"},
                    {v.h, "h_vapour_kJ_kg"},
                    {l.s, "s_liquid_kJ_kgK"},
                    {v.s, "s_vapour_kJ_kgK"}});
  }
}

// The dielectric release's check states (IAPWS R8-97, Table 4) and four more
// across its range.
TEST(Iapws97CheckValues, DielectricConstant) {
  const auto rows = csv_rows("dielectric_iapws97_check.csv");
  ASSERT_EQ(rows.size(), 6u);
  for (const auto& r : rows) {
    const double T = r.at("T_K"), rho = r.at("rho_kg_m3");
    expect_check(dielectric_iapws97_partials(T, rho).v, r.at("epsilon"),
                 std::to_string(T) + " K, " + std::to_string(rho) + " kg/m3 epsilon");
  }
}

}  // namespace
}  // namespace tavirkon
