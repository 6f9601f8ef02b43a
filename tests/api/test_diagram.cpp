// Diagrams through the interface: boundaries that follow from the reactions'
// log K (Fe+2/Fe+3 at E°, the limits of H2O, mineral boundaries on activity
// ratio axes), fields that tile the plot and agree with the maximum-affinity
// rule point by point, a T axis against the log K search, the refusals and
// the writers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "api/api_error.h"
#include "api/basis.h"
#include "api/compute.h"
#include "api/diagram.h"
#include "api/logk_search.h"
#include "api/reaction.h"
#include "database/database_builder.h"
#include "support/bundled_basis.h"
#include "support/scratch_directory.h"

namespace tavirkon::api {
namespace {

using test::bundled_database;
using test::default_basis;

// RT ln 10 / F in V at T (degC): Eh per unit of pe.
double volts_per_pe(double T) { return 8.314462618 * (T + 273.15) * std::log(10.0) / 96485.33212; }

double logK_of(const std::string& equation, const StatePoint& p) {
  const ReactionPoint r = compute_reaction(Reaction::parse(bundled_database(), equation), p);
  EXPECT_EQ(r.rejection, Rejection::none) << equation;
  return r.logK;
}

StatePoint at(double T, double P, bool psat) {
  return psat ? StatePoint{StateKind::saturation_by_temperature, T} : StatePoint{StateKind::temperature_pressure, T, P};
}

DiagramRequest iron(double T, double P, bool psat) {
  DiagramRequest r;
  r.elements = {"Fe"};
  r.x = parse_axis("pH:0:14");
  r.y = parse_axis("Eh:-1:1.2");
  r.T = T;
  r.P = P;
  r.psat = psat;
  return r;
}

DiagramRequest silicates(double T, double P, bool psat) {
  DiagramRequest r;
  r.minerals = {"K-FELDSPAR", "MUSCOVITE", "KAOLINITE", "QUARTZ"};
  r.x = parse_axis("log a SiO2,aq:-6:-1");
  r.y = parse_axis("log a K+/H+:0:8");
  r.T = T;
  r.P = P;
  r.psat = psat;
  return r;
}

const DiagramBoundary* boundary(const Diagram& d, const std::string& a, const std::string& b) {
  for (const DiagramBoundary& x : d.boundaries)
    if ((x.left == a && x.right == b) || (x.left == b && x.right == a)) return &x;
  return nullptr;
}

const DiagramLimit* limit(const Diagram& d, DiagramLimit::Kind kind) {
  for (const DiagramLimit& l : d.limits)
    if (l.kind == kind) return &l;
  return nullptr;
}

// The value of y on a line at x.
double y_on(const AxisLine& l, double x) { return -(l.a * x + l.c) / l.b; }

TEST(Diagram, FerrousFerricBoundaryIsHorizontalAtTheStandardPotential) {
  const Diagram d = compute_diagram(default_basis(), iron(25, 1, false));
  ASSERT_EQ(d.kind, DiagramKind::exact);
  const DiagramBoundary* b = boundary(d, "Fe+2", "Fe+3");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->reaction, "Fe+2 = Fe+3 + e-");
  EXPECT_EQ(b->line.a, 0);
  const double E0 = volts_per_pe(25) * logK_of("Fe+3 + e- = Fe+2", at(25, 1, false));
  EXPECT_NEAR(E0, 0.77, 0.01);
  EXPECT_NEAR(y_on(b->line, 0), E0, 1e-12);
  for (const auto& [p, q] : b->segments) {
    EXPECT_NEAR(p.y, E0, 1e-12);
    EXPECT_NEAR(q.y, E0, 1e-12);
  }
  EXPECT_EQ(b->equation.substr(0, 10), "Eh = 0.769");
}

// The limits of H2O in Eh-pH: slope -RT ln 10/F, through the values log K
// of the oxidation to O2,g and of the reduction to H2,g give at pH 0.
class WaterLimits : public ::testing::TestWithParam<std::tuple<double, double, bool>> {};

TEST_P(WaterLimits, HaveTheNernstSlopeThroughTheLogKOfH2O) {
  const auto [T, P, psat] = GetParam();
  const Diagram d = compute_diagram(default_basis(), iron(T, P, psat));
  const DiagramLimit* o2 = limit(d, DiagramLimit::Kind::h2o_oxidation);
  const DiagramLimit* h2 = limit(d, DiagramLimit::Kind::h2o_reduction);
  ASSERT_TRUE(o2 && h2);
  const double k = volts_per_pe(T);
  for (const DiagramLimit* l : {o2, h2}) {
    EXPECT_NEAR(-l->line.a / l->line.b, -k, 1e-12);
    EXPECT_EQ(l->segments.size(), 1u);
  }
  const double logK_O2 = logK_of("2 H2O = O2,g + 4 H+ + 4 e-", at(T, P, psat));
  const double logK_H2 = logK_of("2 H+ + 2 e- = H2,g", at(T, P, psat));
  EXPECT_NEAR(y_on(o2->line, 0), -k * logK_O2 / 4, 1e-12);
  EXPECT_NEAR(y_on(h2->line, 0), k * logK_H2 / 2, 1e-12);
  EXPECT_NEAR(o2->logK, logK_O2, 1e-12);
  if (T == 25) {
    EXPECT_NEAR(y_on(o2->line, 0), 1.229, 0.002);
  }
  // Above the O2 line H2O is oxidised: the line is positive there.
  EXPECT_GT(o2->line.a * 7 + o2->line.b * 1.2 + o2->line.c, 0);
  EXPECT_GT(h2->line.a * 7 + h2->line.b * -1 + h2->line.c, 0);
}

INSTANTIATE_TEST_SUITE_P(States, WaterLimits,
                         ::testing::Values(std::tuple{25.0, 1.0, false}, std::tuple{250.0, 0.0, true},
                                           std::tuple{300.0, 500.0, false}));

// Silicate boundaries on log a(K+)/a(H+) against log a(SiO2,aq): each is
// the line its reaction's log K gives, at 25 degC and along the saturation
// curve at 250 degC.
class SilicateBoundaries : public ::testing::TestWithParam<std::tuple<double, double, bool>> {};

TEST_P(SilicateBoundaries, AreTheReactionsLogK) {
  const auto [T, P, psat] = GetParam();
  const Diagram d = compute_diagram(default_basis(), silicates(T, P, psat));
  EXPECT_EQ(d.elements, std::vector<std::string>{"Al"});
  struct Case {
    const char *left, *right;
    double silica, ratio;  // the reaction's coefficients of log a SiO2 and log a K+/H+ (products positive)
  } cases[] = {{"K-FELDSPAR", "MUSCOVITE", 6, 2}, {"MUSCOVITE", "KAOLINITE", 0, 2}, {"K-FELDSPAR", "KAOLINITE", 4, 2}};
  int found = 0;
  for (const Case& c : cases) {
    const DiagramBoundary* b = boundary(d, c.left, c.right);
    if (b == nullptr) continue;
    ++found;
    const double logK = logK_of(b->reaction, at(T, P, psat));
    EXPECT_NEAR(b->logK, logK, 1e-9) << b->reaction;
    // log K = nSi log a SiO2 + nK log a(K+)/a(H+) on the boundary.
    for (const auto& [p, q] : b->segments)
      for (const DiagramPoint& e : {p, q}) EXPECT_NEAR(c.silica * e.x + c.ratio * e.y, logK, 1e-9) << b->reaction;
  }
  EXPECT_GE(found, 2);
  // Quartz holds no Al: it is the saturation limit log a SiO2 = log K of quartz.
  const DiagramLimit* q = limit(d, DiagramLimit::Kind::saturation);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->species, "QUARTZ");
  EXPECT_NEAR(-q->line.c / q->line.a, logK_of("QUARTZ = SiO2,aq", at(T, P, psat)), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(States, SilicateBoundaries,
                         ::testing::Values(std::tuple{25.0, 1.0, false}, std::tuple{250.0, 0.0, true}));

bool inside(const std::vector<DiagramPoint>& poly, DiagramPoint p, double margin) {
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const DiagramPoint& a = poly[i];
    const DiagramPoint& b = poly[(i + 1) % poly.size()];
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross < margin * std::hypot(b.x - a.x, b.y - a.y)) return false;
  }
  return true;
}

