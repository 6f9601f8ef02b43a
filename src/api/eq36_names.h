#pragma once
// Species names as EQ3/6 databases write them. Charged species carry their
// charge as repeated signs up to four (Ca++, SO4--, Al+++, Hf++++) and in
// parentheses beyond (Al13O4(OH)24(7+)); neutral aqueous species end in
// "(aq)" (SiO2(aq), NaCl(aq)), gases in "(g)" (CO2(g)). Minerals are written
// with a capital and lower case, each part after a hyphen capitalised
// (QUARTZ is Quartz, K-FELDSPAR K-Feldspar); a mineral named by its formula
// keeps the formula (PDO is PdO). Species named by their source's name
// (organic species) get a capital and "_" for "-" (acetic-acid,aq is
// Acetic_acid(aq)). A table holds the names that differ more than that
// (LOW-ALBITE is Albite_low, CRISTOBALITE Cristobalite(alpha)).
#include <map>
#include <string>
#include <string_view>

#include "api/species_database.h"

namespace tavirkon::api {

// The longest name a data0 file holds (its name field).
inline constexpr std::size_t eq36_name_width = 24;

// The EQ3/6 name of a species by the rules above, from its database name,
// kind and charge; "H2O" and "H+" stay.
std::string eq36_name(std::string_view name, SpeciesKind kind, int charge, std::string_view formula);

// The EQ3/6 names of every species of a database, both ways. Throws Error
// when two species would share a name or a name is longer than the field.
class Eq36Names {
 public:
  explicit Eq36Names(const Database& db);
  // The EQ3/6 name of a species of the database, H2O or H+; throws Error for
  // another name.
  const std::string& eq36(std::string_view name) const;
  // The database name of an EQ3/6 name; empty when no species has it.
  std::string tavirkon(std::string_view eq36_name) const;

 private:
  std::map<std::string, std::string, std::less<>> to_, from_;
};

}  // namespace tavirkon::api
