#include "api/basis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "api/api_error.h"
#include "api/writers.h"
#include "chemistry/chemical_formula.h"
#include "chemistry/reaction_equation.h"
#include "common/float_chars.h"
#include "common/open_file.h"

namespace tavirkon::api {
namespace {

constexpr std::string_view basis_file_name = "basis.dat";
// The search for carriers starts at this index; amounts_in writes the same three places as 0, 1
// and 2, so both must change together.
constexpr std::size_t fixed_count = 3;  // H2O, H+, e- lead the basis

// Elements and charge of a formula, counts as exact fractions.
struct Composition {
  std::vector<std::pair<std::string, Rational>> elements;
  Rational charge;

  Rational count(std::string_view element) const {
    for (const auto& [e, n] : elements)
      if (e == element) return n;
    // An absent element counts as zero, so H and O can be subtracted without asking whether the
    // formula has them.
    return 0;
  }
  // The elements besides H and O.
  std::vector<std::string> others() const {
    std::vector<std::string> out;
    for (const auto& [e, n] : elements)
      if (e != "H" && e != "O") out.push_back(e);
    return out;
  }
};

Composition composition_of(std::string_view name, std::string_view formula) {
  ChemicalFormula parsed;
  std::string error;
  if (!parse_chemical_formula(formula, parsed, error))
    throw Error("the formula of " + std::string(name) + " cannot be read: " + error);
  Composition c;
  // Counts become exact here, so that rounding cannot upset the later tests for a zero amount or
  // for equal electrons.
  for (const auto& [e, n] : parsed.elements) c.elements.emplace_back(e, Rational::from_decimal(n));
  c.charge = parsed.charge;
  return c;
}

std::string formula_of(const Database& db, std::string_view name) {
  if (name == "H2O") return "H2O";
  if (name == electron_name) return "e-";
  return db.species(name).formula;
}

// Valence of `element` when H counts +1 and O -2.
double valence_in(const Composition& c, std::string_view element) {
  // The charge left after H and O have taken their share belongs to the element: for SO4-2, -2 + 4
  // * 2 = 6 over one S gives +6. The element must occur in c, since its count is the divisor.
  Rational rest = c.charge;
  if (element != "H") rest = rest - c.count("H");
  if (element != "O") rest = rest + c.count("O") * 2;
  return (rest / c.count(element)).value();
}

// One line of a basis file, split into its fields.
struct BasisLine {
  int number = 0;
  std::string kind, name, alkalinity, reaction;
};

std::vector<BasisLine> basis_lines(std::string_view text) {
  std::vector<BasisLine> out;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Cut before the split, so a line with only a comment has no first word and is passed over,
    // yet still counts in the line numbers.
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    BasisLine b;
    b.number = number;
    if (!(words >> b.kind)) continue;
    // A missing word leaves its field empty. The third word is taken as the alkalinity whatever it
    // is, so a reaction needs one before it.
    words >> b.name >> b.alkalinity;
    std::getline(words, b.reaction);
    const std::size_t first = b.reaction.find_first_not_of(" \t");
    b.reaction = first == std::string::npos ? "" : b.reaction.substr(first);
    // The words above shed their blanks, but the rest of the line keeps them, and the carriage
    // return of a CRLF file too.
    while (!b.reaction.empty() && (b.reaction.back() == ' ' || b.reaction.back() == '\t' || b.reaction.back() == '\r'))
      b.reaction.pop_back();
    out.push_back(std::move(b));
  }
  return out;
}

// Moles of each basis species in one mole of species x with these carriers of
// its elements: each carrier by its element, then O from H2O, H from H+ and
// the charge left over from e-.
struct Amounts {
  std::vector<Rational> amount;  // by basis index
  Rational electrons;            // |amount of e-|
  int secondaries = 0;