// The candidate with the greatest affinity per atom at (pH, Eh), from the
// formation reactions the diagram reports and log K of the compute interface.
std::string max_affinity(const Diagram& d, const StatePoint& s, double pH, double Eh) {
  const double pe = Eh / volts_per_pe(d.state.T);
  std::string best;
  double best_a = 0;
  for (const DiagramCandidate& c : d.candidates) {
    // A primary species of the basis at the total activity, formed from itself: zero.
    double A = 0;
    if (c.formation != c.species + " = " + c.species) {
      const Reaction r = Reaction::parse(bundled_database(), c.formation);
      A = compute_reaction(r, s).logK;
      for (const Term& t : r.terms()) {
        if (t.name == c.species) A -= t.coefficient * (c.kind == SpeciesKind::aqueous ? std::log10(d.total_activity) : 0);
        else if (t.name == "H+") A -= t.coefficient * -pH;
        else if (t.name == "e-") A -= t.coefficient * -pe;
        else if (t.name == "Fe+2") A -= t.coefficient * std::log10(d.total_activity);
      }
    }
    A /= c.atoms;
    if (best.empty() || A > best_a) best = c.species, best_a = A;
  }
  return best;
}

// The fields tile the plot: convex, counter-clockwise, their areas summing to
// the plot's, and each point of a grid inside exactly one field, the one of
// greatest affinity there.
class Tiling : public ::testing::TestWithParam<std::tuple<double, double, bool>> {};

