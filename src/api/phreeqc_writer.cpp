#include "api/phreeqc_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "api/api_error.h"
#include "api/units.h"
#include "api/writers.h"
#include "chemistry/chemical_formula.h"
#include "species/species_constants.h"

namespace tavirkon::api {
namespace {

constexpr std::string_view empty_hydrate = ":0H2O";
constexpr std::string_view gas_suffix = ",g";
constexpr std::string_view phreeqc_gas_suffix = "(g)";

// PHREEQC's log K refer to 1 atm; above it PHREEQC subtracts
// dV (P - 1 atm) / (ln 10 R T) of the reaction.
constexpr double standard_atmosphere_bar = 1.01325;
constexpr double joules_per_cm3_bar = 0.1;

// The formula without its charge, and the charge.
std::pair<std::string, int> body_and_charge(std::string_view name, std::string_view formula) {
  // The parser checks the formula and supplies the charge; the body is cut from the original text,
  // so the order and grouping of its elements stay as written.
  ChemicalFormula parsed;
  std::string error;
  if (!parse_chemical_formula(formula, parsed, error))
    throw Error("the formula of " + std::string(name) + " cannot be read: " + error);
  std::string body(formula);
  // A charge in parentheses, as in Ca(+2) or a final (0), is cut at the last "(". A group such as
  // (OH) does not match, since a sign or exactly "(0)" must follow the parenthesis.
  const std::size_t open = body.find_last_of('(');
  if (body.ends_with(")") && open != std::string::npos &&
      (body[open + 1] == '+' || body[open + 1] == '-' || body.substr(open) == "(0)")) {
    body.erase(open);
  } else {
    // Steps back over final digits and cuts only if a sign stands before them: Ca+2 becomes Ca,
    // while SiO2 stops at the O and keeps its 2.
    std::size_t i = body.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(body[i - 1])) != 0) --i;
    if (i > 0 && (body[i - 1] == '+' || body[i - 1] == '-')) body.erase(i - 1);
  }
  // A hydrate's separator, "*" or the middle dot in UTF-8, becomes the colon PHREEQC uses:
  // CaSO4*2H2O is written CaSO4:2H2O. The search can restart from the beginning because the
  // replacement holds neither mark.
  for (std::string_view dot : {"*", "\xc2\xb7"})
    for (std::size_t at = body.find(dot); at != std::string::npos; at = body.find(dot))
      body.replace(at, dot.size(), ":");
  return {body, parsed.charge};
}

// A charge of one is a bare sign: 2 gives "+2", -1 gives "-", and 0 gives nothing.
std::string charge_text(int z) {
  if (z == 0) return "";
  const std::string sign = z > 0 ? "+" : "-";
  return std::abs(z) == 1 ? sign : sign + std::to_string(std::abs(z));
}

// At least one blank is added even when the text fills or exceeds the width, so neighbouring
// columns never run together.
std::string padded(std::string_view text, std::size_t width) {
  std::string s(text);
  s.append(s.size() < width ? width - s.size() : 1, ' ');
  return s;
}

// "2 Fe+2 + 0.5 O2 = ..." with PHREEQC's names; the first term of `first`
// opens its side.
struct SideTerm {
  std::string name;
  double coefficient;  // > 0
};

// A coefficient of 1 is left out. The sign is not written here: callers choose the side by it and
// pass the magnitude.
std::string side_text(const std::vector<SideTerm>& side) {
  std::string text;
  for (const SideTerm& t : side) {
    if (!text.empty()) text += " + ";
    if (t.coefficient != 1) text += shortest_text(t.coefficient) + " ";
    text += t.name;
  }
  return text;
}

// The entry lines after the reaction: log_k, -delta_h and the fit, with log K
// multiplied by `sign` (-1 for the dissolution of a phase). Where 25 C and
// 1 bar lie outside the H2O model (DEW) there is no log_k: the fit alone
// gives log K.
void write_constants(std::ostream& out, const ExportedReaction& r, const LogKFit& fit, double sign) {
  if (std::isfinite(r.logK25)) out << "    log_k     " << shortest_text(sign * r.logK25 + 0.0) << '\n';
  if (r.formation.identity()) return;
  if (std::isfinite(r.dH25)) out << "    -delta_h  " << shortest_text(sign * r.dH25 / 1000.0 + 0.0) << " kcal\n";
  if (fit.terms == 0) return;
  out << "    -analytical_expression";
  for (int j = 0; j < fit.terms; ++j) out << ' ' << shortest_text(sign * fit.A[static_cast<std::size_t>(j)] + 0.0);
  out << '\n';
}

std::string range_text(const SpeciationExport& data, const ExportedReaction& r, const LogKFit& fit) {
  double lo = INFINITY, hi = -INFINITY;
  for (std::size_t i = 0; i < data.fit_points.size(); ++i)
    if (std::isfinite(r.fit_logK[i])) {
      lo = std::min(lo, data.fit_points[i].T);
      hi = std::max(hi, data.fit_points[i].T);
    }
  return shortest_text(lo) + "-" + shortest_text(hi) + " C, " + std::to_string(fit.points) + " points";
}