  // Electrons decide first, then the number of secondary carriers. The order is strict, so a full
  // tie keeps the choice found earlier.
  bool fewer_electrons_than(const Amounts& o) const {
    return (electrons - o.electrons).num() < 0 || (electrons == o.electrons && secondaries < o.secondaries);
  }
};

// A carrier holds one element besides H and O, so its amount follows from that element alone and
// no system of equations arises. For HS- from SO4-2 the amount is 1, leaving H = 1, O = -4 and
// charge = -1 + 2 = 1.
Amounts amounts_in(const Composition& x, const std::vector<BasisSpecies>& basis, const std::vector<std::size_t>& carriers) {
  Amounts out;
  out.amount.resize(basis.size());
  Rational H = x.count("H"), O = x.count("O"), charge = x.charge;
  for (const std::size_t k : carriers) {
    const BasisSpecies& b = basis[k];
    const Rational a = x.count(b.element) / b.count;
    out.amount[k] = a;
    H = H - a * b.hydrogen;
    O = O - a * b.oxygen;
    charge = charge - a * b.charge;
    out.secondaries += b.secondary ? 1 : 0;
  }
  // The order matters: H2O takes the O, its H is then deducted from H+, and e- closes the charge.
  // The HS- remainders give H2O -4, H+ 1 + 8 = 9 and e- 9 - 1 = 8.
  out.amount[0] = O;                         // H2O
  out.amount[1] = H - O * 2;                 // H+
  out.amount[2] = out.amount[1] - charge;    // e-
  out.electrons = out.amount[2].num() < 0 ? -out.amount[2] : out.amount[2];
  return out;
}

// Never returning is what lets basis_entry use its database entry after the null branch.
[[noreturn]] void refuse(const std::string& source, const BasisLine& l, const std::string& why) {
  throw Error(source + ":" + std::to_string(l.number) + ": " + why);
}

double alkalinity_of(const std::string& source, const BasisLine& l) {
  if (l.alkalinity.empty()) return 0;
  // A finite decimal number: no hexadecimal, infinity, NaN or overflow.
  std::string_view text = l.alkalinity;
  if (text.front() == '+') text.remove_prefix(1);
  double a = 0;
  const auto [end, ec] = float_from_chars(text.data(), text.data() + text.size(), a);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(a))
    refuse(source, l, "the alkalinity \"" + l.alkalinity + "\" is not a number");
  return a;
}

// The entry of one line, checked against the entries before it: an aqueous
// species of the database carrying one element (besides H and O, or H or O
// alone for a secondary one), the only primary one of its element, or a
// secondary one of an element with a primary species in a valence of its own.
BasisSpecies basis_entry(const Database& db, const std::vector<BasisSpecies>& before, const BasisLine& l,
                         const std::string& source) {
  // The entries before this one include the three fixed species and, for a secondary line, the
  // primary ones of the whole text; the checks below depend on that.
  const bool secondary = l.kind == "secondary";
  if (l.name.empty()) refuse(source, l, l.kind + " needs a species name");
  if (!secondary && !l.reaction.empty()) refuse(source, l, "a primary species has no defining reaction: \"" + l.reaction + "\"");
  if (l.name == "H2O" || l.name == "H+" || l.name == electron_name)
    refuse(source, l, l.name + " is always in the basis and is not listed");
  const SpeciesEntry* entry = db.find(l.name);
  if (entry == nullptr) {
    std::string why = "unknown species " + l.name;
    const std::vector<std::string> close = db.close_names(l.name);
    for (std::size_t k = 0; k < close.size(); ++k) why += (k == 0 ? "; close names: " : ", ") + close[k];
    refuse(source, l, why);
  }
  if (entry->kind != SpeciesKind::aqueous)
    refuse(source, l, l.name + " is a " + std::string(kind_name(entry->kind)) + "; basis species are aqueous");
  // Primary lines are entered first, so the line reported here may lie further down in the file.
  for (const BasisSpecies& o : before)
    if (o.name == l.name) refuse(source, l, l.name + " is listed twice (line " + std::to_string(o.line) + ")");
  const Composition c = composition_of(l.name, entry->formula);
  const std::vector<std::string> others = c.others();
  if (others.size() > 1)
    refuse(source, l, l.name + " carries " + std::to_string(others.size()) +
                          " elements besides H and O; a basis species carries one");
  // H2,aq passes as a secondary species of H alone; OH- is refused because it holds both H and O.
  if (others.empty() && (!secondary || c.elements.size() != 1))
    refuse(source, l, l.name + " carries no element besides H and O" +
                          (secondary ? "; a secondary species of H or O holds that element alone"
                                     : "; H2O, H+ and e- are the basis of those"));
  BasisSpecies b;
  b.name = l.name;
  b.secondary = secondary;
  b.line = l.number;
  b.alkalinity = alkalinity_of(source, l);
  b.element = others.empty() ? c.elements.front().first : others.front();  // H2,aq and O2,aq: H and O
  b.count = c.count(b.element);
  b.valence = valence_in(c, b.element);
  b.hydrogen = c.count("H");
  b.oxygen = c.count("O");
  b.charge = c.charge;
  // The fixed species count as primary, so H2,aq finds H+ here and O2,aq finds H2O.
  const auto carrier = std::find_if(before.begin(), before.end(),
                                    [&](const BasisSpecies& o) { return o.element == b.element && !o.secondary; });
  if (!secondary && carrier != before.end())
    refuse(source, l, "duplicate element " + b.element + ": " + carrier->name + " on line " +
                          std::to_string(carrier->line) + " carries it already (a basis is independent: another " +
                          "redox state of " + b.element + " goes on a secondary line)");
  if (secondary && carrier == before.end())
    refuse(source, l, "the basis cannot express " + l.name + ": no primary species carries " + b.element);
  // Comparing doubles with == works because valences are divided as fractions and converted last.
  for (const BasisSpecies& o : before)
    if (secondary && o.element == b.element && o.valence == b.valence)
      refuse(source, l, l.name + " and " + o.name + " both hold " + b.element + " in valence " + valence_text(b.valence));
  return b;
}

