#include "api/eq36_names.h"

#include <array>
#include <cctype>
#include <utility>

#include "api/api_error.h"
#include "chemistry/chemical_formula.h"

namespace tavirkon::api {
namespace {

// Names of LLNL's databases that the rules do not give.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> named_otherwise{{
    {"LOW-ALBITE", "Albite_low"},
    {"CRISTOBALITE", "Cristobalite(alpha)"},
    {"BETA-UO2(OH)2", "UO2(OH)2(beta)"},
    {"BETA-UO2.3333", "UO2.3333(beta)"},
    {"GAMMA-UO3", "UO3(gamma)"},
    {"POTASSIUM-OXIDE", "K2O"},
    {"SODIUM-OXIDE", "Na2O"},
    {"FERROUS-OXIDE", "FeO"},
    {"carbon-monoxide,g", "CO(g)"},
    {"carbon-disulfide,g", "CS2(g)"},
}};

constexpr std::string_view aqueous_suffix = ",aq";
constexpr std::string_view gas_suffix = ",g";

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "+2" is "++", "-3" "---"; five and more in parentheses, "(5+)".
std::string charge_signs(int z) {
  if (z == 0) return "";
  const char sign = z > 0 ? '+' : '-';
  const int n = z > 0 ? z : -z;
  if (n <= 4) return std::string(static_cast<std::size_t>(n), sign);
  return "(" + std::to_string(n) + sign + ")";
}

// The name without a final charge ("Ca+2", "HAMP-"), or empty when it has none.
std::string_view without_charge(std::string_view body) {
  std::size_t i = body.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(body[i - 1])) != 0) --i;
  if (i == 0 || (body[i - 1] != '+' && body[i - 1] != '-')) return {};
  return body.substr(0, i - 1);
}

// A source's name (organic species): a capital first, "_" for "-".
std::string source_name(std::string_view body) {
  std::string s(body);
  if (s.empty() || std::islower(static_cast<unsigned char>(s.front())) == 0) return s;
  s.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(s.front())));
  for (char& c : s)
    if (c == '-') c = '_';
  return s;
}

// QUARTZ is Quartz, K-FELDSPAR K-Feldspar.
std::string mineral_name(std::string_view name) {
  std::string s;
  bool first = true;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    s += static_cast<char>(first ? std::toupper(u) : std::tolower(u));
    first = c == '-';
  }
  return s;
}

}  // namespace

std::string eq36_name(std::string_view name, SpeciesKind kind, int charge, std::string_view formula) {
  if (name == "H2O" || name == "H+") return std::string(name);
  for (const auto& [ours, theirs] : named_otherwise)
    if (ours == name) return std::string(theirs);
  switch (kind) {
    case SpeciesKind::mineral:
      if (upper(name) == upper(formula)) return std::string(formula);
      return mineral_name(name);
    case SpeciesKind::gas: {
      std::string_view body = name;
      if (body.ends_with(gas_suffix)) body.remove_suffix(gas_suffix.size());
      return source_name(body) + "(g)";
    }
    case SpeciesKind::aqueous:
      break;
  }
  if (name.ends_with(aqueous_suffix)) {
    const std::string_view body = name.substr(0, name.size() - aqueous_suffix.size());
    if (charge == 0) return source_name(body) + "(aq)";
    const std::string_view bare = without_charge(body);
    return bare.empty() ? source_name(body) : source_name(bare) + charge_signs(charge);
  }
  const std::string_view bare = without_charge(name);
  return (bare.empty() ? std::string(name) : std::string(bare)) + charge_signs(charge);
}

Eq36Names::Eq36Names(const Database& db) {
  const auto add = [&](const std::string& ours, const std::string& theirs) {
    if (theirs.size() > eq36_name_width)
      throw Error("the EQ3/6 name " + theirs + " of " + ours + " is longer than " +
                  std::to_string(eq36_name_width) + " characters");
    if (const auto it = from_.find(theirs); it != from_.end())
      throw Error(ours + " and " + it->second + " would both be " + theirs + " in EQ3/6");
    to_[ours] = theirs;
    from_[theirs] = ours;
  };
  add("H2O", "H2O");
  for (const std::string& name : db.names()) {
    const SpeciesEntry& s = *db.find(name);
    ChemicalFormula parsed;
    std::string error;
    if (!parse_chemical_formula(s.formula, parsed, error))
      throw Error("the formula of " + name + " cannot be read: " + error);
    add(name, eq36_name(name, s.kind, parsed.charge, s.formula));
  }
}

const std::string& Eq36Names::eq36(std::string_view name) const {
  const auto it = to_.find(name);
  if (it == to_.end()) throw Error(std::string(name) + " is not in the database");
  return it->second;
}

std::string Eq36Names::tavirkon(std::string_view eq36_name) const {
  const auto it = from_.find(eq36_name);
  return it == from_.end() ? std::string() : it->second;
}

}  // namespace tavirkon::api
