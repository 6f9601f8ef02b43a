// The typed interface computes what the TAB file prints: every example is run
// from its files, and every table row is written again from the interface's
// values with the same row layouts; the two must be the same text. Also the
// same numbers on one thread and on four.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "api/compute.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "common/fixed_field.h"
#include "database/reaction_file.h"
#include "output/table_row.h"
#include "run/con_file.h"
#include "run/file_run.h"
#include "species/species_constants.h"
#include "support/scratch_directory.h"

namespace tavirkon::api {
namespace {

namespace fs = std::filesystem;

struct Example {
  const char* name;
  std::optional<BuiltInGrid> grid;
  const char* con;
  const char* rxn;
};

// The grid points of a run in the order of its table rows, with the values
// the H2O precomputation uses: the triple point for a saturation grid from 0,
// the liquid at 1 bar below the 1-bar boiling temperature, the EQ3/6 pairs on
// the saturation curve from 100 degC on.
std::vector<StatePoint> table_points(const RunOptions& o, const StateGrid& g, const RunFlags& flags) {
  std::vector<StatePoint> points;
  if (o.noninc > 0) {
    for (int k = 0; k < o.noninc; ++k) {
      StatePoint s;
      s.T = g.oddv1[static_cast<std::size_t>(k)];
      s.P = g.oddv2[static_cast<std::size_t>(k)];
      if (flags.eq36_grid && s.T >= 100.0) s.kind = StateKind::saturation_by_temperature;
      points.push_back(s);
    }
    return points;
  }
  const GridLabels& labels = grid_labels(o.iopt, o.iplot);
  for (int m = 1; m <= g.isopleth_count; ++m) {
    for (int j = 1; j <= g.increment_count; ++j) {
      StatePoint s;
      if (o.isat == 1) {
        s.T = (m == 1 && g.isomin == 0.0) ? triple_point_celsius : isopleth_value(g, m);
        s.kind = StateKind::saturation_by_temperature;
        if (g.isomin <= one_bar_boiling_temperature && s.T <= one_bar_boiling_temperature) {
          s.kind = StateKind::temperature_pressure;
          s.P = 1.0;
        }
      } else {
        std::array<double, 3> state{};
        state[static_cast<std::size_t>(labels.isopleth_state - 1)] = isopleth_value(g, m);
        state[static_cast<std::size_t>(labels.increment_state - 1)] = increment_value(g, j);
        s.T = state[0];
        s.P = state[1];
        s.rho = state[2];
        if (o.iopt == 1) s.kind = StateKind::temperature_density;
      }
      points.push_back(s);
    }
  }
  return points;
}

// The terms of reaction i of a reaction file, in the reader's kind order.
Reaction reaction_of(const Database& db, const ReactionRecord& r) {
  std::vector<Term> terms;
  const auto name = [&](int record) {
    std::string n(field_columns(db.file().file.record(record), name_first_column, name_first_column + 19));
    while (!n.empty() && n.back() == ' ') n.pop_back();
    return n;
  };
  for (int j = 0; j < r.nm; ++j) terms.push_back({name(r.recm[static_cast<std::size_t>(j)]), r.coefm[static_cast<std::size_t>(j)]});
  for (int j = 0; j < r.na; ++j) terms.push_back({name(r.reca[static_cast<std::size_t>(j)]), r.coefa[static_cast<std::size_t>(j)]});
  for (int j = 0; j < r.ng; ++j) terms.push_back({name(r.recg[static_cast<std::size_t>(j)]), r.coefg[static_cast<std::size_t>(j)]});
  if (r.nw != 0) terms.push_back({"H2O", r.coefw});
  return Reaction(db, terms, BalanceCheck::skip);
}

// The row the table writer gives for one point of the interface.
std::string row_of(const ReactionPoint& p, const TableColumns& columns) {
  const StateVector state{p.state.T, p.state.P, std::isnan(p.state.rho) ? 0.0 : p.state.rho};
  ReactionProperties r;
  r.logK = p.logK;
  r.dG = p.dG;
  r.dH = p.dH;
  r.dS = p.dS;
  r.dV = p.dV;
  r.dCp = p.dCp;
  std::string text;
  switch (p.rejection) {
    case Rejection::two_phase_point: text = dome_row(state, columns); break;
    case Rejection::aqueous_out_of_range: text = aqueous_range_row(state, columns); break;
    case Rejection::none:
      if (p.flags.dG_only) text = dG_only_row(state, columns, r);
      else if (p.flags.near_transition) text = transition_proximity_row(state, columns, r);
      else text = full_row(state, columns, r);
      break;
    default: text = eos_range_row(state, columns); break;  // each limit of the H2O equations
  }
  return text.substr(0, text.find('\n'));
}

// The table rows of one reaction in a TAB file: the lines after the heading
// of the elevated-temperature table, without cautions, transition rows and
// empty lines.
std::vector<std::string> tab_rows(const std::string& tab, int reaction) {
  std::istringstream in(tab);
  std::string line;
  int seen = 0;
  bool inside = false;
  std::vector<std::string> rows;
  while (std::getline(in, line)) {
    if (line.find("AT ELEVATED TEMPERATURES AND PRESSURES") != std::string::npos) {
      inside = ++seen == reaction;
      for (int k = 0; k < 6 && inside; ++k) std::getline(in, line);  // heading lines
      continue;
    }
    if (!inside || line.empty()) continue;
    if (line.find("REACTION ") != std::string::npos && line.find("****") != std::string::npos) break;
    if (line.find("CAUTION") != std::string::npos || line.find("PHASE TRANSITION") != std::string::npos) continue;
    if (line.size() < 36 || line.find_first_not_of(" 0123456789.-") < 12) continue;
    rows.push_back(line);
  }
  return rows;
}

class InterfaceAgainstTab : public ::testing::TestWithParam<Example> {};

TEST_P(InterfaceAgainstTab, EveryRowIsWhatTheInterfaceComputes) {
  const Example& e = GetParam();
  test::ScratchDirectory dir;
  for (const auto& entry : fs::directory_iterator(fs::path(TAVIRKON_SOURCE_DIR) / "examples"))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), entry.path().filename());
  FileRunRequest request;
  request.grid = e.grid;
  request.con_file = e.con;
  request.rxn_file = e.rxn;
  request.tab_file = "run.tab";
  std::ostringstream messages;
  ASSERT_EQ(run_from_files(request, messages), 0) << messages.str();
  const std::string tab = test::read_file("run.tab");

