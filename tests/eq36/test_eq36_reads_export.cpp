// The real clients as the test: EQPT reads the whole exported data0 file
// without an error or a warning, and EQ3NR solves the same problems on it
// and on LLNL's own databases (data0.com on the saturation curve, data0.1kb
// on the 1 kbar isobar) with results close to each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tavirkon::test {
namespace {

#ifdef TAVIRKON_EQ36_BIN
const std::string bin = TAVIRKON_EQ36_BIN;
const std::string examples = TAVIRKON_EQ36_EXAMPLES;

// Runs a program of EQ3/6 in `dir`; its terminal output is returned.
std::string run_eq36(const std::string& dir, const std::string& program, const std::string& arguments) {
  const std::string command =
      "cd '" + dir + "' && '" + bin + "/" + program + "' " + arguments + " > terminal.txt 2>&1";
  const int raw = std::system(command.c_str());
  const std::string terminal = read_file(dir + "/terminal.txt");
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << program << " " << arguments << ":\n" << terminal;
  return terminal;
}

// EQPT on a data0 file copied into its own directory: NAME.d1 is made there.
void eqpt(const std::string& dir, const std::string& data0) {
  const std::string terminal = run_eq36(dir, "eqpt", data0);
  EXPECT_NE(terminal.find("No errors were encountered"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("No warnings were encountered"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("Normal exit"), std::string::npos) << terminal;
}

// One basis-species line of an EQ3NR input, and the phase that fixes it.
std::string basis_line(const std::string& name, double value, const std::string& constraint) {
  char line[128];
  std::snprintf(line, sizeof line, "|%-48s|%12.5E|%-16s|\n", name.c_str(), value, constraint.c_str());
  return line;
}
std::string phase_line(const std::string& name) {
  char line[128];
  std::snprintf(line, sizeof line, "|->|%-45s| (ucospi(n))              |\n", name.c_str());
  return line;
}

// An EQ3NR input made from the test-case library's cristoba.3i: its
// temperature, basis-species block and suppressions replaced. Balanced on H+.
std::string eq3nr_input(double T, const std::vector<std::string>& basis) {
  std::string s = read_file(examples + "/cristoba.3i");
  char temperature[32];
  std::snprintf(temperature, sizeof temperature, "|%12.5E| (tempc)", T);
  s.replace(s.find("| 2.50000E+02| (tempc)"), 22, temperature);
  const std::string rule = "|------------------------------------------------------------------------------|";
  std::size_t a = s.find("|H+                                              | 7.00000E+00|pH");
  std::size_t b = s.find(rule, a);
  std::string block;
  for (const std::string& l : basis) block += l;
  block += basis_line("O2(aq)", 0, "Suppressed") + basis_line("H2(aq)", 0, "Suppressed");
  s.replace(a, b - a, block);
  a = s.find("|Tridymite ");
  b = s.find(rule, a);
  s.replace(a, b - a, "|None                                            |None            | 0.00000E+00|\n");
  return s;
}

// What EQ3NR found: the pH (NBS scale) and the log molalities of species.
struct Solution {
  double pH = NAN;
  std::string report;
  double log_molality(const std::string& species) const {
    const std::size_t table = report.find("--- Distribution of Aqueous Solute Species ---");
    const std::size_t at = report.find("\n " + species + " ", table);
    if (table == std::string::npos || at == std::string::npos) return NAN;
    std::istringstream in(report.substr(at + 1 + 1 + species.size(), 80));
    double m = NAN, logm = NAN;
    in >> m >> logm;
    return logm;
  }
};

Solution eq3nr(const std::string& dir, const std::string& name, const std::string& input) {
  write_file(dir + "/" + name + ".3i", input);
  run_eq36(dir, "eq3nr", "data0.d1 " + name + ".3i");
  Solution s;
  s.report = read_file(dir + "/" + name + ".3o");
  EXPECT_NE(s.report.find("Normal exit"), std::string::npos) << s.report;
  const std::size_t at = s.report.find("\n NBS pH scale");
  if (at != std::string::npos) s.pH = std::stod(s.report.substr(at + 14, 20));
  return s;
}

// LLNL's database in its own directory, read by EQPT.
std::string llnl(const std::string& file) {
  const std::string dir = "llnl_" + file.substr(file.find('.') + 1);
  std::filesystem::create_directory(dir);
  std::filesystem::copy_file(examples + "/" + file, dir + "/" + file);
  std::filesystem::permissions(dir + "/" + file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  eqpt(dir, file);
  return dir;
}

std::string ours(const std::string& arguments) {
  const std::string dir = "ours" + std::to_string(std::hash<std::string>{}(arguments) % 1000);
  std::filesystem::create_directory(dir);
  const CommandRun r = tavirkon("export eq36 " + arguments + " -o data0.tvk", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  eqpt(dir, "data0.tvk");
  return dir;
}
#endif

TEST(Eq36, EqptReadsTheWholeExport) {
#ifndef TAVIRKON_EQ36_BIN
  GTEST_SKIP() << TAVIRKON_EQ36_SKIP << ": not built, not tested";
#else
  ScratchDirectory scratch;
  ours("");                                   // the classic layout, 0.01-300 C
  ours("--P 2000 --T 0:1000:25 --water iapws95");  // 41 points, ranges of 5, beyond any LLNL database
#endif
}

// The same problems on our database and on LLNL's. Where they differ the
// species' data differ: the quartz solubility is the same to the digit, the
// pH of the 300 C NaCl solution moves with the log K of HCl(aq), NaOH(aq)
// and H2O.
TEST(Eq36, Eq3nrSolvesLikeOnLlnlsDatabases) {
#ifndef TAVIRKON_EQ36_BIN
  GTEST_SKIP() << TAVIRKON_EQ36_SKIP << ": not built, not tested";
#else
  ScratchDirectory scratch;
  struct Problem {
    const char* name;
    double T;
    std::vector<std::string> basis;
    const char* species;  // whose molality is compared
    double log_m_tolerance, pH_tolerance;
  };
  const std::vector<Problem> saturation_curve = {
      {"quartz250", 250, {basis_line("H+", 7, "pH"), basis_line("SiO2(aq)", 0, "Hetero. equil."), phase_line("Quartz")},
       "SiO2(aq)", 0.002, 0.01},
      {"calcite100", 100,
       {basis_line("H+", 7, "pH"), basis_line("Ca++", 0, "Hetero. equil."), phase_line("Calcite"),
        basis_line("HCO3-", -1.0, "Hetero. equil."), phase_line("CO2(g)")},
       "Ca++", 0.02, 0.01},
      {"nacl300", 300,
       {basis_line("H+", 7, "pH"), basis_line("Na+", 1.0, "Molality"), basis_line("Cl-", 1.0, "Molality")},
       "NaCl(aq)", 0.005, 0.08},
  };
  const std::string mine = ours(""), theirs = llnl("data0.com");
  for (const Problem& p : saturation_curve) {
    const Solution a = eq3nr(mine, p.name, eq3nr_input(p.T, p.basis));
    const Solution b = eq3nr(theirs, p.name, eq3nr_input(p.T, p.basis));
    EXPECT_NEAR(a.log_molality(p.species), b.log_molality(p.species), p.log_m_tolerance) << p.name;
    EXPECT_NEAR(a.pH, b.pH, p.pH_tolerance) << p.name;
  }
  // Quartz on the 1 kbar isobar at 400 C, against LLNL's 1 kbar database.
  const std::string mine_1kb = ours("--P 1000 --T 0:600:25"), theirs_1kb = llnl("data0.1kb");
  const std::vector<std::string> quartz = {basis_line("H+", 7, "pH"), basis_line("SiO2(aq)", 0, "Hetero. equil."),
                                           phase_line("Quartz")};
  const Solution a = eq3nr(mine_1kb, "quartz400", eq3nr_input(400, quartz));
  const Solution b = eq3nr(theirs_1kb, "quartz400", eq3nr_input(400, quartz));
  EXPECT_NEAR(a.log_molality("SiO2(aq)"), b.log_molality("SiO2(aq)"), 0.002);
  EXPECT_NEAR(a.pH, b.pH, 0.02);
  EXPECT_NEAR(a.log_molality("SiO2(aq)"), -1.559, 0.01);
#endif
}

}  // namespace
}  // namespace tavirkon::test