// A reaction as written is the solved one times any factor.
bool is_multiple_of(const std::vector<ReactionTermText>& given, const FormationReaction& solved) {
  const std::vector<Term> expected = solved.terms();
  // Equal sizes, together with a match for each expected term below, rule out extra species in the
  // written reaction.
  if (given.size() != expected.size()) return false;
  // The solved species has coefficient 1, so its written coefficient is the factor itself. It
  // stays zero when the reaction lacks the species.
  double scale = 0;
  for (const ReactionTermText& t : given)
    if (t.name == solved.species) scale = t.coefficient;
  if (scale == 0) return false;
  for (const Term& e : expected) {
    const auto match =
        std::find_if(given.begin(), given.end(), [&](const ReactionTermText& t) { return t.name == e.name; });
    if (match == given.end() || std::abs(match->coefficient - scale * e.coefficient) > 1e-9 * std::abs(scale))
      return false;
  }
  return true;
}

}  // namespace

// The test for zero also catches negative zero, which could otherwise print with a minus sign.
std::string valence_text(double v) { return (v > 0 ? "+" : "") + shortest_text(v == 0 ? 0.0 : v); }

// formation stores no zero amounts, so a missing e- term means a balance without electrons.
Rational FormationReaction::electrons() const {
  for (const BasisTerm& t : basis)
    if (t.name == electron_name) return t.coefficient;
  return 0;
}

std::vector<Term> FormationReaction::terms() const {
  std::vector<Term> out;
  for (const BasisTerm& t : basis)
    if (t.coefficient.num() < 0) out.push_back({t.name, t.coefficient.value()});
  out.push_back({species, 1.0});
  for (const BasisTerm& t : basis)
    if (t.coefficient.num() > 0) out.push_back({t.name, t.coefficient.value()});
  return out;
}

std::string FormationReaction::equation() const {
  // terms() would give the species alone, with nothing on the other side, so the identity is
  // written by hand.
  if (identity()) return species + " = " + species;
  std::vector<ReactionTermText> text;
  for (const Term& t : terms()) text.push_back({t.name, t.coefficient});
  return format_reaction_equation(text);
}

std::string Basis::bundled_path() { return bundled_data_directory() + "/" + std::string(basis_file_name); }

Basis Basis::bundled(const Database& db) { return read(db, bundled_path()); }

Basis Basis::read(const Database& db, const std::string& path) {
  std::string text, reason;
  if (!read_input_file(path, text, reason))
    throw Error(ErrorKind::file, "cannot read the basis file " + path + ": " + reason);
  return parse(db, text, path);
}

const BasisSpecies* Basis::find(std::string_view name) const {
  for (const BasisSpecies& b : species_)
    if (b.name == name) return &b;
  return nullptr;
}

