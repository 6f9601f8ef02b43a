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

#include "api/api_error.h"
#include "api/compute.h"
#include "api/logk_search.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "chemistry/reaction_file.h"
#include "common/field_format.h"
#include "common/fixed_field.h"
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
    case Rejection::aqueous_out_of_range:
    case Rejection::aqueous_ion_density:
    case Rejection::aqueous_ion_near_critical:
    case Rejection::aqueous_neutral_density: text = aqueous_range_row(state, columns); break;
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
    read_con_parameters(con, FileName20(e.con), options, grid);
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

// A point computed alone is the point of a list, bit for bit, with the H2O
// model of the options (rejections included).
TEST(ComputeThreads, APointAloneIsThePointInAList) {
  const Database db;
  const Reaction r = Reaction::parse(db, "CALCITE + H+ = Ca+2 + HCO3-");
  const auto points = temperature_pressure_grid({25, 380, 500, 3000}, {1, 300, 2000});
  const ComputeOptions iapws{{WaterEquation::iapws95, DielectricEquation::iapws97}, 0, {}};
  for (const ComputeOptions& o : {ComputeOptions{}, iapws}) {
    const auto list = compute_reaction(r, points, o);
    for (std::size_t k = 0; k < points.size(); ++k) {
      const ReactionPoint alone = compute_reaction(r, points[k], o);
      EXPECT_EQ(alone.rejection, list[k].rejection) << k;
      EXPECT_EQ(std::memcmp(&alone.logK, &list[k].logK, sizeof(double)), 0) << k;
      EXPECT_EQ(std::memcmp(&alone.dCp, &list[k].dCp, sizeof(double)), 0) << k;
      EXPECT_EQ(std::memcmp(&alone.state.rho, &list[k].state.rho, sizeof(double)), 0) << k;
    }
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
  EXPECT_EQ(out[0].rejection, Rejection::aqueous_ion_density);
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

// The univariant search of the interface against the dialogue's on the same
// question: every row found is the TAB file's row, written with its layout,
// and every isopleth the dialogue does not find has its "not found" line.
struct SearchExample {
  const char* name;
  const char* con;  // the CON file's text (null: examples/univariant.con)
  const char* rxn;
};

class SearchAgainstTab : public ::testing::TestWithParam<SearchExample> {};

TEST_P(SearchAgainstTab, EveryIsoplethIsWhatTheDialogueFinds) {
  const SearchExample& e = GetParam();
  test::ScratchDirectory dir;
  fs::copy_file(fs::path(TAVIRKON_SOURCE_DIR) / "examples" / e.rxn, e.rxn);
  test::write_file("search.con",
                   e.con ? std::string(e.con) : test::read_file(fs::path(TAVIRKON_SOURCE_DIR) / "examples" / "univariant.con"));
  FileRunRequest request;
  request.con_file = "search.con";
  request.rxn_file = e.rxn;
  request.tab_file = "run.tab";
  std::ostringstream messages;
  ASSERT_EQ(run_from_files(request, messages), 0) << messages.str();
  const std::string tab = test::read_file("run.tab");

  RunOptions options;
  StateGrid grid;
  {
    std::ifstream con("search.con");
    std::ostringstream terminal;
    read_con_parameters(con, FileName20("search.con"), options, grid);
  }
  ASSERT_EQ(options.univar, 1);
  const Database db;
  Reactions reactions;
  {
    std::ifstream rxn(e.rxn);
    std::ostringstream terminal;
    read_reaction_file(rxn, FileName20(e.rxn), db.file(), FileName20("kovadata.dat"), reactions, terminal);
  }
  LogKSearch search;
  search.logK = grid.Kfind;
  search.searched = options.iplot == 1 ? SearchedVariable::temperature : SearchedVariable::pressure;
  search.min = grid.v2min;
  search.max = grid.v2max;
  for (int m = 1; m <= grid.isopleth_count; ++m) search.isopleths.push_back(isopleth_value(grid, m));
  const TableColumns columns = table_columns(options.iopt, options.iplot);
  const char held = options.iplot == 1 ? 'P' : 'T';
  for (int i = 1; i <= reactions.nreac; ++i) {
    const Reaction reaction = reaction_of(db, reactions.reaction[static_cast<std::size_t>(i - 1)]);
    const std::vector<LogKFound> found = find_logK(reaction, search);
    const std::vector<std::string> rows = tab_rows(tab, i);
    std::size_t row = 0, missing = 0;
    for (const LogKFound& f : found) {
      if (f.found()) {
        ASSERT_LT(row, rows.size());
        EXPECT_EQ(row_of(f.point, columns), rows[row++]) << "isopleth " << f.isopleth;
        continue;
      }
      EXPECT_EQ(f.failure, SearchFailure::not_reached);
      ++missing;
      const std::string line = Line().a(" not found at ").a(std::string(1, held)).a(" = ").e(f.isopleth, 12, 5).str();
      EXPECT_NE(tab.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(row, rows.size());
    EXPECT_GT(row, 0u);
    EXPECT_GT(missing, 0u);
    EXPECT_EQ(missing, static_cast<std::size_t>(test::count_of(tab, " not found at ")) / reactions.nreac);
  }
}

const char* const isotherms_con =
    " isotherms\n\n\n\n"
    "   0   2   2   1   0\n"
    " 150 300 50\n"
    " -2.2 100 5000\n";

const SearchExample search_examples[] = {
    {"QuartzOnIsobars", nullptr, "quartz.rxn"},
    {"QuartzOnIsotherms", isotherms_con, "quartz.rxn"},
};
INSTANTIATE_TEST_SUITE_P(Examples, SearchAgainstTab, ::testing::ValuesIn(search_examples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogKSearch, RefusesWhatCannotBeSearched) {
  const Database db;
  const Reaction r = Reaction::parse(db, "QUARTZ = SiO2,aq");
  struct Case {
    const char* why;
    LogKSearch search;
    const char* message;
  } cases[] = {
      {"no isopleths", {-2.9, SearchedVariable::temperature, {}, 100, 350}, "at least one isobar or isotherm"},
      {"bounds reversed", {-2.9, SearchedVariable::temperature, {500}, 350, 100}, "does not run from a lower"},
      {"equal bounds", {-2.9, SearchedVariable::pressure, {300}, 500, 500}, "does not run from a lower"},
      {"no number sought", {no_number, SearchedVariable::temperature, {500}, 100, 350}, "log K sought"},
      {"an infinite bound", {-2.9, SearchedVariable::temperature, {500}, 100, INFINITY}, "not a finite number"},
      {"an isobar at zero", {-2.9, SearchedVariable::temperature, {0}, 100, 350}, "an isobar 0 bar is not above zero"},
      {"an isotherm below 0 K", {-2.9, SearchedVariable::pressure, {-300}, 1, 350}, "at or below absolute zero"},
      {"a range below 0 K", {-2.9, SearchedVariable::temperature, {500}, -300, 350}, "below absolute zero"},
      {"a range below zero pressure", {-2.9, SearchedVariable::pressure, {300}, -1, 350}, "below zero pressure"},
  };
  for (const Case& c : cases) {
    try {
      find_logK(r, c.search);
      ADD_FAILURE() << c.why << ": not refused";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.why << ": " << e.what();
    }
  }
}

TEST(LogKSearch, ReasonsWhereNothingIsFoundAndNoH2OWhereNoneIsNeeded) {
  const Database db;
  // The bracket reaches beyond the 30 kbar limit of the H2O equations: the
  // state refused is given, and the other isotherm is still searched.
  LogKSearch s{-2.5, SearchedVariable::pressure, {300, 200}, 100, 50000};
  const auto beyond = find_logK(Reaction::parse(db, "QUARTZ = SiO2,aq"), s);
  ASSERT_EQ(beyond.size(), 2u);
  EXPECT_EQ(beyond[0].failure, SearchFailure::h2o_out_of_range);
  EXPECT_EQ(beyond[0].stopped_at.T, 300);
  EXPECT_GT(beyond[0].stopped_at.P, 30000);
  EXPECT_EQ(beyond[0].point.state.T, 300);
  EXPECT_TRUE(std::isnan(beyond[0].point.state.P) && std::isnan(beyond[0].point.logK));
  EXPECT_NE(beyond[1].failure, SearchFailure::none);
  // Quartz and coesite need no H2O: found with no density, and where log K
  // stays below the value (20 kbar) not reached, the isobar's P kept.
  const auto solid = find_logK(Reaction::parse(db, "QUARTZ = COESITE"),
                               {0.05, SearchedVariable::temperature, {30000, 20000}, 25, 1500});
  ASSERT_TRUE(solid[0].found()) << search_failure_text(solid[0].failure);
  EXPECT_LE(std::fabs(solid[0].point.logK - 0.05), 1.05e-6);
  EXPECT_GT(solid[0].point.state.T, 425);
  EXPECT_LT(solid[0].point.state.T, 825);
  EXPECT_TRUE(std::isnan(solid[0].point.state.rho));
  EXPECT_EQ(solid[1].failure, SearchFailure::not_reached);
  EXPECT_TRUE(std::isnan(solid[1].point.state.T));
  EXPECT_EQ(solid[1].point.state.P, 20000);
}

// Each refusal names the limit and the equations that set it; a state no
// equation holds is refused for any reaction, minerals alone included; and a
// state beyond the dielectric equation is refused only where ε is needed.
TEST(ComputeRejections, EachRefusalNamesItsLimitAndModel) {
  const Database db;
  const WaterModel hgk{};
  const WaterModel iapws{WaterEquation::iapws95, DielectricEquation::iapws97};
  const auto tp = [](double T, double P) { return temperature_pressure_grid({T}, {P}).front(); };
  struct Case {
    const char* equation;
    StatePoint state;
    WaterModel model;
    Rejection rejection;
    const char* text;  // a piece of the reason
  } cases[] = {
      {"QUARTZ = COESITE", tp(-273.15, 1), hgk, Rejection::below_absolute_zero, "absolute zero"},
      {"QUARTZ = COESITE", tp(-500, 1000), hgk, Rejection::below_absolute_zero, "absolute zero"},
      {"QUARTZ = COESITE", tp(25, -1000), hgk, Rejection::nonpositive_pressure, "negative pressure"},
      {"QUARTZ = COESITE", tp(25, 0), hgk, Rejection::nonpositive_pressure, "negative pressure"},
      {"QUARTZ = COESITE", temperature_density_grid({25}, {-1}).front(), hgk, Rejection::nonpositive_density,
       "negative density"},
      {"QUARTZ = SiO2,aq", tp(0, 1), hgk, Rejection::hgk_ice, "ice side of the melting or sublimation curve (limit of the HGK"},
      {"QUARTZ = SiO2,aq", tp(0, 1), iapws, Rejection::iapws95_temperature, "273.16 to 1273 K (temperature range of IAPWS-95)"},
      {"QUARTZ = SiO2,aq", tp(3000, 1), hgk, Rejection::hgk_temperature, "-20 to 2250 degC (temperature range of the HGK"},
      {"QUARTZ = SiO2,aq", tp(25, 1e300), hgk, Rejection::hgk_pressure, "0.001 to 30000 bar (pressure range of the HGK"},
      {"QUARTZ = SiO2,aq", tp(400, 10001), iapws, Rejection::iapws95_pressure, "1000 MPa (pressure limit of IAPWS-95)"},
      {"QUARTZ = SiO2,aq", tp(100, 1.01322), hgk, Rejection::two_phase_point, "on the liquid-vapour saturation curve"},
      {"QUARTZ = SiO2,aq", saturation_by_temperature({380}).front(), hgk, Rejection::hgk_saturation,
       "saturation curve of the HGK"},
      {"QUARTZ = SiO2,aq", tp(950, 1000), iapws, Rejection::iapws97_dielectric, "IAPWS R8-97 dielectric"},
      {"GYPSUM = ANHYDRITE + 2 H2O", tp(950, 1000), iapws, Rejection::none, ""},
      {"QUARTZ = SiO2,aq", tp(600, 6000), hgk, Rejection::aqueous_out_of_range, "5000 bar (range of the HKF"},
      {"QUARTZ = SiO2,aq", tp(500, 100), hgk, Rejection::aqueous_neutral_density, "0.05 g/cm3 (density limit of the HKF"},
      {"CALCITE + H+ = Ca+2 + HCO3-", tp(500, 300), hgk, Rejection::aqueous_ion_density, "0.35 g/cm3 (density limit"},
      {"CALCITE + H+ = Ca+2 + HCO3-", tp(380, 300), hgk, Rejection::aqueous_ion_near_critical, "near-critical limit"},
      {"QUARTZ = COESITE", tp(-200, 1), hgk, Rejection::none, ""},
  };
  for (const Case& c : cases) {
    const Reaction r = Reaction::parse(db, c.equation);
    const ComputeOptions o{c.model, 1, {}};
    const ReactionPoint p = compute_reaction(r, std::span(&c.state, 1), o).front();
    const std::string what = std::string(c.equation) + " at " + std::to_string(c.state.T);
    EXPECT_EQ(p.rejection, c.rejection) << what << ": " << rejection_text(p.rejection);
    EXPECT_NE(std::string(rejection_text(p.rejection)).find(c.text), std::string::npos) << what;
    EXPECT_EQ(std::isnan(p.logK), c.rejection != Rejection::none) << what;
    EXPECT_EQ(std::isnan(p.dCp), c.rejection != Rejection::none) << what;
  }
  // Minerals below 0 degC, beyond the start of their heat-capacity fits, are
  // flagged as beyond their upper limit is; a given T comes back bit for bit.
  const StatePoint cold = tp(0.1 + 0.2 - 200, 1);
  const ReactionPoint q = compute_reaction(Reaction::parse(db, "QUARTZ = COESITE"), std::span(&cold, 1)).front();
  EXPECT_TRUE(q.flags.beyond_T_limit);
  EXPECT_FALSE(q.flags.beyond_P_limit);
  EXPECT_EQ(std::memcmp(&q.state.T, &cold.T, sizeof(double)), 0);
  const StatePoint warm = tp(0.1 + 0.2 + 25, 1);
  const ReactionPoint w = compute_reaction(Reaction::parse(db, "QUARTZ = SiO2,aq"), std::span(&warm, 1)).front();
  EXPECT_FALSE(w.flags.beyond_T_limit);
  EXPECT_EQ(std::memcmp(&w.state.T, &warm.T, sizeof(double)), 0);
  // The reasons are listed in the order of their values (the Python and the
  // page's codes index that list), each with its text.
  for (std::size_t k = 0; k < rejections.size(); ++k) {
    EXPECT_EQ(static_cast<std::size_t>(rejections[k]), k);
    EXPECT_EQ(rejection_text(rejections[k]).empty(), k == 0) << k;
  }
}

// H2O beyond the dielectric equation keeps the equation of state's numbers;
// only ε and the Born functions have none, and the reason names R8-97. A
// density so small that the equations overflow gives no numbers at all.
TEST(ComputeRejections, WaterIsBlankOnlyWhereItsOwnModelStops) {
  const ComputeOptions iapws{{WaterEquation::iapws95, DielectricEquation::iapws97}, 1, {}};
  const WaterPoint p = compute_water(temperature_pressure_grid({950}, {1000}), iapws).front();
  EXPECT_EQ(p.rejection, Rejection::iapws97_dielectric);
  EXPECT_GT(p.state.rho, 0.0);
  for (const WaterProperty& w : water_properties_reported) {
    const bool dielectric = w.name == "epsilon" || w.name == "Z" || w.name == "Y" || w.name == "Q" || w.name == "X";
    EXPECT_EQ(std::isnan(p.props[static_cast<std::size_t>(w.slot)]), dielectric) << w.name;
  }
  const WaterPoint tiny = compute_water(temperature_density_grid({25}, {1e-300})).front();
  EXPECT_EQ(tiny.rejection, Rejection::not_finite);
  for (const WaterProperty& w : water_properties_reported)
    EXPECT_TRUE(std::isnan(tiny.props[static_cast<std::size_t>(w.slot)])) << w.name;
}

}  // namespace
}  // namespace tavirkon::api
