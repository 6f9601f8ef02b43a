#include "api/diagram.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>

#include "api/api_error.h"
#include "api/writers.h"
#include "chemistry/chemical_formula.h"
#include "chemistry/reaction_equation.h"
#include "common/float_chars.h"

namespace tavirkon::api {
namespace {

// Faraday's and the gas constant (CODATA 2018): pe = F Eh / (R T ln 10).
constexpr double faraday = 96485.33212;       // C mol-1
constexpr double gas_constant = 8.314462618;  // J mol-1 K-1
constexpr double ln10 = 2.302585092994046;

// Activities of basis species where the request names none.
constexpr double default_activity = 1e-3;
constexpr double default_pH = 7;
constexpr double default_pe = 0;

[[noreturn]] void refuse(const std::string& why) { throw Error(ErrorKind::refused, why); }
[[noreturn]] void usage(const std::string& why) { throw Error(ErrorKind::usage, why); }

std::string trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return "";
  return std::string(s.substr(a, s.find_last_not_of(" \t") + 1 - a));
}

bool number_in(std::string_view text, double& out) {
  const std::string t = trimmed(text);
  if (t.empty()) return false;
  const char* end = t.data() + t.size();
  const auto r = float_from_chars(t.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// The charge a species name ends with: "K+" 1, "Ca+2" 2, "SO4-2" -2, "SiO2,aq" 0.
int charge_in_name(const std::string& name) {
  std::size_t k = name.size();
  while (k > 0 && std::isdigit(static_cast<unsigned char>(name[k - 1]))) --k;
  if (k == 0 || (name[k - 1] != '+' && name[k - 1] != '-')) return 0;
  const int m = k == name.size() ? 1 : std::atoi(name.c_str() + k);
  return name[k - 1] == '+' ? m : -m;
}

// Signed coefficients by species name, products positive.
using Stoichiometry = std::map<std::string, Rational>;

void add_to(Stoichiometry& s, const std::string& name, Rational c) {
  const Rational v = s[name] + c;
  if (v.is_zero()) s.erase(name);
  else s[name] = v;
}

std::map<std::string, Rational> elements_of(const std::string& name, const std::string& formula) {
  ChemicalFormula parsed;
  std::string error;
  if (!parse_chemical_formula(formula, parsed, error)) refuse("the formula of " + name + " cannot be read: " + error);
  std::map<std::string, Rational> out;
  for (const auto& [e, n] : parsed.elements) out[e] = Rational::from_decimal(n);
  return out;
}

std::string formula_of(const Database& db, const std::string& name) {
  if (name == "H2O") return "H2O";
  if (name == electron_name) return "e-";
  return db.species(name).formula;
}

// A species formed from the primary species of the basis with H2O, H+ and
// e- (a secondary species in its formation replaced by its own formation, so
// that every activity in it is one the diagram sets).
struct Formed {
  std::string name;
  SpeciesKind kind = SpeciesKind::aqueous;
  std::map<std::string, Rational> elements;
  Rational atoms;        // of the balanced elements
  Stoichiometry basis;   // the basis side, reactants negative (the species itself is +1)
  bool identity = false;  // a primary species of the basis itself
  std::optional<Reaction> reaction;
};

// The equation with the named species first on their sides, then the basis
// species.
std::string equation_text(const Stoichiometry& s, const std::vector<std::string>& first = {}) {
  std::vector<ReactionTermText> terms;
  const auto leading = [&](const std::string& n) { return std::find(first.begin(), first.end(), n) != first.end(); };
  for (const bool lead : {true, false})
    for (const auto& [n, c] : s)
      if (c.num() < 0 && leading(n) == lead) terms.push_back({n, c.value()});
  for (const bool lead : {true, false})
    for (const auto& [n, c] : s)
      if (c.num() > 0 && leading(n) == lead) terms.push_back({n, c.value()});
  return format_reaction_equation(terms);
}

Stoichiometry with_species(const Formed& f) {
  Stoichiometry s = f.basis;
  add_to(s, f.name, 1);
  return s;
}

Formed formed(const Basis& basis, const std::string& name, SpeciesKind kind) {
  const Database& db = basis.database();
  Formed out;
  out.name = name;
  out.kind = kind;
  out.elements = elements_of(name, formula_of(db, name));
  const FormationReaction f = basis.formation(name);
  out.identity = f.identity();
  if (out.identity) {
    add_to(out.basis, name, -1);
    return out;
  }
  for (const BasisTerm& t : f.basis) {
    const BasisSpecies* b = basis.find(t.name);
    if (b != nullptr && b->secondary) {
      // The secondary species formed from its primary one in its place.
      for (const BasisTerm& u : basis.formation(t.name).basis) add_to(out.basis, u.name, -(t.coefficient * u.coefficient));
    } else {
      add_to(out.basis, t.name, t.coefficient);
    }
  }
  std::vector<Term> terms;
  for (const auto& [n, c] : out.basis)
    if (c.num() < 0) terms.push_back({n, c.value()});
  terms.push_back({name, 1.0});
  for (const auto& [n, c] : out.basis)
    if (c.num() > 0) terms.push_back({n, c.value()});
  out.reaction.emplace(db, terms);
  return out;
}

// log a of a basis species (or an affinity) as an affine function of the
// values on the two axes.
struct Affine {
  double c = 0, x = 0, y = 0;
  Affine operator+(const Affine& o) const { return {c + o.c, x + o.x, y + o.y}; }
  Affine operator-(const Affine& o) const { return {c - o.c, x - o.x, y - o.y}; }
  Affine operator*(double k) const { return {c * k, x * k, y * k}; }
  double at(double px, double py) const { return c + x * px + y * py; }
  bool finite() const { return std::isfinite(c) && std::isfinite(x) && std::isfinite(y); }
};

// v to `digits` significant digits, trailing zeros dropped ("0.05916").
std::string number_text(double v, int digits) {
  if (v == 0 || !std::isfinite(v)) return v == 0 ? "0" : shortest_text(v);
  const int magnitude = static_cast<int>(std::floor(std::log10(std::abs(v))));
  const int decimals = std::clamp(digits - 1 - magnitude, 0, 12);
  char buf[64];
  const auto r = float_to_chars_fixed(buf, buf + sizeof buf, v, decimals);
  std::string t(buf, r.ptr);
  if (t.find('.') != std::string::npos) {
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  return t == "-0" ? "0" : t;
}

double polygon_area(const std::vector<DiagramPoint>& p) {
  double a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const DiagramPoint& u = p[i];
    const DiagramPoint& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

DiagramPoint polygon_centroid(const std::vector<DiagramPoint>& p) {
  const double a = polygon_area(p);
  double cx = 0, cy = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const DiagramPoint& u = p[i];
    const DiagramPoint& v = p[(i + 1) % p.size()];
    const double w = u.x * v.y - v.x * u.y;
    cx += (u.x + v.x) * w;
    cy += (u.y + v.y) * w;
  }
  if (a == 0) return p.empty() ? DiagramPoint{} : p.front();
  return {cx / (6 * a), cy / (6 * a)};
}

// The part of a convex polygon where f >= 0. Vertices within `tol` of the
// line count as on it, so that nearly parallel or coincident lines leave no
// slivers; where f is zero over the whole polygon, keep_ties decides.
std::vector<DiagramPoint> clipped(const std::vector<DiagramPoint>& poly, const Affine& f, double tol, bool keep_ties) {
  if (poly.empty()) return poly;
  std::vector<double> d(poly.size());
  bool all_in = true, all_out = true;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    d[i] = f.at(poly[i].x, poly[i].y);
    if (std::abs(d[i]) <= tol) d[i] = 0;
    all_in = all_in && d[i] >= 0;
    all_out = all_out && d[i] <= 0;
  }
  if (all_in && all_out) return keep_ties ? poly : std::vector<DiagramPoint>{};
  if (all_in) return poly;
  if (all_out) return {};
  std::vector<DiagramPoint> out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const std::size_t j = (i + 1) % poly.size();
    if (d[i] >= 0) out.push_back(poly[i]);
    if ((d[i] > 0 && d[j] < 0) || (d[i] < 0 && d[j] > 0)) {
      const double t = d[i] / (d[i] - d[j]);
      out.push_back({poly[i].x + t * (poly[j].x - poly[i].x), poly[i].y + t * (poly[j].y - poly[i].y)});
    }
  }
  if (out.size() < 3) return {};
  return out;
}

struct Plot {
  DiagramAxis x, y;
  double width() const { return x.max - x.min; }
  double height() const { return y.max - y.min; }
  // The size of f's change over the plot, against which a value is zero.
  double tolerance(const Affine& f) const {
    return 1e-9 * (std::abs(f.x) * width() + std::abs(f.y) * height() + std::abs(f.c) * 1e-3 + 1e-300);
  }
};

// The segment of the line f = 0 inside the plot, or none.
std::vector<std::pair<DiagramPoint, DiagramPoint>> segment_in_plot(const Affine& f, const Plot& plot) {
  std::vector<DiagramPoint> corners{
      {plot.x.min, plot.y.min}, {plot.x.max, plot.y.min}, {plot.x.max, plot.y.max}, {plot.x.min, plot.y.max}};
  std::vector<DiagramPoint> pts;
  for (std::size_t i = 0; i < 4; ++i) {
    const DiagramPoint& u = corners[i];
    const DiagramPoint& v = corners[(i + 1) % 4];
    const double du = f.at(u.x, u.y), dv = f.at(v.x, v.y);
    DiagramPoint p;
    if (du == 0) p = u;
    else if ((du < 0) != (dv < 0) && dv != 0) {
      const double t = du / (du - dv);
      p = {u.x + t * (v.x - u.x), u.y + t * (v.y - u.y)};
    } else {
      continue;
    }
    bool seen = false;
    for (const DiagramPoint& q : pts) seen = seen || (q.x == p.x && q.y == p.y);
    if (!seen) pts.push_back(p);
  }
  if (pts.size() < 2) return {};
  return {{pts[0], pts[1]}};
}

AxisLine line_of(const Affine& f) { return {f.x, f.y, f.c}; }

// "Eh = 0.771 - 0.0592 pH", "pH = 2.1": the line solved for y, or for x
// where it does not depend on y.
std::string line_equation(const Affine& f, const Plot& plot) {
  const bool in_y = std::abs(f.y) * plot.height() > 1e-9 * std::abs(f.x) * plot.width();
  if (!in_y && f.x == 0) return "";
  const std::string lhs = axis_label(in_y ? plot.y : plot.x);
  const double k = in_y ? -f.c / f.y : -f.c / f.x;
  const double m = in_y ? -f.x / f.y : 0;
  const bool sloped = in_y && std::abs(m) * plot.width() > 1e-9 * plot.height();
  if (sloped && k == 0) return lhs + " = " + number_text(m, 4) + " " + axis_label(plot.x);
  std::string s = lhs + " = " + number_text(k, 4);
  if (sloped) s += (m < 0 ? " - " : " + ") + number_text(std::abs(m), 4) + " " + axis_label(plot.x);
  return s;
}

// The reaction in smallest whole numbers, and the factor it was scaled by.
Stoichiometry smallest_whole(const Stoichiometry& s, double& scale) {
  std::int64_t den = 1, num = 0;
  for (const auto& [n, c] : s) den = std::lcm(den, c.den());
  for (const auto& [n, c] : s) num = std::gcd(num, std::abs((c * Rational(den)).num()));
  if (num == 0) num = 1;
  const Rational k(den, num);
  scale = k.value();
  Stoichiometry out;
  for (const auto& [n, c] : s) out[n] = c * k;
  return out;
}

bool is_state_variable(const DiagramAxis& a) { return is_state_axis(a.variable); }

void check_range(const DiagramAxis& a, const char* which) {
  if (!std::isfinite(a.min) || !std::isfinite(a.max))
    usage(std::string("the ") + which + " axis " + axis_label(a) + " has a range that is not finite");
  if (a.min == a.max) usage(std::string("the ") + which + " axis " + axis_label(a) + " has an empty range");
  if (a.min > a.max)
    usage(std::string("the ") + which + " axis " + axis_label(a) + " runs from " + shortest_text(a.min) + " down to " +
          shortest_text(a.max) + ": give MIN:MAX with MIN < MAX");
}

}  // namespace

namespace {

// The request checked, its candidates formed and the activities of the
// basis species set: everything that does not depend on the state.
struct Setup {
  const Database* db = nullptr;
  Plot plot;
  std::vector<std::string> elements;
  std::vector<Formed> candidates;  // holding a balanced element
  std::vector<Formed> saturating;  // holding none: saturation limits
  std::map<std::string, double> fixed;  // log a of basis species held fixed
  std::vector<FixedActivity> fixed_activities;  // the same as activities
  std::optional<Formed> x_gas, y_gas;   // the gases of fugacity axes
  std::string x_sets, y_sets;           // the basis species each axis sets
  std::optional<Formed> o2, h2;         // the H2O limits, where e- follows an axis
  double log_total = -6;
  double T = 25, P = 1;  // degC, bar, where no axis gives them
  bool psat = false;
};

bool holds_balanced(const Formed& f, const std::vector<std::string>& elements) {
  for (const std::string& e : elements)
    if (f.elements.contains(e)) return true;
  return false;
}

Rational balanced_atoms(const Formed& f, const std::vector<std::string>& elements) {
  Rational n = 0;
  for (const std::string& e : elements)
    if (const auto it = f.elements.find(e); it != f.elements.end()) n = n + it->second;
  return n;
}

// A primary species of the basis (or H+, e-, H2O) that an axis or a fixed
// activity may set; refused otherwise.
const BasisSpecies& settable(const Basis& basis, const std::string& name, const std::string& what) {
  const BasisSpecies* b = basis.find(name);
  if (b == nullptr)
    refuse(what + ": " + name + " is not a species of the basis (" + basis.source() +
           "); an axis or a fixed activity takes a basis species");
  if (b->secondary)
    refuse(what + ": " + name + " is a secondary species of the basis; its activity follows from that of the " +
           "primary species and e-");
  return *b;
}

std::string sets_of(const Basis& basis, const DiagramAxis& a, std::optional<Formed>& gas, const char* which) {
  const std::string what = std::string("the ") + which + " axis " + axis_label(a);
  switch (a.variable) {
    case AxisVariable::pH: return "H+";
    case AxisVariable::pe:
    case AxisVariable::Eh: return std::string(electron_name);
    case AxisVariable::log_activity:
    case AxisVariable::log_activity_ratio: {
      const BasisSpecies& b = settable(basis, a.species, what);
      if (b.name == "H2O" || b.name == "H+" || b.name == electron_name)
        refuse(what + ": use the axes pH, pe or Eh for H+ and e-, and H2O has unit activity");
      return b.name;
    }
    case AxisVariable::log_fO2:
    case AxisVariable::log_fugacity: {
      const std::string name = a.variable == AxisVariable::log_fO2 ? "O2,g" : a.species;
      const SpeciesEntry& e = basis.database().species(name);
      if (e.kind != SpeciesKind::gas) refuse(what + ": " + name + " is not a gas of the database");
      gas = formed(basis, name, SpeciesKind::gas);
      // The basis species the fugacity sets: the one carrying the gas's
      // element besides H and O, or e- for H2 and O2.
      std::string dependent;
      for (const auto& [n, c] : gas->basis)
        if (n != "H2O" && n != "H+" && n != electron_name) dependent = dependent.empty() ? n : "";
      if (dependent.empty()) dependent = gas->basis.contains(std::string(electron_name)) ? std::string(electron_name) : "";
      if (dependent.empty()) refuse(what + ": the fugacity of " + name + " sets no single species of the basis");
      return dependent;
    }
    case AxisVariable::temperature:
    case AxisVariable::pressure: return "";
  }
  return "";
}

Setup set_up(const Basis& basis, const DiagramRequest& r) {
  Setup s;
  const Database& db = basis.database();
  s.db = &db;
  s.plot = {r.x, r.y};
  check_range(r.x, "x");
  check_range(r.y, "y");
  if (r.x.variable == r.y.variable && r.x.species == r.y.species)
    usage("both axes are " + axis_label(r.x));
  if (!(r.total_activity > 0) || !std::isfinite(r.total_activity))
    usage("the total activity of the aqueous species must be a number above 0, not " + shortest_text(r.total_activity));
  s.log_total = std::log10(r.total_activity);
  if (r.resolution < 2) usage("the resolution must be at least 2 points on each axis");
  const bool state_axes = is_state_variable(r.x) || is_state_variable(r.y);
  if (state_axes && (r.x.variable == AxisVariable::pressure || r.y.variable == AxisVariable::pressure) && r.psat)
    usage("a pressure axis and the saturation curve (psat) do not go together");
  s.T = temperature_in(r.T, r.units.temperature);
  s.P = pressure_in(r.P, r.units.pressure);
  s.psat = r.psat;

  s.x_sets = sets_of(basis, r.x, s.x_gas, "x");
  s.y_sets = sets_of(basis, r.y, s.y_gas, "y");
  if (!s.x_sets.empty() && s.x_sets == s.y_sets) usage("both axes set the activity of " + s.x_sets);

  // The elements the axes and fixed species bring besides the balanced ones.
  std::set<std::string> allowed{"H", "O"};
  const auto allow = [&](const std::string& name) {
    if (name.empty() || name == electron_name) return;
    for (const auto& [e, n] : elements_of(name, formula_of(db, name))) allowed.insert(e);
  };
  allow(s.x_sets);
  allow(s.y_sets);
  for (const FixedActivity& f : r.activities) {
    settable(basis, f.species, "a fixed activity");
    if (!(f.activity > 0) || !std::isfinite(f.activity))
      usage("the activity of " + f.species + " must be a number above 0, not " + shortest_text(f.activity));
    allow(f.species);
  }

  // The candidates the request names, by kind.
  std::vector<std::pair<std::string, std::optional<SpeciesKind>>> named;
  for (const std::string& n : r.species) named.push_back({n, std::nullopt});
  for (const std::string& n : r.minerals) named.push_back({n, SpeciesKind::mineral});
  for (const std::string& n : r.aqueous) named.push_back({n, SpeciesKind::aqueous});
  for (const std::string& n : r.gases) named.push_back({n, SpeciesKind::gas});
  std::vector<Formed> given;
  std::set<std::string> seen;
  for (const auto& [n, kind] : named) {
    const SpeciesEntry& e = db.species(n);
    if (kind && e.kind != *kind)
      refuse(n + " is " + std::string(kind_name(e.kind)) + ", not " + std::string(kind_name(*kind)));
    if (seen.insert(n).second) given.push_back(formed(basis, n, e.kind));
  }

  // The balanced elements: those named, or those of the candidates that no
  // axis or fixed species brings.
  for (const std::string& e : r.elements) {
    if (std::find(s.elements.begin(), s.elements.end(), e) == s.elements.end()) s.elements.push_back(e);
  }
  if (s.elements.empty()) {
    if (given.empty()) usage("name an element to balance on (Fe) or the candidate species");
    for (const Formed& f : given)
      for (const auto& [e, n] : f.elements)
        if (!allowed.contains(e) && std::find(s.elements.begin(), s.elements.end(), e) == s.elements.end())
          s.elements.push_back(e);
    if (s.elements.empty())
      refuse("every element of the candidates is set by an axis or a fixed activity: name the element to balance on");
  }
  for (const std::string& e : s.elements) {
    if (e == "H" || e == "O") refuse("a diagram balances on an element besides H and O, not " + e);
    allowed.insert(e);
  }

  if (given.empty()) {
    // Every species of the database holding a balanced element and
    // otherwise only elements that the diagram sets.
    for (const std::string& n : db.names()) {
      const SpeciesEntry& e = *db.find(n);
      std::map<std::string, Rational> el;
      try {
        el = elements_of(n, e.formula);
      } catch (const Error&) {
        continue;
      }
      bool holds = false, only_allowed = true;
      for (const auto& [x, c] : el) {
        holds = holds || std::find(s.elements.begin(), s.elements.end(), x) != s.elements.end();
        only_allowed = only_allowed && allowed.contains(x);
      }
      if (!holds || !only_allowed) continue;
      try {
        given.push_back(formed(basis, n, e.kind));
      } catch (const Error&) {
        continue;  // the basis cannot form it
      }
    }
    if (given.empty()) {
      std::string list;
      for (const std::string& e : s.elements) list += (list.empty() ? "" : ", ") + e;
      refuse("no species of the database holds " + list);
    }
  }
  for (Formed& f : given) {
    f.atoms = balanced_atoms(f, s.elements);
    if (holds_balanced(f, s.elements)) s.candidates.push_back(std::move(f));
    else s.saturating.push_back(std::move(f));
  }
  if (s.candidates.empty()) {
    std::string list;
    for (const std::string& e : s.elements) list += (list.empty() ? "" : ", ") + e;
    refuse("no candidate species holds " + list);
  }

  // Fixed activities: those given, then the defaults, of every basis species
  // the reactions name and no axis sets.
  std::set<std::string> used;
  const auto use = [&](const Formed& f) {
    for (const auto& [n, c] : f.basis) used.insert(n);
  };
  for (const Formed& f : s.candidates) use(f);
  for (const Formed& f : s.saturating) use(f);
  if (s.x_gas) use(*s.x_gas);
  if (s.y_gas) use(*s.y_gas);
  // A ratio to a(H+) takes the activity of H+ even where no reaction does.
  if (r.x.variable == AxisVariable::log_activity_ratio || r.y.variable == AxisVariable::log_activity_ratio)
    used.insert("H+");
  for (const std::string& n : used) {
    if (n == s.x_sets || n == s.y_sets) continue;
    double a = default_activity;
    if (n == "H2O") a = 1;
    else if (n == "H+") a = std::pow(10.0, -default_pH);
    else if (n == electron_name) a = std::pow(10.0, -default_pe);
    else {
      for (const std::string& e : s.elements)
        if (const BasisSpecies* b = basis.find(n); b != nullptr && b->element == e) a = r.total_activity;
    }
    bool balanced = false;
    for (const std::string& e : s.elements)
      if (const BasisSpecies* b = basis.find(n); b != nullptr && b->element == e) balanced = true;
    for (const FixedActivity& f : r.activities)
      if (f.species == n) a = f.activity, balanced = false;
    s.fixed[n] = std::log10(a);
    // The primary species of the balanced elements stand at the total activity.
    if (!balanced) s.fixed_activities.push_back({n, a});
  }

  // The stability limits of H2O where the electron follows an axis.
  const bool redox_axes = s.x_sets == electron_name || s.y_sets == electron_name;
  if (redox_axes && !state_axes) {
    s.o2 = formed(basis, "O2,g", SpeciesKind::gas);
    s.h2 = formed(basis, "H2,g", SpeciesKind::gas);
  }
  return s;
}

// The values the equations give at one state.
struct StateLogK {
  double T = 25;  // degC
  std::vector<double> candidates, saturating;
  double x_gas = no_number, y_gas = no_number, o2 = no_number, h2 = no_number;
};

// log a of every basis species as a function of the axes at one state.
std::map<std::string, Affine> basis_activities(const Setup& s, const StateLogK& k) {
  std::map<std::string, Affine> L;
  for (const auto& [n, v] : s.fixed) L[n] = {v, 0, 0};
  const double pe_per_volt = faraday / (gas_constant * (k.T + kelvin_offset) * ln10);
  const auto direct = [&](const DiagramAxis& a, const std::string& sets, Affine unit) {
    switch (a.variable) {
      case AxisVariable::pH:
      case AxisVariable::pe: L[sets] = unit * -1.0; break;
      case AxisVariable::Eh: L[sets] = unit * -pe_per_volt; break;
      case AxisVariable::log_activity: L[sets] = unit; break;
      default: break;
    }
  };
  direct(s.plot.x, s.x_sets, {0, 1, 0});
  direct(s.plot.y, s.y_sets, {0, 0, 1});
  const auto ratio = [&](const DiagramAxis& a, const std::string& sets, Affine unit) {
    if (a.variable == AxisVariable::log_activity_ratio) L[sets] = unit + L["H+"] * charge_in_name(a.species);
  };
  ratio(s.plot.x, s.x_sets, {0, 1, 0});
  ratio(s.plot.y, s.y_sets, {0, 0, 1});
  // A fugacity: log K = log f + sum c_i log a_i, solved for the species it sets.
  const auto fugacity = [&](const std::optional<Formed>& gas, const std::string& sets, double logK, Affine unit) {
    if (!gas) return;
    Affine rest = unit;
    for (const auto& [n, c] : gas->basis)
      if (n != sets) rest = rest + L[n] * c.value();
    L[sets] = (Affine{logK, 0, 0} - rest) * (1 / gas->basis.at(sets).value());
  };
  fugacity(s.x_gas, s.x_sets, k.x_gas, {0, 1, 0});
  fugacity(s.y_gas, s.y_sets, k.y_gas, {0, 0, 1});
  return L;
}

// The affinity of forming f from the basis, over RT ln 10: log K - log a(f)
// - sum c_i log a_i (per atom of the balanced elements when `per_atom`).
Affine affinity(const Formed& f, double logK, double log_a, const std::map<std::string, Affine>& L, bool per_atom) {
  Affine a{logK - log_a, 0, 0};
  for (const auto& [n, c] : f.basis) a = a - L.at(n) * c.value();
  return per_atom ? a * (1 / f.atoms.value()) : a;
}

double own_log_a(const Setup& s, const Formed& f) { return f.kind == SpeciesKind::aqueous ? s.log_total : 0; }

// log K of f at the points (0 for a primary species itself where its own
// equations give a number, NaN where they do not).
// `why` gets the reason at the first point where there is none.
std::vector<double> logK_at(const Setup& s, const Formed& f, const std::vector<StatePoint>& points,
                            const ComputeOptions& options, std::string* why = nullptr) {
  std::vector<double> out(points.size(), no_number);
  const auto reason = [&](Rejection r) {
    if (why && why->empty() && r != Rejection::none) *why = std::string(rejection_text(r));
  };
  if (f.identity) {
    const std::vector<SpeciesPoint> p = compute_species(*s.db, f.name, points, options);
    for (std::size_t i = 0; i < p.size(); ++i) {
      out[i] = p[i].rejection == Rejection::none ? 0.0 : no_number;
      reason(p[i].rejection);
    }
    return out;
  }
  const std::vector<ReactionPoint> p = points.size() == 1
                                           ? std::vector<ReactionPoint>{compute_reaction(*f.reaction, points[0], options)}
                                           : compute_reaction(*f.reaction, points, options);
  for (std::size_t i = 0; i < p.size(); ++i) {
    out[i] = p[i].logK;
    reason(p[i].rejection);
  }
  return out;
}

StatePoint state_point(const Setup& s, double T, double P) {
  StatePoint p;
  if (s.psat) {
    p.kind = StateKind::saturation_by_temperature;
    p.T = T;
  } else {
    p.T = T;
    p.P = P;
  }
  return p;
}

DiagramCandidate candidate_entry(const Formed& f, bool saturation) {
  DiagramCandidate c;
  c.species = f.name;
  c.kind = f.kind;
  c.formation = f.identity ? f.name + " = " + f.name : equation_text(with_species(f), {f.name});
  c.atoms = f.atoms.value();
  if (saturation) c.note = "holds no balanced element: drawn as its saturation limit";
  return c;
}

// The reaction from the left species to the right one per atom of the
// balanced elements, in smallest whole numbers, and its log K.
void boundary_reaction(const Formed& left, const Formed& right, double logK_left, double logK_right, DiagramBoundary& b) {
  Stoichiometry s;
  for (const auto& [n, c] : with_species(right)) add_to(s, n, c / right.atoms);
  for (const auto& [n, c] : with_species(left)) add_to(s, n, -(c / left.atoms));
  double scale = 1;
  const Stoichiometry whole = smallest_whole(s, scale);
  b.reaction = equation_text(whole, {left.name, right.name});
  b.logK = (logK_right / right.atoms.value() - logK_left / left.atoms.value()) * scale;
}

void exact_fields(const Setup& s, const StateLogK& k, Diagram& d) {
  const std::map<std::string, Affine> L = basis_activities(s, k);
  const Plot& plot = s.plot;
  std::vector<Affine> A(s.candidates.size());
  std::vector<bool> valid(s.candidates.size());
  for (std::size_t i = 0; i < s.candidates.size(); ++i) {
    A[i] = affinity(s.candidates[i], k.candidates[i], own_log_a(s, s.candidates[i]), L, true);
    valid[i] = A[i].finite();
  }
  const std::vector<DiagramPoint> rect{
      {plot.x.min, plot.y.min}, {plot.x.max, plot.y.min}, {plot.x.max, plot.y.max}, {plot.x.min, plot.y.max}};
  const double plot_area = plot.width() * plot.height();
  std::vector<int> field_of(s.candidates.size(), -1);
  double claimed = 0;
  for (std::size_t i = 0; i < s.candidates.size(); ++i) {
    if (!valid[i]) continue;
    std::vector<DiagramPoint> poly = rect;
    for (std::size_t j = 0; j < s.candidates.size() && !poly.empty(); ++j) {
      if (j == i || !valid[j]) continue;
      const Affine f = A[i] - A[j];
      poly = clipped(poly, f, plot.tolerance(f), i < j);
    }
    const double area = poly.empty() ? 0 : polygon_area(poly);
    if (area <= 1e-12 * plot_area) continue;
    DiagramField field;
    field.species = s.candidates[i].name;
    field.kind = s.candidates[i].kind;
    field.label = polygon_centroid(poly);
    field.area = area;
    field.polygons.push_back(std::move(poly));
    field_of[i] = static_cast<int>(d.fields.size());
    d.candidates[i].has_field = true;
    claimed += area;
    d.fields.push_back(std::move(field));
  }
  d.unclaimed_area = plot_area - claimed;
  if (d.unclaimed_area <= 1e-9 * plot_area) d.unclaimed_area = 0;
  if (claimed == 0) {
    d.unclaimed.push_back(rect);
    d.unclaimed_area = plot_area;
  }

  // Boundaries: the edges of a field along which another field's affinity
  // equals its own.
  for (std::size_t i = 0; i < s.candidates.size(); ++i) {
    if (field_of[i] < 0) continue;
    const std::vector<DiagramPoint>& poly = d.fields[static_cast<std::size_t>(field_of[i])].polygons[0];
    for (std::size_t j = i + 1; j < s.candidates.size(); ++j) {
      if (field_of[j] < 0) continue;
      const Affine f = A[j] - A[i];
      const double tol = 1e3 * plot.tolerance(f);
      DiagramBoundary b;
      for (std::size_t v = 0; v < poly.size(); ++v) {
        const DiagramPoint& p = poly[v];
        const DiagramPoint& q = poly[(v + 1) % poly.size()];
        if (std::abs(f.at(p.x, p.y)) <= tol && std::abs(f.at(q.x, q.y)) <= tol &&
            std::abs(p.x - q.x) / plot.width() + std::abs(p.y - q.y) / plot.height() > 1e-9)
          b.segments.push_back({p, q});
      }
      if (b.segments.empty()) continue;
      b.left = s.candidates[i].name;
      b.right = s.candidates[j].name;
      boundary_reaction(s.candidates[i], s.candidates[j], k.candidates[i], k.candidates[j], b);
      b.line = line_of(f);
      b.equation = line_equation(f, plot);
      d.boundaries.push_back(std::move(b));
    }
  }

  // The limits: H2O oxidised to O2,g or reduced to H2,g at 1 bar, and the
  // saturation of the candidates without a balanced element.
  const auto limit = [&](DiagramLimit::Kind kind, const Formed& f, double logK, double log_a) {
    DiagramLimit l;
    l.kind = kind;
    l.species = f.name;
    l.reaction = equation_text(with_species(f), {f.name});
    l.logK = logK;
    const Affine a = affinity(f, logK, log_a, L, false);
    if (!a.finite()) return;
    // Reduction: H2,g forms where the affinity of forming it is positive.
    l.line = line_of(a);
    l.equation = line_equation(a, plot);
    l.segments = segment_in_plot(a, plot);
    d.limits.push_back(std::move(l));
  };
  if (s.o2) limit(DiagramLimit::Kind::h2o_oxidation, *s.o2, k.o2, 0);
  if (s.h2) limit(DiagramLimit::Kind::h2o_reduction, *s.h2, k.h2, 0);
  for (std::size_t i = 0; i < s.saturating.size(); ++i)
    limit(DiagramLimit::Kind::saturation, s.saturating[i], k.saturating[i], own_log_a(s, s.saturating[i]));
}

}  // namespace

namespace {

double grid_value(const DiagramAxis& a, int i, int n) {
  return i == n - 1 ? a.max : a.min + (a.max - a.min) * static_cast<double>(i) / static_cast<double>(n - 1);
}

void raster_fields(const Setup& s, const std::vector<StateLogK>& ks, int n, Diagram& d) {
  const bool sx = is_state_variable(s.plot.x), sy = is_state_variable(s.plot.y);
  const std::size_t N = s.candidates.size();
  const auto state_of = [&](int i, int j) {
    return static_cast<std::size_t>((sx ? i : 0) + (sy ? j : 0) * (sx ? n : 1));
  };
  // The affinities at each state, then the winner at each grid point.
  std::vector<Affine> A(ks.size() * N);
  for (std::size_t st = 0; st < ks.size(); ++st) {
    const std::map<std::string, Affine> L = basis_activities(s, ks[st]);
    for (std::size_t k = 0; k < N; ++k)
      A[st * N + k] = affinity(s.candidates[k], ks[st].candidates[k], own_log_a(s, s.candidates[k]), L, true);
  }
  d.grid.x.resize(static_cast<std::size_t>(n));
  d.grid.y.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) d.grid.x[static_cast<std::size_t>(i)] = grid_value(s.plot.x, i, n);
  for (int j = 0; j < n; ++j) d.grid.y[static_cast<std::size_t>(j)] = grid_value(s.plot.y, j, n);
  const auto lin = [&](const DiagramAxis& a, double v) { return is_state_variable(a) ? 0.0 : v; };
  std::vector<int> winner(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), -1);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const Affine* a = &A[state_of(i, j) * N];
      const double px = lin(s.plot.x, d.grid.x[static_cast<std::size_t>(i)]);
      const double py = lin(s.plot.y, d.grid.y[static_cast<std::size_t>(j)]);
      int best = -1;
      double best_value = 0;
      for (std::size_t k = 0; k < N; ++k) {
        const double v = a[k].at(px, py);
        if (std::isfinite(v) && (best < 0 || v > best_value)) best = static_cast<int>(k), best_value = v;
      }
      winner[static_cast<std::size_t>(j * n + i)] = best;
    }

  // Fields: each grid point stands for the cell around it (half a cell at an edge).
  const double dx = s.plot.width() / (n - 1), dy = s.plot.height() / (n - 1);
  const auto weight = [&](int i, double h) { return (i == 0 || i == n - 1) ? h / 2 : h; };
  std::vector<double> area(N, 0), sum_x(N, 0), sum_y(N, 0);
  std::vector<std::size_t> count(N, 0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int w = winner[static_cast<std::size_t>(j * n + i)];
      const double cell = weight(i, dx) * weight(j, dy);
      if (w < 0) {
        d.unclaimed_area += cell;
        continue;
      }
      const std::size_t k = static_cast<std::size_t>(w);
      area[k] += cell;
      sum_x[k] += d.grid.x[static_cast<std::size_t>(i)];
      sum_y[k] += d.grid.y[static_cast<std::size_t>(j)];
      ++count[k];
    }
  std::vector<int> field_of(N, -1);
  for (std::size_t k = 0; k < N; ++k) {
    if (count[k] == 0) continue;
    DiagramField f;
    f.species = s.candidates[k].name;
    f.kind = s.candidates[k].kind;
    f.area = area[k];
    // The label at the field's grid point nearest its mean.
    const double mx = sum_x[k] / static_cast<double>(count[k]), my = sum_y[k] / static_cast<double>(count[k]);
    double best = -1;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (winner[static_cast<std::size_t>(j * n + i)] != static_cast<int>(k)) continue;
        const double ex = (d.grid.x[static_cast<std::size_t>(i)] - mx) / s.plot.width();
        const double ey = (d.grid.y[static_cast<std::size_t>(j)] - my) / s.plot.height();
        if (best < 0 || ex * ex + ey * ey < best)
          best = ex * ex + ey * ey, f.label = {d.grid.x[static_cast<std::size_t>(i)], d.grid.y[static_cast<std::size_t>(j)]};
      }
    field_of[k] = static_cast<int>(d.fields.size());
    d.candidates[k].has_field = true;
    d.fields.push_back(std::move(f));
  }
  // The candidate of each field, for the affinities along the boundaries.
  std::vector<std::size_t> candidate_of(d.fields.size());
  for (std::size_t k = 0; k < N; ++k)
    if (field_of[k] >= 0) candidate_of[static_cast<std::size_t>(field_of[k])] = k;
  for (int& w : winner)
    if (w >= 0) w = field_of[static_cast<std::size_t>(w)];
  d.grid.winner = winner;

  // Boundaries: where the affinities of the two winners of neighbouring grid
  // points cross on the edge between them, joined cell by cell.
  std::map<std::pair<int, int>, std::size_t> boundary_of;
  const auto crossing = [&](int i0, int j0, int i1, int j1, std::size_t p, std::size_t q) {
    const std::size_t s0 = state_of(i0, j0), s1 = state_of(i1, j1);
    const double x0 = d.grid.x[static_cast<std::size_t>(i0)], y0 = d.grid.y[static_cast<std::size_t>(j0)];
    const double x1 = d.grid.x[static_cast<std::size_t>(i1)], y1 = d.grid.y[static_cast<std::size_t>(j1)];
    const double f0 = (A[s0 * N + p] - A[s0 * N + q]).at(lin(s.plot.x, x0), lin(s.plot.y, y0));
    const double f1 = (A[s1 * N + p] - A[s1 * N + q]).at(lin(s.plot.x, x1), lin(s.plot.y, y1));
    const double t = f0 == f1 ? 0.5 : std::clamp(f0 / (f0 - f1), 0.0, 1.0);
    return DiagramPoint{x0 + t * (x1 - x0), y0 + t * (y1 - y0)};
  };
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const int ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
      std::map<std::pair<int, int>, std::vector<DiagramPoint>> points;
      std::vector<DiagramPoint> all;
      for (int e = 0; e < 4; ++e) {
        const int a = (e + 1) % 4;
        const int p = winner[static_cast<std::size_t>(cj[e] * n + ci[e])];
        const int q = winner[static_cast<std::size_t>(cj[a] * n + ci[a])];
        if (p == q || p < 0 || q < 0) continue;
        // By candidate index: the affinities are the candidates'.
        const DiagramPoint c = crossing(ci[e], cj[e], ci[a], cj[a], candidate_of[static_cast<std::size_t>(p)],
                                        candidate_of[static_cast<std::size_t>(q)]);
        points[{std::min(p, q), std::max(p, q)}].push_back(c);
        all.push_back(c);
      }
      if (all.empty()) continue;
      DiagramPoint mean{0, 0};
      for (const DiagramPoint& c : all) mean.x += c.x / static_cast<double>(all.size()), mean.y += c.y / static_cast<double>(all.size());
      for (const auto& [pair, pts] : points) {
        auto [it, fresh] = boundary_of.try_emplace(pair, d.boundaries.size());
        if (fresh) {
          DiagramBoundary b;
          const std::size_t kl = candidate_of[static_cast<std::size_t>(pair.first)];
          const std::size_t kr = candidate_of[static_cast<std::size_t>(pair.second)];
          b.left = s.candidates[kl].name;
          b.right = s.candidates[kr].name;
          boundary_reaction(s.candidates[kl], s.candidates[kr], no_number, no_number, b);
          b.logK = no_number;
          d.boundaries.push_back(std::move(b));
        }
        DiagramBoundary& b = d.boundaries[it->second];
        if (pts.size() == 2) b.segments.push_back({pts[0], pts[1]});
        else
          for (const DiagramPoint& c : pts) b.segments.push_back({c, mean});
      }
    }
}

