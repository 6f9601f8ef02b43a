#include "api/eq36_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "api/api_error.h"
#include "api/data_csv.h"
#include "api/parallel.h"
#include "api/speciation_export.h"
#include "api/units.h"
#include "api/writers.h"
#include "chemistry/chemical_formula.h"
#include "common/float_chars.h"
#include "common/open_file.h"
#include "water/shared/property_vector.h"

namespace tavirkon::api {
namespace {

constexpr double ln10 = 2.302585092994046;
constexpr double R_cal = 1.98720425864083;      // cal mol-1 K-1
constexpr double R_cm3_bar = 83.1446261815324;  // cm3 bar mol-1 K-1
constexpr double cal_per_kcal = 1000.0;

// Debye-Hueckel limiting constants of Helgeson and Kirkham (1974):
// A = a rho^1/2 (epsilon T)^-3/2, B = b rho^1/2 (epsilon T)^-1/2 (10^8 cm-1).
constexpr double dh_a = 1.824829238e6;
constexpr double dh_b = 50.29158649;

// B-dot of NaCl solutions, Helgeson (1969, Am. J. Sci. 267, 729-804), along
// the saturation curve as LLNL's databases list it; degC and kg mol-1.
constexpr std::array<std::pair<double, double>, 14> bdot_table{{
    {0, 0.0394},    {25, 0.0410},   {50, 0.0430},   {60, 0.0438},   {75, 0.0448},
    {100, 0.0460},  {125, 0.0466},  {150, 0.0470},  {175, 0.0473},  {200, 0.0470},
    {225, 0.0441},  {250, 0.0340},  {275, 0.0079},  {300, 0.0},
}};

// Activity coefficient of CO2(aq) in NaCl solutions, Drummond (1981), as
// the data0 layout writes its five coefficients.
constexpr std::string_view drummond_lines =
    "        -1.0312              0.0012806\n"
    "          255.9                 0.4445\n"
    "      -0.001606\n";

constexpr std::string_view rule = "+--------------------------------------------------------------------\n";
constexpr std::size_t classic_count = 8;
constexpr std::size_t max_range_points = 5;  // interpolating polynomials of degree 4 at most
constexpr std::string_view redox_gas = "O2,g";
constexpr double no_data = 500.0;  // what EQPT reads as "not known"

std::vector<int> range_sizes(std::size_t n, bool classic) {
  if (classic) return {4, 5};
  const std::size_t intervals = n - 1;
  const std::size_t k = (intervals + max_range_points - 2) / (max_range_points - 1);
  std::vector<int> out;
  for (std::size_t i = 0; i < k; ++i) {
    const std::size_t span = intervals / k + (i < intervals % k ? 1 : 0);
    out.push_back(static_cast<int>(span + 1));
  }
  return out;
}

struct Planned {
  std::string name;
  Eq36Species::Role role;
  std::vector<Term> terms;  // the dissociation, database names; empty for the strict basis
  std::string refusal;
};

// The dissociation of a species into the basis, its electrons written as
// O2(g): e- = 1/2 H2O - H+ - 1/4 O2(g).
std::vector<Term> dissociation(const FormationReaction& f) {
  std::vector<Term> terms{{f.species, -1.0}};
  const auto add = [&](const std::string& name, double c) {
    for (Term& t : terms)
      if (t.name == name) {
        t.coefficient += c;
        return;
      }
    terms.push_back({name, c});
  };
  for (const BasisTerm& t : f.basis) {
    const double c = -t.coefficient.value();
    if (t.name == electron_name) {
      add("H2O", 0.5 * c);
      add("H+", -c);
      add(std::string(redox_gas), -0.25 * c);
    } else {
      add(t.name, c);
    }
  }
  terms.erase(std::remove_if(terms.begin() + 1, terms.end(), [](const Term& t) { return t.coefficient == 0; }),
              terms.end());
  return terms;
}

Eq36Species::Role role_of(SpeciesKind kind) {
  switch (kind) {
    case SpeciesKind::mineral: return Eq36Species::Role::solid;
    case SpeciesKind::gas: return Eq36Species::Role::gas;
    case SpeciesKind::aqueous: break;
  }
  return Eq36Species::Role::aqueous;
}

std::vector<Planned> plan(const Basis& basis, const Eq36Request& request) {
  const Database& db = basis.database();
  std::vector<Planned> out;
  for (const BasisSpecies& b : basis.species())
    if (!b.secondary && b.name != electron_name) out.push_back({b.name, Eq36Species::Role::basis, {}, ""});
  out.push_back({std::string(redox_gas), Eq36Species::Role::basis, {}, ""});
  for (const BasisSpecies& b : basis.species())
    if (b.secondary) out.push_back({b.name, Eq36Species::Role::auxiliary, dissociation(basis.formation(b.name)), ""});
  const bool every = request.species.empty();
  for (const std::string& name : every ? db.names() : request.species) {
    if (basis.find(name) != nullptr) continue;
    if (std::any_of(out.begin(), out.end(), [&](const Planned& p) { return p.name == name && p.role != Eq36Species::Role::basis; }))
      continue;
    const SpeciesEntry& s = db.species(name);  // a name not in the database is refused with close names
    Planned p{name, role_of(s.kind), {}, ""};
    if (name == redox_gas) {
      p.terms = {{name, -1.0}, {name, 1.0}};
    } else {
      try {
        p.terms = dissociation(basis.formation(name));
      } catch (const Error& e) {
        if (!every) throw;
        p.refusal = e.what();
      }
    }
    out.push_back(std::move(p));
  }
  return out;
}

ChemicalFormula formula_of(std::string_view name, std::string_view formula) {
  ChemicalFormula parsed;
  std::string error;
  if (!parse_chemical_formula(formula, parsed, error))
    throw Error("the formula of " + std::string(name) + " cannot be read: " + error);
  return parsed;
}

bool any_number(const std::vector<double>& v) {
  return std::any_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// The grid values of one species: its reaction, or for the strict basis its
// own H and V (H+ by convention zero).
void evaluate(const Database& db, const Planned& p, const WaterStates& states, bool extended, Eq36Species& s) {
  const std::size_t n = states.size();
  s.logK.assign(n, no_number);
  s.dH.assign(n, no_number);
  s.dV.assign(n, no_number);
  if (p.role == Eq36Species::Role::basis) {
    if (!extended) return;
    if (p.name == "H+") {
      s.dH.assign(n, 0.0);
      s.dV.assign(n, 0.0);
      return;
    }
    const std::vector<SpeciesPoint> own = compute_species(db, p.name, states);
    for (std::size_t i = 0; i < n; ++i) {
      s.dH[i] = own[i].H / cal_per_kcal;
      s.dV[i] = own[i].V;
    }
    return;
  }
  const Reaction reaction(db, p.terms);
  const std::vector<ReactionPoint> r = compute_reaction(reaction, states);
  for (std::size_t i = 0; i < n; ++i) {
    s.logK[i] = r[i].logK;
    s.dH[i] = r[i].dH / cal_per_kcal;
    s.dV[i] = r[i].dV;
  }
}

}  // namespace

DebyeHuckel debye_huckel(double T_C, double rho, double epsilon, double alpha, double beta, double Y, double Q) {
  const double T = T_C + kelvin_offset;
  DebyeHuckel d;
  d.A = dh_a * std::sqrt(rho) / std::pow(epsilon * T, 1.5);
  d.B = dh_b * std::sqrt(rho) / std::sqrt(epsilon * T);
  // dln(epsilon)/dT = epsilon Y and dln(epsilon)/dP = epsilon Q, since Z = -1/epsilon.
  const double dlnA_dT = -0.5 * alpha - 1.5 * epsilon * Y - 1.5 / T;
  const double dlnA_dP = 0.5 * beta - 1.5 * epsilon * Q;
  const double dlnB_dT = -0.5 * alpha - 0.5 * epsilon * Y - 0.5 / T;
  const double dlnB_dP = 0.5 * beta - 0.5 * epsilon * Q;
  d.A_H = 2 * ln10 * R_cal * T * T * d.A * dlnA_dT / cal_per_kcal;
  d.A_V = -2 * ln10 * R_cm3_bar * T * d.A * dlnA_dP;
  d.B_H = 2 * ln10 * R_cal * T * T * d.B * dlnB_dT * 1e8 / 1e9;
  d.B_V = 2 * ln10 * R_cm3_bar * T * d.B * dlnB_dP * 1e8 / 1e6;
  return d;
}

double helgeson_bdot(double T_C) {
  if (T_C <= bdot_table.front().first) return bdot_table.front().second;
  for (std::size_t i = 1; i < bdot_table.size(); ++i)
    if (T_C <= bdot_table[i].first) {
      const auto [t0, b0] = bdot_table[i - 1];
      const auto [t1, b1] = bdot_table[i];
      return b0 + (b1 - b0) * (T_C - t0) / (t1 - t0);
    }
  return 0.0;
}

IonSizes IonSizes::parse(std::string_view text, const std::string& source) {
  IonSizes out;
  for (const auto& [number, line] : csv_rows(text)) {
    const std::size_t c1 = line.find(','), c2 = c1 == std::string::npos ? c1 : line.find(',', c1 + 1);
    Size s;
    bool ok = c1 != std::string::npos && c1 > 0 && c2 != std::string::npos;
    if (ok) {
      const std::string a = line.substr(c1 + 1, c2 - c1 - 1), f = line.substr(c2 + 1);
      const auto [end, ec] = float_from_chars(a.data(), a.data() + a.size(), s.size);
      ok = ec == std::errc{} && end == a.data() + a.size() && std::isfinite(s.size) && s.size > 0 &&
           (f == "0" || f == "-1");
      s.flag = f == "-1" ? -1 : 0;
    }
    if (!ok) throw Error(source + ":" + std::to_string(number) + ": not \"name,size,flag\" (flag 0 or -1): " + line);
    out.table_.emplace_back(line.substr(0, c1), s);
  }
  return out;
}

IonSizes IonSizes::read(const std::string& path) {
  return parse(read_data_file(path, "ion sizes"), path);
}

IonSizes IonSizes::bundled() { return read(bundled_data_directory() + "/eq36_ion_sizes.csv"); }

IonSizes::Size IonSizes::of(std::string_view eq36_name, int charge) const {
  for (const auto& [name, s] : table_)
    if (name == eq36_name) return s;
  if (charge == 0) return {3.0, 0};
  if (charge < 0) return {4.0, 0};
  return {std::min(4.0 + 0.5 * (charge - 1), 6.0), 0};
}

std::vector<StatePoint> eq36_classic_points() { return speciation_points(); }

Eq36Database eq36_database(const Basis& basis, const Eq36Request& request, const AtomicWeights& weights) {
  const std::vector<StatePoint>& points = request.points;
  if (points.size() < 2) throw Error("an EQ3/6 database needs at least 2 temperatures");
  for (std::size_t i = 1; i < points.size(); ++i)
    if (!(points[i].T > points[i - 1].T)) throw Error("the temperatures of an EQ3/6 database must increase");
  if (!request.extended && points.size() != classic_count)
    throw Error("the classic EQ3/6 layout takes the 8 temperatures 0.01-300 C");
  const Database& db = basis.database();
  const Eq36Names names(db);
  const std::vector<Planned> planned = plan(basis, request);

  Eq36Database out;
  out.water = request.compute.water;
  out.points = points;
  out.extended = request.extended;
  out.ranges = range_sizes(points.size(), !request.extended);

  // H2O at each point once, for every species.
  const WaterStates states(points, request.compute.water);
  std::vector<Eq36Species> done(planned.size());
  const std::vector<std::string> failed = evaluate_each(
      planned.size(), request.compute.threads, request.compute.cancel,
      [&](std::size_t i) { return !planned[i].refusal.empty(); },
      [&](std::size_t i) { evaluate(db, planned[i], states, request.extended, done[i]); });

  // H2O: the Debye-Hueckel parameters and the pressures of the grid.
  for (std::size_t i = 0; i < points.size(); ++i) {
    const WaterPoint w = states.water(i);
    const auto at = [&](int slot) { return w.props[static_cast<std::size_t>(slot)]; };
    out.P.push_back(w.state.P);
    out.debye_huckel.push_back(debye_huckel(points[i].T, w.state.rho, at(slot::dielectric_constant),
                                            at(slot::expansivity), at(slot::compressibility), at(slot::born_y),
                                            at(slot::born_q)));
    out.bdot.push_back(helgeson_bdot(points[i].T));
  }
  const Reaction eh(db, {{"H2O", -2}, {std::string(redox_gas), 1}, {"H+", 4}, {std::string(electron_name), 4}});
  for (const ReactionPoint& r : compute_reaction(eh, states)) {
    out.eh_logK.push_back(r.logK);
    out.eh_dH.push_back(r.dH / cal_per_kcal);
    out.eh_dV.push_back(r.dV);
  }

  std::map<std::string, std::string, std::less<>> refs_of;
  std::map<std::string, double, std::less<>> volume_of;
  for (const SpeciesParameters& row : db.rows()) {
    refs_of[row.name] = row.refs;
    volume_of[row.name] = row.V;
  }
  std::set<std::string> missing;  // basis species left out: what dissociates into them goes too
  std::set<std::string> keys;
  for (std::size_t i = 0; i < planned.size(); ++i) {
    const Planned& p = planned[i];
    Eq36Species& s = done[i];
    std::string reason = !p.refusal.empty() ? p.refusal : failed[i];
    const bool strict = p.role == Eq36Species::Role::basis;
    if (reason.empty() && !strict && !any_number(s.logK)) reason = "no log K at any temperature of the grid";
    if (reason.empty())
      for (const Term& t : p.terms)
        if (missing.count(t.name) != 0) reason = "dissociates into " + t.name + ", which is left out";
    if (!reason.empty()) {
      if (p.role == Eq36Species::Role::auxiliary || strict) missing.insert(p.name);
      out.left_out.emplace_back(p.name, reason);
      continue;
    }
    const std::string formula = p.name == "H2O" ? "H2O" : p.name == "H+" ? "H+" : db.species(p.name).formula;
    s.name = p.name;
    s.eq36 = names.eq36(p.name);
    s.role = p.role;
    ChemicalFormula parsed = formula_of(p.name, formula);
    s.elements = std::move(parsed.elements);
    s.charge = parsed.charge;
    if (p.role == Eq36Species::Role::solid) s.volume = volume_of[p.name];
    for (const Term& t : p.terms) s.reaction.emplace_back(t.name == "H2O" ? "H2O" : names.eq36(t.name), t.coefficient);
    s.refs = refs_of[p.name];
    std::string_view k = s.refs;
    while (!k.empty()) {
      const std::size_t e = std::min(k.find(';'), k.size());
      if (e > 0) keys.insert(std::string(k.substr(0, e)));
      k.remove_prefix(std::min(e + 1, k.size()));
    }
    if (strict && p.name != redox_gas) {
      const BasisSpecies* b = basis.find(p.name);
      const std::string element = p.name == "H2O" ? "O" : b->element;
      out.elements.emplace_back(element, weights.of(element));
    }
    out.species.push_back(std::move(s));
  }
  if (!missing.empty()) {
    // A strict basis species left out takes its element with it.
    for (const auto& m : missing)
      if (m == "H2O" || m == "H+" || m == redox_gas) throw Error("the EQ3/6 basis needs " + m + ": " + m + " is left out");
  }
  for (const auto& [key, text] : db.references())
    if (keys.count(key) != 0) out.references.emplace_back(key, text);
  return out;
}

namespace {

std::string fixed(double v, int width, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, v + 0.0);
  return buffer;
}

// A reaction coefficient: four decimals as LLNL writes them, up to six
// where four would unbalance the reaction (the 1/3 and 1/6 of UO2.3333).
std::string coefficient_text(double c) {
  for (int decimals = 4; decimals < 6; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    if (std::abs(std::round(c * scale) / scale - c) < 1e-9) return fixed(c, 10, decimals);
  }
  return fixed(c, 10, 6);
}

void write_grid(std::ostream& out, const std::vector<double>& v, std::size_t per_line) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i % per_line == 0) out << "     ";
    out << fixed(std::isfinite(v[i]) ? v[i] : no_data, 10, 4);
    if (i % per_line == per_line - 1 || i + 1 == v.size()) out << '\n';
  }
}