  RunOptions options;
  StateGrid grid;
  RunFlags flags;
  if (e.grid) {
    apply_default_con(static_cast<int>(*e.grid), options, grid, flags);
  } else {
    std::ifstream con(e.con);
    std::ostringstream terminal;
    read_con_parameters(con, FileName20(e.con), options, grid, terminal);
  }
  const Database db;
  Reactions reactions;
  {
    std::ifstream rxn(e.rxn);
    std::ostringstream terminal;
    read_reaction_file(rxn, FileName20(e.rxn), db.file(), FileName20("kovadata.dat"), reactions, terminal);
  }
  const std::vector<StatePoint> points = table_points(options, grid, flags);
  const TableColumns columns = table_columns(options.iopt, options.iplot);
  for (int i = 1; i <= reactions.nreac; ++i) {
    const Reaction reaction = reaction_of(db, reactions.reaction[static_cast<std::size_t>(i - 1)]);
    const std::vector<ReactionPoint> computed = compute_reaction(reaction, points);
    const std::vector<std::string> rows = tab_rows(tab, i);
    ASSERT_EQ(rows.size(), computed.size()) << "reaction " << i;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      ReactionPoint p = computed[k];
      // The EQ3/6 table shows each pair's own pressure, also where H2O comes
      // from the saturation curve.
      if (flags.eq36_grid) p.state.P = grid.oddv2[k];
      EXPECT_EQ(row_of(p, columns), rows[k]) << "row " << k;
    }
  }
}

const Example examples[] = {
    {"Gypsum", BuiltInGrid::one_phase, "", "gypsum.rxn"},
    {"WaterOnTheSaturationCurve", BuiltInGrid::saturation, "", "water.rxn"},
    {"CalciteOnTheEq36Grid", BuiltInGrid::eq36, "", "calcite.rxn"},
    {"QuartzOnIsochores", std::nullopt, "isochores.con", "quartz.rxn"},
    {"GoldInAnOreFluid", std::nullopt, "ore_fluid.con", "gold.rxn"},
    {"AceticAcid", BuiltInGrid::saturation, "", "acetic.rxn"},
    {"IronWithTransitions", BuiltInGrid::one_phase, "", "iron.rxn"},
    {"Steam", BuiltInGrid::one_phase, "", "steam.rxn"},
};
INSTANTIATE_TEST_SUITE_P(Examples, InterfaceAgainstTab, ::testing::ValuesIn(examples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComputeThreads, OneAndFourThreadsGiveTheSameNumbersInTheSameOrder) {
  const Database db;
  const Reaction r = Reaction::parse(db, "CALCITE + H+ = Ca+2 + HCO3-");
  const auto points = temperature_pressure_grid(range_values(0, 994, 7), range_values(500, 5000, 150));
  ComputeOptions one, four;
  one.threads = 1;
  four.threads = 4;
  const auto a = compute_reaction(r, points, one);
  const auto b = compute_reaction(r, points, four);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    EXPECT_EQ(std::memcmp(&a[k].logK, &b[k].logK, sizeof(double)), 0) << k;
    EXPECT_EQ(std::memcmp(&a[k].dCp, &b[k].dCp, sizeof(double)), 0) << k;
    EXPECT_EQ(a[k].rejection, b[k].rejection) << k;
  }
}

TEST(ComputeRejections, NoNumbersWhereTheEquationsDoNotApply) {
  const Database db;
  const Reaction r = Reaction::parse(db, "CALCITE + H+ = Ca+2 + HCO3-");
  // Steam at 100 degC and 1 bar lies beyond the aqueous equations, 3000 degC
  // beyond those of H2O; at 400 degC and 800 bar only log K and dG apply.
  std::vector<StatePoint> points = temperature_pressure_grid({100, 3000}, {1});
  points.push_back(temperature_pressure_grid({400}, {800}).front());
  const auto out = compute_reaction(r, points);
  EXPECT_EQ(out[0].rejection, Rejection::aqueous_out_of_range);
  EXPECT_TRUE(std::isnan(out[0].dG));
  EXPECT_EQ(out[1].rejection, Rejection::hgk_temperature);
  EXPECT_TRUE(std::isnan(out[1].logK));
  EXPECT_TRUE(std::isnan(out[1].state.rho));
  EXPECT_EQ(out[2].rejection, Rejection::none);
  EXPECT_TRUE(out[2].flags.dG_only);
  EXPECT_FALSE(std::isnan(out[2].logK));
  EXPECT_FALSE(std::isnan(out[2].dG));
  EXPECT_TRUE(std::isnan(out[2].dH));
  EXPECT_TRUE(std::isnan(out[2].dCp));
}

}  // namespace
}  // namespace tavirkon::api