Basis Basis::parse(const Database& db, std::string_view text, const std::string& source) {
  Basis basis(db, source);
  // The order must match the indices in amounts_in. "E" is no element's symbol, so e- is not taken
  // for the carrier of a real element.
  basis.species_ = {{"H2O", "O", 1, -2, 0, false, 0, 2, 1, 0},
                    {"H+", "H", 1, 1, -1, false, 0, 1, 0, 1},
                    {"e-", "E", 1, -1, 0, false, 0, 0, 0, -1}};
  const std::vector<BasisLine> lines = basis_lines(text);
  // Primary species first, whatever their place in the file: secondary ones
  // are solved from them.
  for (const bool secondary : {false, true}) {
    for (const BasisLine& l : lines) {
      // Tested before the pass is, so a misspelt kind is refused instead of being skipped in both
      // passes.
      if (l.kind != "primary" && l.kind != "secondary")
        refuse(source, l, "\"" + l.kind + "\" is not a kind of basis entry (primary or secondary)");
      if ((l.kind == "secondary") != secondary) continue;
      // The entry must be in the list before formation is asked for it, since formation looks it
      // up there to learn that it is secondary.
      basis.species_.push_back(basis_entry(db, basis.species_, l, source));
      if (l.reaction.empty()) continue;
      const EquationParse given = parse_reaction_equation(l.reaction);
      if (!given.ok) refuse(source, l, "cannot read the defining reaction \"" + l.reaction + "\": " + given.error);
      const FormationReaction solved = basis.formation(l.name);
      if (!is_multiple_of(given.terms, solved))
        refuse(source, l, "the defining reaction of " + l.name + " from the primary species is " + solved.equation() +
                              ", not " + l.reaction);
    }
  }
  return basis;
}

FormationReaction Basis::formation(std::string_view name) const {
  FormationReaction out;
  out.species = std::string(name);
  const BasisSpecies* own = find(name);
  if (own != nullptr && !own->secondary) return out;
  const Composition x = composition_of(name, formula_of(db_, name));

  // Candidate carriers of each element besides H and O: its primary species,
  // then its secondary ones.
  std::vector<std::vector<std::size_t>> candidates;
  for (const std::string& e : x.others()) {
    // A secondary species gets primary candidates only; with itself among them it would be formed
    // from itself. The primary goes to the front, so the first choice tried is the one without
    // secondary species.
    std::vector<std::size_t> c;
    for (std::size_t k = fixed_count; k < species_.size(); ++k)
      if (species_[k].element == e && (!species_[k].secondary || own == nullptr)) {
        if (species_[k].secondary) c.push_back(k);
        else c.insert(c.begin(), k);
      }
    if (c.empty()) throw Error(std::string(name) + " contains " + e + ", which no species of the basis carries");
    candidates.push_back(std::move(c));
  }
  // Every choice of carriers, the one that leaves the fewest electrons.
  std::vector<std::size_t> choice(candidates.size(), 0);
  // For Fe3O4, three Fe+2 leave -2 electrons and three Fe+3 leave 1, so Fe+3 is kept if the basis
  // has both.
  Amounts best;
  for (bool first = true;; first = false) {
    std::vector<std::size_t> carriers;
    for (std::size_t i = 0; i < candidates.size(); ++i) carriers.push_back(candidates[i][choice[i]]);
    Amounts a = amounts_in(x, species_, carriers);
    if (first || a.fewer_electrons_than(best)) best = std::move(a);
    // Counts like an odometer: an index that reaches its end returns to 0 and moves the next. Two
    // elements with 2 and 3 candidates take 6 rounds; a species of H and O alone takes one.
    std::size_t i = 0;
    while (i < choice.size() && ++choice[i] == candidates[i].size()) choice[i++] = 0;
    if (i == choice.size()) break;
  }
  // Terms in basis order: the species named in the file, then H2O, H+, e-.
  for (std::size_t k = fixed_count; k < species_.size() + fixed_count; ++k) {
    // With 10 species k runs from 3 to 12, and the last three values wrap to 0, 1 and 2.
    const std::size_t j = k < species_.size() ? k : k - species_.size();
    // The amounts say what one mole consists of; as reactants they change sign, so 9 H+ in HS-
    // becomes -9 and -4 H2O becomes +4.
    if (!best.amount[j].is_zero()) out.basis.push_back({species_[j].name, -best.amount[j]});
  }
  return out;
}

}  // namespace tavirkon::api