template <class F>
std::vector<double> column(const std::vector<DebyeHuckel>& d, F f) {
  std::vector<double> v;
  for (const DebyeHuckel& x : d) v.push_back(f(x));
  return v;
}

std::string padded(std::string_view s, std::size_t width) {
  std::string out(s);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

// Title lines of at most 79 characters: a long text is broken at blanks.
void title_line(std::ostream& out, const std::string& text) {
  std::string rest = text;
  while (rest.size() > 79) {
    std::size_t cut = rest.rfind(' ', 79);
    if (cut == std::string::npos || cut == 0) cut = 79;
    out << rest.substr(0, cut) << '\n';
    rest = "  " + rest.substr(cut + (rest[cut] == ' ' ? 1 : 0));
  }
  out << rest << '\n';
}

const char* type_text(Eq36Species::Role r) {
  switch (r) {
    case Eq36Species::Role::basis: return "basis";
    case Eq36Species::Role::auxiliary: return "aux";
    case Eq36Species::Role::aqueous: return "aqueous";
    case Eq36Species::Role::solid: return "solid";
    case Eq36Species::Role::gas: return "gas";
  }
  return "aqueous";
}

void write_species(std::ostream& out, const Eq36Species& s, const Eq36Database& data, std::size_t per_line) {
  out << s.eq36 << '\n';
  out << "     sp.type =  " << type_text(s.role) << '\n';
  out << "*    database name = " << s.name << (s.refs.empty() ? "" : "; refs " + s.refs) << '\n';
  const bool phase = s.role == Eq36Species::Role::solid || s.role == Eq36Species::Role::gas;
  if (phase)
    out << "     V0PrTr  = " << fixed(s.volume, 9, 3) << " cm**3/mol\n";
  else
    out << "     charge  = " << fixed(s.charge, 5, 1) << '\n';
  out << "****\n" << "     " << s.elements.size() << " element(s):\n";
  for (std::size_t i = 0; i < s.elements.size(); ++i) {
    if (i % 3 == 0) out << "    ";
    const bool last = i % 3 == 2 || i + 1 == s.elements.size();
    out << fixed(s.elements[i].second, 8, 4) << ' ' << (last ? s.elements[i].first : padded(s.elements[i].first, 8));
    out << (last ? "\n" : "     ");
  }
  out << "****\n";
  if (!s.reaction.empty()) {
    out << "     " << s.reaction.size() << " species in aqueous dissociation reaction:\n";
    for (std::size_t i = 0; i < s.reaction.size(); ++i) {
      const bool last = i % 2 == 1 || i + 1 == s.reaction.size();
      out << ' ' << coefficient_text(s.reaction[i].second) << "  "
          << (last ? s.reaction[i].first : padded(s.reaction[i].first, eq36_name_width));
      out << (last ? "\n" : " ");
    }
    out << "* Log K\n";
    write_grid(out, s.logK, per_line);
  }
  if (data.extended) {
    out << (s.role == Eq36Species::Role::basis ? "* Enthalpy of formation (kcal/mol)\n" : "* Enthalpy (kcal/mol)\n");
    write_grid(out, s.dH, per_line);
    out << "* Volume (cm**3/mol)\n";
    write_grid(out, s.dV, per_line);
  }
  out << rule;
}

}  // namespace

