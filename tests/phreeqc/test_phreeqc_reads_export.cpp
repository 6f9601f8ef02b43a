// The real client as the test: PHREEQC reads the whole exported database
// without an error or a warning, and gives back TAVIRKON's log K of a
// spread of species at every 5 C from 0.01 to 300 C along the saturation
// curve, within 0.005, with every term of its own (its pressure correction
// for the volume of the reaction's H2O above 100 C included) in place; at
// 25 C it gives the log_k written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "api/api_error.h"
#include "api/basis.h"
#include "api/units.h"
#include "api/compute.h"
#include "api/speciation_export.h"
#include "e2e/e2e_support.h"

namespace tavirkon::test {
namespace {

struct Probe {
  const char* name;      // as the database holds it
  const char* phreeqc;   // as the exported file names it
  bool phase;
};

// A simple ion, complexes, redox species through e-, species formed with
// up to four H2O, a silicate, an oxide, carbonates, a sulfate, gases.
constexpr Probe probes[] = {
    {"CO3-2", "CO3-2", false},    {"OH-", "OH-", false},           {"CaCl+", "CaCl+", false},
    {"FeCl+2", "FeCl+2", false},  {"Fe+3", "Fe+3", false},         {"HS-", "HS-", false},
    {"O2,aq", "O2", false},       {"HSiO3-", "HSiO3-", false},     {"Al(OH)4-", "Al(OH)4-", false},
    {"QUARTZ", "QUARTZ", true},   {"CALCITE", "CALCITE", true},    {"DOLOMITE", "DOLOMITE", true},
    {"HEMATITE", "HEMATITE", true}, {"ANHYDRITE", "ANHYDRITE", true}, {"CO2,g", "CO2(g)", true},
    {"O2,g", "O2(g)", true},      {"PYRITE", "PYRITE", true},
};
constexpr double tolerance = 0.005;

// 0.01 C, then every 5 C to 300 C.
std::vector<double> temperatures() {
  std::vector<double> T{0.01};
  for (int t = 5; t <= 300; t += 5) T.push_back(t);
  return T;
}

std::string phreeqc_input() {
  std::ostringstream in;
  int n = 0;
  for (double t : temperatures())
    in << "SOLUTION " << ++n << "\n  temp " << t << "\n  pH 7\n  Ca 1\n  C 1\n  Cl 2\n";
  in << "SELECTED_OUTPUT\n  -file logk.sel\n  -reset false\n  -high_precision true\nUSER_PUNCH\n  -headings";
  for (const Probe& p : probes) in << ' ' << p.phreeqc;
  in << "\n  10 PUNCH";
  for (std::size_t k = 0; k < std::size(probes); ++k)
    in << (k ? ", " : " ") << (probes[k].phase ? "LK_PHASE(\"" : "LK_SPECIES(\"") << probes[k].phreeqc << "\")";
  in << "\nEND\n";
  return in.str();
}

TEST(Phreeqc, ReadsTheExportedDatabaseAndComputesTavirkonsLogKBack) {
#ifndef TAVIRKON_PHREEQC_EXE
  GTEST_SKIP() << "PHREEQC's source is not beside the source tree (../shared/phreeqc): not built, not tested";
#else
  ScratchDirectory scratch;
  const CommandRun exported = tavirkon("export phreeqc -o tavirkon.dat");
  ASSERT_EQ(exported.status, 0) << exported.err;
  write_file("logk.pqi", phreeqc_input());
  const std::string command =
      "'" TAVIRKON_PHREEQC_EXE "' logk.pqi logk.out tavirkon.dat > phreeqc_terminal.txt 2>&1";
  const int raw = std::system(command.c_str());
  const std::string out = read_file("logk.out"), terminal = read_file("phreeqc_terminal.txt");
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << out << terminal;
  for (const std::string* text : {&out, &terminal}) {
    EXPECT_EQ(text->find("ERROR"), std::string::npos) << *text;
    EXPECT_EQ(text->find("WARNING"), std::string::npos) << *text;
  }

  const std::vector<double> T = temperatures();
  const std::vector<std::string> rows = lines_of(read_file("logk.sel"));
  ASSERT_EQ(rows.size(), T.size() + 1);
  std::vector<std::vector<double>> phreeqc(T.size());
  for (std::size_t i = 0; i < T.size(); ++i) {
    std::istringstream cells(rows[i + 1]);
    for (double v; cells >> v;) phreeqc[i].push_back(v);
    ASSERT_EQ(phreeqc[i].size(), std::size(probes)) << rows[i + 1];
  }
  // TAVIRKON's own log K of each formation reaction, computed anew from its
  // equation, and the 25 C value the export writes as log_k.
  const api::Database db;
  const api::Basis basis = api::Basis::bundled(db);
  api::ExportRequest request;
  request.points = api::speciation_points();
  for (const Probe& p : probes) request.species.push_back(p.name);
  const api::SpeciationExport data = api::export_reactions(basis, request);
  const std::vector<api::StatePoint> points = api::saturation_or_one_atmosphere(T);
  for (std::size_t k = 0; k < std::size(probes); ++k) {
    const api::Reaction reaction = api::Reaction::parse(db, basis.formation(probes[k].name).equation());
    const std::vector<api::ReactionPoint> own = api::compute_reaction(reaction, points);
    const double sign = probes[k].phase ? -1 : 1;  // PHREEQC's phases dissolve, TAVIRKON's form
    double worst = 0;
    for (std::size_t i = 0; i < T.size(); ++i) {
      const double difference = sign * phreeqc[i][k] - own[i].logK;
      worst = std::max(worst, std::abs(difference));
      EXPECT_LE(std::abs(difference), tolerance)
          << probes[k].name << " at " << T[i] << " C: PHREEQC " << phreeqc[i][k] << ", TAVIRKON " << own[i].logK;
      if (T[i] == 25) {
        const auto r = std::find_if(data.reactions.begin(), data.reactions.end(),
                                    [&](const api::ExportedReaction& x) { return x.species == probes[k].name; });
        ASSERT_NE(r, data.reactions.end());
        EXPECT_NEAR(sign * phreeqc[i][k], r->logK25, 1e-9) << probes[k].name << ": the fit through log_k at 25 C";
      }
    }
    std::printf("%-10s largest |PHREEQC - TAVIRKON| over 0.01-300 C: %.5f\n", probes[k].name, worst);
  }
#endif
}

}  // namespace
}  // namespace tavirkon::test
