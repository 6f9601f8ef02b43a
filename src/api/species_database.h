#pragma once
// A thermodynamic database for the typed interface: the bundled one or a file,
// its species by kind and name, close names for a name that is not there,
// and every parameter of a species with its citation.
//
// Threads: the database is read once, when it is opened, and never changed,
// so one Database (and its copies, which share the file) serves any number
// of threads. Every refusal throws Error (species not found: UnknownSpecies).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavirkon {
// The core's records, for the library's own sources (database/database.h,
// database/species_records.h); a program using the library has no need of them.
struct Database;
struct MineralRecord;
struct GasRecord;
struct AqueousRecord;
}  // namespace tavirkon

namespace tavirkon::api {

// The kind of a species, as the database's sections hold them.
enum class SpeciesKind { mineral, gas, aqueous };

// One species as the interface names it.
struct SpeciesEntry {
  std::string name;
  std::string formula;  // as the database holds it
  SpeciesKind kind = SpeciesKind::mineral;
  int record = 0;       // first record of its block
  bool phase_transitions = false;  // a mineral with phase transitions
};

// Every parameter of a species as the database file holds it, in the
// scaling of the species table (data/README.md: b x 10^3, c x 10^-5,
// a1 x 10, a2 x 10^-2, a4 x 10^-4, c2 x 10^-4, omega x 10^-5; cal, K, bar,
// cm3 otherwise). Phase k and transition k (1-based) are index k - 1; a
// mineral uses ntran + 1 phases and ntran transitions, a gas phase 1, an
// aqueous species only Gf, Hf, S and the HKF parameters. What a kind does not
// use is 0.
struct SpeciesParameters {
  std::string name;
  std::string formula;
  SpeciesKind kind = SpeciesKind::mineral;
  int ntran = 0;
  double Gf = 0, Hf = 0, S = 0, V = 0;  // cal mol-1, cal mol-1 K-1, cm3 mol-1 at 25 degC and 1 bar
  std::array<double, 4> a{}, b{}, c{};  // Maier-Kelly heat capacity of each phase
  std::array<double, 3> Ttr{}, Htr{}, Vtr{}, dPdTtr{};
  double Tmax = 0;  // K
  double a1 = 0, a2 = 0, a3 = 0, a4 = 0, c1 = 0, c2 = 0, omega = 0, charge = 0;
  std::string refs;   // citation keys, separated by ';'
  std::string notes;
};

// A handle on an open database: copies share the file, which is read at
// opening and never changed (see above for threads and what throws).
class Database {
 public:
  // The bundled database (kovadata.dat in the installed or the source data
  // directory).
  Database();
  // A database file, or "dew", the bundled database of the Deep Earth Water
  // species (dew.dat: the default species with the DEW rows laid over them;
  // a file named dew is reached as "./dew"); throws Error, with the file and
  // the fault (its record where there is one), when it cannot be opened, is
  // not a regular file, or its header or any species block cannot be read.
  // Every call that reads records throws Error as well, never the core's
  // RunStopped.
  explicit Database(const std::string& path);

  static std::string bundled_path();
  // The path of the bundled database of this name ("dew"), or nothing.
  static std::optional<std::string> bundled_path(std::string_view name);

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

  // Every parameter of a species as the database holds it, and the full
  // references of its citation keys where a references.md lies beside the
  // database file.
  SpeciesParameters parameters(std::string_view name) const;
  std::vector<std::string> citations(std::string_view name) const;
  // Every citation key of the references.md beside the database file with its
  // reference, and every species' parameters, each read once.
  std::vector<std::pair<std::string, std::string>> references() const;
  std::vector<SpeciesParameters> rows() const;

  // For the library's own sources: the records read, scaled into cal, K, bar
  // and cm3, and the open file.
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
