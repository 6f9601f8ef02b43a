// The real client as the test: PHREEQC reads the whole exported database
// without an error or a warning, and gives back TAVIRKON's log K of a
// spread of species at 25, 100, 200 and 300 C within the misfit of the fit
// written for each.
//
// PHREEQC takes the pressure of a solution above 100 C as the saturation
// pressure and corrects log K for the volume of reaction, which without
// molar volumes in the file is that of the H2O in the reaction alone. The
// export's log K are on the saturation curve already, so that term is
// PHREEQC's own addition: it is measured on H2O = OH- + H+ (PHREEQC's log K
// less the fit) and taken off every reaction in proportion to its H2O.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "api/api_error.h"
#include "api/basis.h"
#include "api/logk_fit.h"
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

// A simple ion, complexes, redox species through e-, a silicate, carbonates,
// gases.
constexpr Probe probes[] = {
    {"CO3-2", "CO3-2", false},    {"OH-", "OH-", false},         {"CaCl+", "CaCl+", false},
    {"FeCl+2", "FeCl+2", false},  {"Fe+3", "Fe+3", false},       {"HS-", "HS-", false},
    {"O2,aq", "O2", false},       {"HSiO3-", "HSiO3-", false},   {"QUARTZ", "QUARTZ", true},
    {"CALCITE", "CALCITE", true}, {"DOLOMITE", "DOLOMITE", true}, {"CO2,g", "CO2(g)", true},
    {"O2,g", "O2(g)", true},      {"PYRITE", "PYRITE", true},
};
constexpr double temperatures[] = {25, 100, 200, 300};

std::string phreeqc_input() {
  std::ostringstream in;
  int n = 0;
  for (double t : temperatures)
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

  const std::vector<std::string> rows = lines_of(read_file("logk.sel"));
  ASSERT_EQ(rows.size(), std::size(temperatures) + 1);
  // TAVIRKON's own log K of each formation reaction, computed anew from its
  // equation, and the fit's misfit as the export reports it.
  const api::Database db;
  const api::Basis basis = api::Basis::bundled(db);
  api::ExportRequest request;
  request.points = api::speciation_points();
  for (const Probe& p : probes) request.species.push_back(p.name);
  const api::SpeciationExport data = api::export_reactions(basis, request);
  const std::vector<api::StatePoint> points =
      api::saturation_or_one_atmosphere({std::begin(temperatures), std::end(temperatures)});
  const auto exported_of = [&](std::string_view name) -> const api::ExportedReaction& {
    for (const api::ExportedReaction& r : data.reactions)
      if (r.species == name) return r;
    throw api::Error(std::string(name) + " not exported");
  };
  std::vector<std::vector<double>> phreeqc(std::size(temperatures));
  for (std::size_t i = 0; i < std::size(temperatures); ++i) {
    std::istringstream cells(rows[i + 1]);
    for (double v; cells >> v;) phreeqc[i].push_back(v);
    ASSERT_EQ(phreeqc[i].size(), std::size(probes)) << rows[i + 1];
  }
  // PHREEQC's volume term per mole of H2O consumed, from OH- (probe 1).
  std::vector<double> per_h2o(std::size(temperatures));
  for (std::size_t i = 0; i < std::size(temperatures); ++i)
    per_h2o[i] = phreeqc[i][1] - api::evaluate(exported_of("OH-").fit, temperatures[i] + api::kelvin_offset);
  EXPECT_LT(std::abs(per_h2o[0]), 1e-3);  // at 25 C the solution is at 1 atm
  EXPECT_GT(per_h2o[3], 0.005);           // at 300 C, 86 bar

  for (std::size_t k = 0; k < std::size(probes); ++k) {
    double h2o = 0;  // the coefficient of H2O in the formation reaction
    for (const api::BasisTerm& t : basis.formation(probes[k].name).basis)
      if (t.name == "H2O") h2o = t.coefficient.value();
    const api::Reaction reaction = api::Reaction::parse(db, basis.formation(probes[k].name).equation());
    const std::vector<api::ReactionPoint> own = api::compute_reaction(reaction, points);
    const double misfit = exported_of(probes[k].name).fit.max_misfit;
    for (std::size_t i = 0; i < std::size(temperatures); ++i) {
      const double sign = probes[k].phase ? -1 : 1;  // PHREEQC's phases dissolve, TAVIRKON's form
      const double back = sign * phreeqc[i][k] + h2o * per_h2o[i];
      EXPECT_LE(std::abs(back - own[i].logK), misfit + 1e-9)
          << probes[k].name << " at " << temperatures[i] << " C: PHREEQC " << phreeqc[i][k] << " (" << back
          << " without its volume term), TAVIRKON " << own[i].logK;
    }
  }
#endif
}

}  // namespace
}  // namespace tavirkon::test