PointState state_out(const PointState& p, const Units& u) {
  return {std::isfinite(p.T) ? temperature_out(p.T, u.temperature) : no_number,
          std::isfinite(p.P) ? pressure_out(p.P, u.pressure) : no_number, p.rho};
}

}  // namespace

Diagram compute_diagram(const Basis& basis, const DiagramRequest& r) {
  const Setup s = set_up(basis, r);
  Diagram d;
  d.x = r.x;
  d.y = r.y;
  d.elements = s.elements;
  d.psat = r.psat;
  d.water = r.water;
  d.units = r.units;
  d.total_activity = r.total_activity;
  d.activities = s.fixed_activities;
  for (const Formed& f : s.candidates) d.candidates.push_back(candidate_entry(f, false));
  for (const Formed& f : s.saturating) d.candidates.push_back(candidate_entry(f, true));
  ComputeOptions options;
  options.water = r.water;
  options.threads = r.threads;

  const bool sx = is_state_variable(r.x), sy = is_state_variable(r.y);
  // The states: one, or one per grid value of each state axis.
  std::vector<StatePoint> points;
  const int n = r.resolution;
  const auto T_of = [&](const DiagramAxis& a, int i) { return temperature_in(grid_value(a, i, n), r.units.temperature); };
  const auto P_of = [&](const DiagramAxis& a, int i) { return pressure_in(grid_value(a, i, n), r.units.pressure); };
  if (!sx && !sy) {
    points.push_back(state_point(s, s.T, s.P));
  } else {
    for (int j = 0; j < (sy ? n : 1); ++j)
      for (int i = 0; i < (sx ? n : 1); ++i) {
        double T = s.T, P = s.P;
        if (sx) (r.x.variable == AxisVariable::temperature ? T : P) = (r.x.variable == AxisVariable::temperature ? T_of(r.x, i) : P_of(r.x, i));
        if (sy) (r.y.variable == AxisVariable::temperature ? T : P) = (r.y.variable == AxisVariable::temperature ? T_of(r.y, j) : P_of(r.y, j));
        points.push_back(state_point(s, T, P));
      }
  }
  std::vector<StateLogK> ks(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    ks[i].T = points[i].T;
    ks[i].candidates.resize(s.candidates.size());
    ks[i].saturating.resize(s.saturating.size());
  }
  for (std::size_t k = 0; k < s.candidates.size(); ++k) {
    std::string why;
    const std::vector<double> v = logK_at(s, s.candidates[k], points, options, &why);
    if (!why.empty()) d.candidates[k].note = "no log K " + std::string(points.size() == 1 ? "here" : "at some states") + ": " + why;
    for (std::size_t i = 0; i < points.size(); ++i) ks[i].candidates[k] = v[i];
  }
  for (std::size_t k = 0; k < s.saturating.size(); ++k) {
    const std::vector<double> v = logK_at(s, s.saturating[k], points, options);
    for (std::size_t i = 0; i < points.size(); ++i) ks[i].saturating[k] = v[i];
  }
  const auto gas = [&](const std::optional<Formed>& g, double StateLogK::*slot) {
    if (!g) return;
    const std::vector<double> v = logK_at(s, *g, points, options);
    for (std::size_t i = 0; i < points.size(); ++i) ks[i].*slot = v[i];
  };
  gas(s.x_gas, &StateLogK::x_gas);
  gas(s.y_gas, &StateLogK::y_gas);
  gas(s.o2, &StateLogK::o2);
  gas(s.h2, &StateLogK::h2);

  if (!sx && !sy) {
    d.kind = DiagramKind::exact;
    const WaterPoint w = compute_water(points, options)[0];
    PointState st = w.state;
    if (!std::isfinite(st.T)) st = {s.T, s.psat ? no_number : s.P, no_number};
    if (std::isfinite(ks[0].T) && s.psat) ks[0].T = st.T;
    d.state = state_out(st, r.units);
    exact_fields(s, ks[0], d);
  } else {
    d.kind = DiagramKind::raster;
    PointState st{s.T, s.psat ? no_number : s.P, no_number};
    if (r.x.variable == AxisVariable::temperature || r.y.variable == AxisVariable::temperature) st.T = no_number;
    if (r.x.variable == AxisVariable::pressure || r.y.variable == AxisVariable::pressure) st.P = no_number;
    d.state = state_out(st, r.units);
    raster_fields(s, ks, n, d);
  }
  return d;
}

}  // namespace tavirkon::api