TEST_P(Tiling, FieldsCoverThePlotOnceEachWhereItsSpeciesWins) {
  const auto [T, P, psat] = GetParam();
  const Diagram d = compute_diagram(default_basis(), iron(T, P, psat));
  const double plot = 14 * 2.2;
  double sum = 0;
  for (const DiagramField& f : d.fields) {
    ASSERT_EQ(f.polygons.size(), 1u);
    sum += f.area;
    EXPECT_TRUE(inside(f.polygons[0], f.label, 0)) << f.species << " label";
  }
  EXPECT_NEAR(sum, plot, 1e-9 * plot);
  EXPECT_EQ(d.unclaimed_area, 0);
  EXPECT_GE(d.fields.size(), 5u);
  const StatePoint s = at(T, P, psat);
  int checked = 0;
  for (int i = 0; i < 29; ++i)
    for (int j = 0; j < 23; ++j) {
      const DiagramPoint p{0.2 + 13.6 * i / 28.0, -0.98 + 2.16 * j / 22.0};
      int in = 0, near = 0;
      std::string species;
      for (const DiagramField& f : d.fields) {
        if (inside(f.polygons[0], p, 1e-6)) ++in, species = f.species;
        if (inside(f.polygons[0], p, -1e-6)) ++near;
      }
      EXPECT_LE(in, 1) << p.x << " " << p.y;
      EXPECT_GE(near, 1) << p.x << " " << p.y;
      if (in == 1 && near == 1 && (i % 4 == 0 && j % 4 == 0)) {
        EXPECT_EQ(species, max_affinity(d, s, p.x, p.y)) << "pH " << p.x << ", Eh " << p.y;
        ++checked;
      }
    }
  EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(States, Tiling,
                         ::testing::Values(std::tuple{25.0, 1.0, false}, std::tuple{300.0, 0.0, true}));

// Two candidates with the same affinity everywhere (a copy of hematite under
// another name): the first takes the field, the copy none, and the fields
// still tile the plot without overlap.
TEST(Diagram, ACandidateTiedEverywhereLeavesNoSecondField) {
  test::ScratchDirectory scratch;
  std::ifstream in(std::string(TAVIRKON_SOURCE_DIR) + "/data/species.csv");
  std::ofstream out("twin.csv");
  for (std::string line; std::getline(in, line);) {
    out << line << '\n';
    if (line.starts_with("HEMATITE,")) out << "HEMATITE-TWIN" << line.substr(8) << '\n';
  }
  out.close();
  std::ostringstream messages;
  ASSERT_EQ(run_mkdb({"twin.csv", "twin.dat"}, messages, messages), 0) << messages.str();
  const Database db("twin.dat");
  const Basis basis = Basis::parse(db, "primary Fe+2\nsecondary Fe+3\n", "fe basis");
  const Diagram d = compute_diagram(basis, iron(25, 1, false));
  double sum = 0;
  bool hematite = false;
  for (const DiagramField& f : d.fields) {
    EXPECT_NE(f.species, "HEMATITE-TWIN");
    hematite = hematite || f.species == "HEMATITE";
    sum += f.area;
  }
  EXPECT_TRUE(hematite);
  EXPECT_NEAR(sum, 14 * 2.2, 1e-9);
  EXPECT_EQ(d.fields.size(), compute_diagram(default_basis(), iron(25, 1, false)).fields.size());
}

// A T-log a diagram: its K-feldspar-muscovite boundary is where the log K
// search finds the reaction's log K at each log a(K+)/a(H+).
TEST(Diagram, TemperatureAxisBoundaryAgreesWithTheLogKSearch) {
  DiagramRequest r;
  r.minerals = {"K-FELDSPAR", "MUSCOVITE", "KAOLINITE"};
  r.x = parse_axis("T:25:300");
  r.y = parse_axis("log a K+/H+:0:8");
  r.activities = {{"SiO2,aq", 1e-3}};
  r.P = 1000;
  r.resolution = 120;
  const Diagram d = compute_diagram(default_basis(), r);
  ASSERT_EQ(d.kind, DiagramKind::raster);
  EXPECT_EQ(d.grid.winner.size(), 120u * 120u);
  const DiagramBoundary* b = boundary(d, "K-FELDSPAR", "MUSCOVITE");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->reaction, "3 K-FELDSPAR + 2 H+ = MUSCOVITE + 2 K+ + 6 SiO2,aq");
  const Reaction reaction = Reaction::parse(bundled_database(), b->reaction);
  int compared = 0;
  for (std::size_t k = 0; k < b->segments.size(); k += 10) {
    const DiagramPoint p = b->segments[k].first;
    if (p.x < 40 || p.x > 290) continue;
    const LogKSearch search{2 * p.y + 6 * -3.0, SearchedVariable::temperature, {1000}, 25, 300};
    const std::vector<LogKFound> found = find_logK(reaction, search);
    ASSERT_TRUE(found[0].found());
    EXPECT_NEAR(p.x, found[0].point.state.T, 0.05) << "log a K+/H+ = " << p.y;
    ++compared;
  }
  EXPECT_GE(compared, 3);
  double sum = 0;
  for (const DiagramField& f : d.fields) sum += f.area;
  EXPECT_NEAR(sum, 275.0 * 8, 1e-9);
}