void write_eq36(std::ostream& out, const Eq36Database& data, const IonSizes& sizes, const Eq36Options& options) {
  const std::size_t per_line = data.extended ? 6 : 4;
  const std::size_t n = data.points.size();
  std::vector<double> T;
  for (const StatePoint& p : data.points) T.push_back(p.T);

  out << "data0.tvk\n";
  title_line(out, "EQ3/6 database (B-dot activity model) written by TAVIRKON" +
                      (options.command.empty() ? std::string() : ": " + options.command));
  SpeciationExport described;
  described.water = data.water;
  described.points = data.points;
  title_line(out, export_description(described).front());
  title_line(out, "Every log K, enthalpy and volume, A_gamma and B_gamma (and their T and P derivatives) and the "
                  "Eh reaction 2 H2O = O2(g) + 4 H+ + 4 e- from TAVIRKON's equations.");
  title_line(out, "B-dot: Helgeson (1969, Am. J. Sci. 267, 729-804), NaCl solutions along the saturation curve; not "
                  "known above 300 C, where it is 0 (as in LLNL's databases). B-dot_H and B-dot_V: not known, 0.");
  title_line(out, "CO2(aq) activity coefficient: the polynomial of Drummond (1981, PhD thesis, Pennsylvania State "
                  "University), fitted to 0-300 C. The layout has no H2O activity parameters.");
  title_line(out, "Ion sizes: data/eq36_ion_sizes.csv (Kielland 1937, J. Am. Chem. Soc. 59, 1675; a default by "
                  "charge otherwise).");
  if (data.extended) {
    out << "Standard data grid parameters:\n";
    out << "   NO. OF TEMPERATURE RANGES =  " << data.ranges.size() << '\n';
    for (std::size_t r = 0; r < data.ranges.size(); ++r)
      out << "   NO. OF POINTS IN RANGE " << r + 1 << "  =  " << data.ranges[r] << '\n';
    out << "Data grid flags:\n   ENTHALPY  = ON\n   VOLUME    = ON\n\nEnd of title\n";
  }
  out << rule << "Miscellaneous parameters\n" << rule;
  out << "Temperature limits (degC)\n     " << fixed(T.front(), 10, 4) << fixed(T.back(), 10, 4) << '\n';
  out << (data.extended ? "Temperature grid (degC)\n" : "temperatures\n");
  write_grid(out, T, per_line);
  out << (data.extended ? "Pressure grid (bars)\n" : "pressures\n");
  write_grid(out, data.P, per_line);
  const auto& dh = data.debye_huckel;
  if (data.extended) {
    std::vector<double> half;
    for (double p : data.P) half.push_back(std::min(500.0, 0.5 * p));
    out << "Pressure envelope half-width (bars)\n";
    write_grid(out, half, per_line);
    out << "Debye-Huckel A_gamma (kg**0.5/mol**0.5)\n";
    write_grid(out, column(dh, [](const DebyeHuckel& d) { return d.A; }), per_line);
    out << "Debye-Huckel A_H (kcal*kg**0.5/mol**1.5)\n";
    write_grid(out, column(dh, [](const DebyeHuckel& d) { return d.A_H; }), per_line);
    out << "Debye-Huckel A_V (cm**3*kg**0.5/mol**1.5)\n";
    write_grid(out, column(dh, [](const DebyeHuckel& d) { return d.A_V; }), per_line);
    out << "Debye-Huckel B_gamma (kg**0.5/mol**0.5/cm (10**-8))\n";
    write_grid(out, column(dh, [](const DebyeHuckel& d) { return d.B; }), per_line);
    out << "Debye-Huckel B_H (cal*kg**0.5/cm/mol**1.5 (10**-9)\n";
    write_grid(out, column(dh, [](const DebyeHuckel& d) { return d.B_H; }), per_line);
    out << "Debye-Huckel B_V (cm**2*kg**0.5/mol**-1.5 (10**-6)\n";
    write_grid(out, column(dh, [](const DebyeHuckel& d) { return d.B_V; }), per_line);
    out << "B-dot\n";
    write_grid(out, data.bdot, per_line);
    out << "B-dot_H\n";
    write_grid(out, std::vector<double>(n, 0.0), per_line);
    out << "B-dot_V\n";
    write_grid(out, std::vector<double>(n, 0.0), per_line);
  } else {
    out << "debye huckel a (adh)\n";
    write_grid(out, column(dh, [](const DebyeHuckel& d) { return d.A; }), per_line);
    out << "debye huckel b (bdh)\n";
    write_grid(out, column(dh, [](const DebyeHuckel& d) { return d.B; }), per_line);
    out << "bdot\n";
    write_grid(out, data.bdot, per_line);
  }
  out << "cco2   (coefficients for the Drummond (1981) polynomial)\n" << drummond_lines;
  if (data.extended) {
    out << "Eh reaction: logKr (2H2O <===> O2,g + 4H+ + 4e-)\n";
    write_grid(out, data.eh_logK, per_line);
    out << "Eh reaction: delH0r (kcal)\n";
    write_grid(out, data.eh_dH, per_line);
    out << "Eh reaction: delV0r (cm**3)\n";
    write_grid(out, data.eh_dV, per_line);
  } else {
    out << "log k for eh reaction\n";
    write_grid(out, data.eh_logK, per_line);
  }

  out << rule << "bdot parameters\n" << rule << "*  species name                 azer0  neutral ion type\n";
  for (const Eq36Species& s : data.species) {
    const bool aqueous = s.role == Eq36Species::Role::basis || s.role == Eq36Species::Role::auxiliary ||
                         s.role == Eq36Species::Role::aqueous;
    if (!aqueous || s.name == "H2O") continue;  // O2(g) too, as LLNL's databases list it
    const IonSizes::Size z = sizes.of(s.eq36, s.charge);
    out << padded(s.eq36, eq36_name_width) << "       " << fixed(z.size, 7, 4) << "    " << (z.flag < 0 ? "-1" : " 0")
        << '\n';
  }
  out << rule << "elements\n" << rule;
  for (const auto& [symbol, weight] : data.elements) out << padded(symbol, 8) << fixed(weight, 10, 5) << '\n';

  // The strict basis: H2O, then the element species, then O2(g) last.
  out << rule << "basis species\n" << rule;
  for (const Eq36Species& s : data.species)
    if (s.role == Eq36Species::Role::basis) write_species(out, s, data, per_line);
  const auto rest = [&](const char* title, Eq36Species::Role role) {
    out << title << '\n' << rule;
    for (const Eq36Species& s : data.species)
      if (s.role == role) write_species(out, s, data, per_line);
  };
  rest("auxiliary basis species", Eq36Species::Role::auxiliary);
  rest("aqueous species", Eq36Species::Role::aqueous);
  rest("solids", Eq36Species::Role::solid);
  out << "liquids\n" << rule;
  rest("gases", Eq36Species::Role::gas);
  out << "solid solutions\n" << rule;
  out << "references\n" << "+---------------------------------------------------\n";
  for (const auto& [key, text] : data.references) out << key << ": " << text << '\n';
  if (!data.left_out.empty()) {
    out << "Left out:\n";
    for (const auto& [name, reason] : data.left_out) out << "  " << name << ": " << reason << '\n';
  }
  out << "stop.\n";
}

}  // namespace tavirkon::api