namespace tavirkon::api {

std::string_view axis_variable_name(AxisVariable v) {
  switch (v) {
    case AxisVariable::pH: return "pH";
    case AxisVariable::Eh: return "Eh";
    case AxisVariable::pe: return "pe";
    case AxisVariable::log_fO2: return "log fO2";
    case AxisVariable::log_activity: return "log a";
    case AxisVariable::log_activity_ratio: return "log a ratio";
    case AxisVariable::log_fugacity: return "log f";
    case AxisVariable::temperature: return "T";
    case AxisVariable::pressure: return "P";
  }
  return "";
}

std::string_view diagram_kind_name(DiagramKind k) { return k == DiagramKind::raster ? "raster" : "exact"; }

std::string_view limit_kind_name(DiagramLimit::Kind k) {
  switch (k) {
    case DiagramLimit::Kind::h2o_oxidation: return "h2o_oxidation";
    case DiagramLimit::Kind::h2o_reduction: return "h2o_reduction";
    case DiagramLimit::Kind::saturation: break;
  }
  return "saturation";
}

DiagramAxis parse_axis(std::string_view text) {
  const std::string t(text);
  const std::size_t b = t.rfind(':');
  const std::size_t a = b == std::string::npos || b == 0 ? std::string::npos : t.rfind(':', b - 1);
  if (a == std::string::npos)
    usage("the axis \"" + t + "\" is not VARIABLE:MIN:MAX (pH:0:14, Eh:-1:1.2, \"log a SiO2,aq:-6:-1\")");
  DiagramAxis axis;
  if (!number_in(t.substr(a + 1, b - a - 1), axis.min) || !number_in(t.substr(b + 1), axis.max))
    usage("the range of the axis \"" + t + "\" is not two numbers MIN:MAX");
  const std::string v = trimmed(t.substr(0, a));
  if (v == "pH") axis.variable = AxisVariable::pH;
  else if (v == "Eh") axis.variable = AxisVariable::Eh;
  else if (v == "pe") axis.variable = AxisVariable::pe;
  else if (v == "log fO2") axis.variable = AxisVariable::log_fO2;
  else if (v == "T") axis.variable = AxisVariable::temperature;
  else if (v == "P") axis.variable = AxisVariable::pressure;
  else if (v.starts_with("log a ")) {
    const std::string s = trimmed(v.substr(6));
    const std::size_t slash = s.rfind("/H+");
    if (slash != std::string::npos && slash > 0) {
      const std::string power = s.substr(slash + 3);
      axis.variable = AxisVariable::log_activity_ratio;
      axis.species = s.substr(0, slash);
      const int z = charge_in_name(axis.species);
      if (z <= 0) usage("the axis \"" + t + "\": a ratio to a(H+)^z takes a cation (K+, Ca+2)");
      if (!power.empty() && power != "^" + std::to_string(z))
        usage("the axis \"" + t + "\": the power of a(H+) is the charge of " + axis.species + ", " + std::to_string(z));
    } else {
      axis.variable = AxisVariable::log_activity;
      axis.species = s;
    }
  } else if (v.starts_with("log f ")) {
    axis.variable = AxisVariable::log_fugacity;
    axis.species = trimmed(v.substr(6));
  } else {
    usage("the axis variable \"" + v +
          "\" is none of pH, Eh, pe, log fO2, log a SPECIES, log a SPECIES/H+, log f GAS, T, P");
  }
  if ((axis.variable == AxisVariable::log_activity || axis.variable == AxisVariable::log_activity_ratio ||
       axis.variable == AxisVariable::log_fugacity) &&
      axis.species.empty())
    usage("the axis \"" + t + "\" names no species");
  return axis;
}

std::string axis_label(const DiagramAxis& axis) {
  switch (axis.variable) {
    case AxisVariable::log_activity: return "log a " + axis.species;
    case AxisVariable::log_activity_ratio: {
      const int z = charge_in_name(axis.species);
      return "log a " + axis.species + "/H+" + (z > 1 ? "^" + std::to_string(z) : "");
    }
    case AxisVariable::log_fugacity: return "log f " + axis.species;
    default: return std::string(axis_variable_name(axis.variable));
  }
}

std::string axis_unit(const DiagramAxis& axis, const Units& units) {
  if (axis.variable == AxisVariable::Eh) return "V";
  if (axis.variable == AxisVariable::temperature) return std::string(unit_name(units.temperature));
  if (axis.variable == AxisVariable::pressure) return std::string(unit_name(units.pressure));
  return "";
}

DiagramFormat parse_diagram_format(std::string_view text) {
  if (text == "svg") return DiagramFormat::svg;
  if (text == "json") return DiagramFormat::json;
  if (text == "csv") return DiagramFormat::csv;
  usage("unknown diagram format \"" + std::string(text) + "\" (svg, json or csv)");
}

std::string diagram_text(const Diagram& d, DiagramFormat format) {
  std::ostringstream out;
  write_diagram(out, d, format);
  return out.str();
}

}  // namespace tavirkon::api