// Every refusal names the fault, as a usage error or a refused request.
TEST(Diagram, RefusalsNameTheFault) {
  struct Case {
    const char* what;
    std::function<void(DiagramRequest&)> change;
    ErrorKind kind;
    const char* message;
  } cases[] = {
      {"no species holds the element", [](DiagramRequest& r) { r.elements = {"Og"}; }, ErrorKind::refused,
       "no species of the database holds Og"},
      {"axis species not in the basis", [](DiagramRequest& r) { r.x = parse_axis("log a SiO2:-6:-1"); },
       ErrorKind::refused, "SiO2 is not a species of the basis"},
      {"secondary species on an axis", [](DiagramRequest& r) { r.x = parse_axis("log a Fe+3:-6:-1"); },
       ErrorKind::refused, "Fe+3 is a secondary species of the basis"},
      {"reversed range", [](DiagramRequest& r) { r.x = parse_axis("pH:14:0"); }, ErrorKind::usage,
       "the x axis pH runs from 14 down to 0"},
      {"empty range", [](DiagramRequest& r) { r.y = parse_axis("Eh:0.5:0.5"); }, ErrorKind::usage,
       "the y axis Eh has an empty range"},
      {"zero total activity", [](DiagramRequest& r) { r.total_activity = 0; }, ErrorKind::usage,
       "the total activity of the aqueous species must be a number above 0, not 0"},
      {"negative total activity", [](DiagramRequest& r) { r.total_activity = -1e-6; }, ErrorKind::usage,
       "must be a number above 0, not -1e-06"},
      {"two axes on e-", [](DiagramRequest& r) { r.x = parse_axis("pe:-10:10"); }, ErrorKind::usage,
       "both axes set the activity of e-"},
      {"unknown candidate", [](DiagramRequest& r) { r.minerals = {"HEMATIT"}; }, ErrorKind::unknown_species,
       "HEMATIT"},
      {"a candidate of another kind", [](DiagramRequest& r) { r.minerals = {"Fe+2"}; }, ErrorKind::refused,
       "Fe+2 is aqueous, not mineral"},
  };
  for (const Case& c : cases) {
    DiagramRequest r = iron(25, 1, false);
    try {
      c.change(r);
      compute_diagram(default_basis(), r);
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(Diagram, AxisTextsAreReadOrRefused) {
  EXPECT_EQ(parse_axis("log a K+/H+:0:8").variable, AxisVariable::log_activity_ratio);
  EXPECT_EQ(axis_label(parse_axis("log a Ca+2/H+^2:4:14")), "log a Ca+2/H+^2");
  EXPECT_EQ(axis_label(parse_axis("log a Ca+2/H+:4:14")), "log a Ca+2/H+^2");
  EXPECT_EQ(parse_axis("log f CO2,g:-3:1").species, "CO2,g");
  const DiagramAxis t = parse_axis("T:25:300");
  EXPECT_EQ(t.variable, AxisVariable::temperature);
  EXPECT_EQ(t.max, 300);
  for (const char* bad : {"pH", "pH:0", "pH:a:14", "acidity:0:14", "log a :0:1", "log a Ca+2/H+^3:0:1",
                          "log a SiO2,aq/H+:0:1"}) {
    try {
      parse_axis(bad);
      ADD_FAILURE() << bad << ": read";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::usage) << bad;
    }
  }
}

// Other axes linear in chemical potential: log fO2 against pH carries the
// limits of H2O (O2,g at 1 bar is log fO2 = 0), and a log f CO2 axis sets
// HCO3- through the gas's log K.
TEST(Diagram, FugacityAxes) {
  DiagramRequest r = iron(25, 1, false);
  r.y = parse_axis("log fO2:-80:0");
  const Diagram d = compute_diagram(default_basis(), r);
  const DiagramLimit* o2 = limit(d, DiagramLimit::Kind::h2o_oxidation);
  ASSERT_NE(o2, nullptr);
  EXPECT_NEAR(o2->line.a, 0, 1e-12);
  EXPECT_NEAR(y_on(o2->line, 3), 0, 1e-9);
  const DiagramBoundary* b = boundary(d, "Fe+2", "Fe+3");
  ASSERT_NE(b, nullptr);
  // Fe+2 + 1/4 O2,g + H+ = Fe+3 + 1/2 H2O: log fO2 = 4 (log K - pH) at unit ratio.
  const double logK = logK_of("Fe+2 + 0.25 O2,g + H+ = Fe+3 + 0.5 H2O", at(25, 1, false));
  EXPECT_NEAR(y_on(b->line, 1) - y_on(b->line, 0), 4, 1e-9);
  EXPECT_NEAR(y_on(b->line, 0), -4 * logK, 1e-9);

  DiagramRequest c;
  c.minerals = {"CALCITE"};
  c.aqueous = {"Ca+2"};
  c.x = parse_axis("pH:4:10");
  c.y = parse_axis("log f CO2,g:-4:2");
  c.total_activity = 1e-3;
  const Diagram cc = compute_diagram(default_basis(), c);
  const DiagramBoundary* cb = boundary(cc, "CALCITE", "Ca+2");
  ASSERT_NE(cb, nullptr);
  // CALCITE + 2 H+ = Ca+2 + CO2,g + H2O: log K = log a Ca+2 + log f CO2 + 2 pH.
  const double k = logK_of("CALCITE + 2 H+ = Ca+2 + CO2,g + H2O", at(25, 1, false));
  EXPECT_NEAR(y_on(cb->line, 7), k - (-3) - 14, 1e-9);
}

TEST(Diagram, WritersGiveTheSameTextAndRefuseACsvWithoutAGrid) {
  const Diagram d = compute_diagram(default_basis(), silicates(200, 0, true));
  const std::string svg = diagram_text(d, DiagramFormat::svg);
  EXPECT_EQ(svg, diagram_text(compute_diagram(default_basis(), silicates(200, 0, true)), DiagramFormat::svg));
  for (const DiagramField& f : d.fields) EXPECT_NE(svg.find(">" + f.species + "</text>"), std::string::npos);
  EXPECT_NE(svg.find("QUARTZ saturation"), std::string::npos);
  EXPECT_NE(svg.find("H2O: hgk, dielectric: johnson-norton"), std::string::npos);
  EXPECT_NE(svg.find("T = 200 degC"), std::string::npos);
  const std::string json = diagram_text(d, DiagramFormat::json);
  EXPECT_NE(json.find("\"kind\": \"exact\""), std::string::npos);
  EXPECT_NE(json.find("\"reaction\": \"3 K-FELDSPAR + 2 H+ = MUSCOVITE + 2 K+ + 6 SiO2,aq\""), std::string::npos);
  try {
    diagram_text(d, DiagramFormat::csv);
    ADD_FAILURE() << "an exact diagram written as CSV";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("no grid"), std::string::npos);
  }
  DiagramRequest r;
  r.minerals = {"K-FELDSPAR", "MUSCOVITE", "KAOLINITE"};
  r.x = parse_axis("T:100:200");
  r.y = parse_axis("log a K+/H+:0:8");
  r.resolution = 3;
  r.units = parse_units("K");
  r.x = parse_axis("T:373.15:473.15");
  const std::string csv = diagram_text(compute_diagram(default_basis(), r), DiagramFormat::csv);
  std::istringstream in(csv);
  std::vector<std::string> rows;
  for (std::string l; std::getline(in, l);) rows.push_back(l);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], "T (K),log a K+/H+,species");
  EXPECT_EQ(rows[1].substr(0, 9), "373.15,0,");
}

}  // namespace
}  // namespace tavirkon::api