// The coefficient of H2O in the formation reaction, products positive.
double h2o_produced(const FormationReaction& f) {
  for (const BasisTerm& t : f.basis)
    if (t.name == "H2O") return t.coefficient.value();
  return 0;
}

}  // namespace

double phreeqc_volume_term(double T, double P, double rho) {
  const double dP = std::max(0.0, P - standard_atmosphere_bar);
  const double RT = gas_constant * joules_per_calorie * (T + kelvin_offset);
  return h2o_molar_mass / rho * dP * joules_per_cm3_bar / (std::log(10.0) * RT);
}

std::vector<double> phreeqc_fit_logK(std::span<const StatePoint> fit_points, std::span<const PointState> fit_water,
                                     const FormationReaction& formation, std::span<const double> fit_logK) {
  const double h2o = h2o_produced(formation);
  std::vector<double> logK;
  logK.reserve(fit_points.size());
  for (std::size_t i = 0; i < fit_points.size(); ++i) {
    const PointState& w = fit_water[i];
    logK.push_back(fit_logK[i] + (h2o == 0 ? 0.0 : h2o * phreeqc_volume_term(fit_points[i].T, w.P, w.rho)));
  }
  return logK;
}

LogKFit phreeqc_fit(const SpeciationExport& data, const ExportedReaction& r) {
  if (r.fit.terms == 0 || data.fit_of == FitOf::phreeqc) return r.fit;
  std::vector<double> logK = phreeqc_fit_logK(data.fit_points, data.fit_water, r.formation, r.fit_logK);
  std::vector<double> T;
  for (const StatePoint& p : data.fit_points) T.push_back(p.T + kelvin_offset);
  const std::optional<FitAnchor> anchor = reference_anchor(data.fit_points, logK);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < logK.size(); ++i)
    if (std::isfinite(logK[i])) {
      T[kept] = T[i];
      logK[kept++] = logK[i];
    }
  T.resize(kept);
  logK.resize(kept);
  return fit_logk(T, logK, r.fit.terms, anchor);
}

