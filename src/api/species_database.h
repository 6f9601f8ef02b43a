#pragma once
// A thermodynamic database for the typed interface: the bundled one or a file,
// its species by kind and name, close names for a name that is not there,
// and every parameter of a species with its citation. The database is read
// once and never changed, so one Database serves any number of threads.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"
#include "database/database_writer.h"
#include "database/species_index.h"
#include "database/species_records.h"

namespace tavirkon::api {

// One species as the interface names it.
struct SpeciesEntry {
  std::string name;
  std::string formula;  // as the database holds it
  SpeciesKind kind = SpeciesKind::mineral;
  int record = 0;       // first record of its block
  bool phase_transitions = false;  // a mineral with phase transitions
};

class Database {
 public:
  // The bundled database (kovadata.dat in the installed or the source data
  // directory).
  Database();
  // A database file; throws Error, with the file and the fault (its record
  // where there is one), when it cannot be opened, is not a regular file,
  // or its header or any species block cannot be read. Every call that
  // reads records throws Error as well, never the core's RunStopped.
  explicit Database(const std::string& path);

  static std::string bundled_path();

  const std::string& path() const;
  std::size_t size() const;

  // Names in database order, of one kind or of all.
  std::vector<std::string> names(std::optional<SpeciesKind> kind = std::nullopt) const;
  // The species of this exact name (case and blanks count), or null.
  const SpeciesEntry* find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  // The species of this name; throws UnknownSpecies with up to five close names.
  const SpeciesEntry& species(std::string_view name) const;
  // Up to max_count names close to `name` (case-insensitive matches first,
  // then small edit distances).
  std::vector<std::string> close_names(std::string_view name, std::size_t max_count = 5) const;

  // Every parameter of a species as the database holds it (the table's
  // scaling, see data/README.md), and the full references of its citation
  // keys where a references.md lies beside the database file.
  SpeciesRow parameters(std::string_view name) const;
  std::vector<std::string> citations(std::string_view name) const;
  // Every citation key of the references.md beside the database file with its
  // reference, and every species' parameters, each read once.
  std::vector<std::pair<std::string, std::string>> references() const;
  std::vector<SpeciesRow> rows() const;

  // The records read, scaled into cal, K, bar and cm3.
  MineralRecord mineral(const SpeciesEntry& s) const;
  GasRecord gas(const SpeciesEntry& s) const;
  AqueousRecord aqueous(const SpeciesEntry& s) const;

  const tavirkon::Database& file() const;

  struct State;  // the file, its name index and the species in order

 private:
  std::shared_ptr<const State> state_;
};

// The text of a species kind: "mineral", "gas", "aqueous".
std::string_view kind_name(SpeciesKind kind);
// Parses "mineral", "gas", "aqueous" (also "minerals", "gases", "aq"); throws Error.
SpeciesKind parse_kind(std::string_view text);

}  // namespace tavirkon::api