std::string phreeqc_phase_name(std::string_view name) {
  std::string s(name);
  // The gas suffix must be handled before the commas: otherwise CO2,g would become CO2_g and no
  // longer be marked as a gas.
  if (s.ends_with(gas_suffix)) s.replace(s.size() - gas_suffix.size(), gas_suffix.size(), phreeqc_gas_suffix);
  std::replace(s.begin(), s.end(), ',', '_');
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

std::string phase_name_from_phreeqc(std::string_view phreeqc_name) {
  std::string s(phreeqc_name);
  std::replace(s.begin(), s.end(), '_', ',');
  if (s.ends_with(phreeqc_gas_suffix))
    s.replace(s.size() - phreeqc_gas_suffix.size(), phreeqc_gas_suffix.size(), gas_suffix);
  return s;
}

PhreeqcNames::PhreeqcNames(const Database& db) {
  std::map<std::string, int, std::less<>> seen;  // aqueous names taken, by formula
  for (const std::string& name : db.names()) {
    const SpeciesEntry& s = *db.find(name);
    std::string p;
    if (s.kind == SpeciesKind::aqueous) {
      const auto [body, z] = body_and_charge(name, s.formula);
      // The key includes the charge, so ions of one composition but different charge are counted
      // apart. A new key starts at 0, and the count before this species is the number of empty
      // hydrates it gets. Changing the order of db.names() would therefore rename isomers.
      const int earlier = seen[body + charge_text(z)]++;
      p = body;
      for (int k = 0; k < earlier; ++k) p += empty_hydrate;
      p += charge_text(z);
      aqueous_from_[p] = name;
    } else {
      p = phreeqc_phase_name(name);
      phases_from_[p] = name;
    }
    to_phreeqc_[name] = p;
  }
  // Set after the loop, so that water and the electron keep these names even if the database has
  // entries for them.
  for (const char* fixed : {"H2O", "e-"}) {
    to_phreeqc_[fixed] = fixed;
    aqueous_from_[fixed] = fixed;
  }
}

const std::string& PhreeqcNames::phreeqc(std::string_view name) const {
  const auto it = to_phreeqc_.find(name);
  if (it == to_phreeqc_.end()) throw Error(std::string(name) + " is not in the database");
  return it->second;
}

std::string PhreeqcNames::tavirkon(std::string_view phreeqc_name, SpeciesKind kind) const {
  // Aqueous species and phases have separate tables, since a mineral may be named by the same text
  // as a dissolved species; the kind decides which is searched.
  const auto& from = kind == SpeciesKind::aqueous ? aqueous_from_ : phases_from_;
  const auto it = from.find(phreeqc_name);
  if (it == from.end()) throw Error("no species of the database is " + std::string(phreeqc_name) + " in PHREEQC");
  return it->second;
}

void write_phreeqc(std::ostream& out, const SpeciationExport& data, const Database& db, const Basis& basis,
                   const AtomicWeights& weights, const PhreeqcOptions& options) {
  const PhreeqcNames names(db);
  std::map<std::string, std::string> refs_of;  // species -> citation keys
  for (const SpeciesParameters& row : db.rows()) refs_of[row.name] = row.refs;

  out << "# PHREEQC database written by TAVIRKON";
  if (!options.command.empty()) out << ": " << options.command;
  out << '\n';
  for (const std::string& line : export_description(data)) out << "# " << line << '\n';
  out << "# Aqueous species are named by their formula (the k-th species of one formula adds k-1 \":0H2O\");\n"
         "# phases by their database name, a final \",g\" written \"(g)\" and other commas \"_\". The comment\n"
         "# above each entry names the species as the database does, with its citation keys.\n";
  std::set<std::string> keys;
  for (const ExportedReaction& r : data.reactions) {
    std::string_view k = refs_of[r.species];
    while (!k.empty()) {
      const std::size_t end = std::min(k.find(';'), k.size());
      if (end > 0) keys.insert(std::string(k.substr(0, end)));
      k.remove_prefix(std::min(end + 1, k.size()));
    }
  }
  if (!keys.empty()) out << "#\n# References\n";
  for (const auto& [key, text] : db.references())
    if (keys.count(key) != 0) out << "#   " << key << ": " << text << '\n';

  // Master species: the element (and the element in each valence where the
  // basis holds secondary species), its species, alkalinity and weights.
  out << "\nSOLUTION_MASTER_SPECIES\n";
  const auto exported = [&](const std::string& name) {
    return std::any_of(data.reactions.begin(), data.reactions.end(),
                       [&](const ExportedReaction& r) { return r.species == name; });
  };
  const auto has_secondary = [&](const std::string& element) {
    return std::any_of(basis.species().begin(), basis.species().end(),
                       [&](const BasisSpecies& b) { return b.secondary && b.element == element && exported(b.name); });
  };
  const auto master_line = [&](const std::string& element, const BasisSpecies& b, bool with_element_weight) {
    const std::string gfw = b.element == "E" ? "0" : shortest_text(weights.of(b.element));
    out << padded(element, 10) << padded(names.phreeqc(b.name), 14) << padded(shortest_text(b.alkalinity), 6) << gfw;
    if (with_element_weight) out << "  " << gfw;
    out << '\n';
  };
  for (const BasisSpecies& b : basis.species()) {
    if (b.secondary) continue;
    master_line(b.element, b, true);
    if (!has_secondary(b.element)) continue;
    master_line(b.element + "(" + valence_text(b.valence) + ")", b, false);
    for (const BasisSpecies& s : basis.species())
      if (s.secondary && s.element == b.element && exported(s.name))
        master_line(s.element + "(" + valence_text(s.valence) + ")", s, false);
  }

  const auto entry_comment = [&](const ExportedReaction& r, const LogKFit& fit) {
    out << "# " << r.species << " (" << kind_name(r.kind) << ")";
    if (fit.terms != 0) out << ": log K fit " << range_text(data, r, fit) << ", largest misfit " << shortest_text(fit.max_misfit);
    if (!r.rejected.empty()) out << "; left out of the fit: " << rejected_text(r.rejected);
    if (!refs_of[r.species].empty()) out << "; refs " << refs_of[r.species];
    out << '\n';
  };
  const auto formation_sides = [&](const ExportedReaction& r, bool dissolution) {
    std::vector<SideTerm> left, right;
    const std::string self = r.kind == SpeciesKind::aqueous ? names.phreeqc(r.species)
                                                              : body_and_charge(r.species, r.formula).first;
    (dissolution ? left : right).push_back({self, 1});
    for (const BasisTerm& t : r.formation.basis) {
      const double c = t.coefficient.value() * (dissolution ? -1 : 1);
      (c < 0 ? left : right).push_back({names.phreeqc(t.name), std::abs(c)});
    }
    if (r.formation.identity()) left.push_back({self, 1});
    return side_text(left) + " = " + side_text(right);
  };

  out << "\nSOLUTION_SPECIES\n";
  for (const ExportedReaction& r : data.reactions) {
    if (r.kind != SpeciesKind::aqueous) continue;
    const LogKFit fit = phreeqc_fit(data, r);
    if (!r.formation.identity()) entry_comment(r, fit);
    out << formation_sides(r, false) << '\n';
    write_constants(out, r, fit, 1.0);
  }

  out << "\nPHASES\n";
  for (const ExportedReaction& r : data.reactions) {
    if (r.kind == SpeciesKind::aqueous) continue;
    const LogKFit fit = phreeqc_fit(data, r);
    entry_comment(r, fit);
    out << names.phreeqc(r.species) << '\n';
    out << "    " << formation_sides(r, true) << '\n';
    write_constants(out, r, fit, -1.0);
  }

  if (!data.left_out.empty()) {
    out << "\n# Left out\n";
    for (const LeftOut& l : data.left_out) out << "#   " << l.species << ": " << l.reason << '\n';
  }
  out << "\nEND\n";
}

}  // namespace tavirkon::api
