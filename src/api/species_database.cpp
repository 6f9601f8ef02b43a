#include "api/species_database.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "api/api_error.h"
#include "api/core_types.h"
#include "chemistry/species_index.h"
#include "common/fixed_field.h"
#include "common/open_file.h"
#include "common/stop_run.h"
#include "database/bundled_databases.h"
#include "database/database_builder.h"
#include "database/database_writer.h"
#include "database/species_records.h"

namespace tavirkon::api {

struct Database::State {
  tavirkon::Database file;
  std::unique_ptr<SpeciesIndex> index;
  std::vector<SpeciesEntry> species;  // database order
  std::vector<std::size_t> by_name;   // indices into species, sorted by name
};

namespace {

constexpr std::string_view bundled_file_name = "kovadata.dat";

// Cuts blanks at the end only; a field of nothing but blanks becomes empty.
std::string without_trailing_blanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::shared_ptr<const Database::State> open_state(const std::string& path) {
  auto state = std::make_shared<Database::State>();
  std::ostringstream messages;
  // A file that is not a database, or one whose header or blocks cannot be
  // read (a line added or lost), is refused here, never at a later call.
  try {
    if (!load_database(path, state->file, messages)) {
      throw Error(one_line(messages.str()));
    }
    state->index = std::make_unique<SpeciesIndex>(state->file);
  } catch (const RunStopped& stop) {
    throw Error(one_line(stop.message));
  }
  const tavirkon::Database& db = state->file;
  for (const IndexedSpecies& s : state->index->species()) {
    SpeciesEntry e;
    e.name = s.name;
    e.kind = public_kind(s.kind);
    e.record = s.record;
    e.formula = without_trailing_blanks(field_columns(db.file.record(s.record), formula_first_column,
                                                      formula_first_column + 29));
    e.phase_transitions = s.kind == tavirkon::SpeciesKind::mineral && s.record >= db.section_first_record[1];
    state->species.push_back(std::move(e));
  }
  std::sort(state->species.begin(), state->species.end(),
            [](const SpeciesEntry& a, const SpeciesEntry& b) { return a.record < b.record; });
  state->by_name.resize(state->species.size());
  for (std::size_t k = 0; k < state->by_name.size(); ++k) state->by_name[k] = k;
  std::stable_sort(state->by_name.begin(), state->by_name.end(), [&](std::size_t a, std::size_t b) {
    return state->species[a].name < state->species[b].name;
  });
  return state;
}

// The result of a call into the database reader, its stop turned into an Error.
template <class Call>
auto guarded(Call call) {
  try {
    return call();
  } catch (const RunStopped& stop) {
    throw Error(one_line(stop.message));
  }
}

// Reads a record through the database reader.
template <class Record, class Reader>
Record read_record(const tavirkon::Database& db, int record, Reader reader) {
  return guarded([&] {
    Record r;
    reader(db, record, r);
    return r;
  });
}

SpeciesParameters parameters_of(SpeciesRow&& r) {
  SpeciesParameters p;
  p.name = std::move(r.name);
  p.formula = std::move(r.formula);
  p.kind = public_kind(r.kind);
  p.ntran = r.ntran;
  p.Gf = r.Gf;
  p.Hf = r.Hf;
  p.S = r.S;
  p.V = r.V;
  p.a = r.a;
  p.b = r.b;
  p.c = r.c;
  p.Ttr = r.Ttr;
  p.Htr = r.Htr;
  p.Vtr = r.Vtr;
  p.dPdTtr = r.dPdTtr;
  p.Tmax = r.Tmax;
  p.a1 = r.a1;
  p.a2 = r.a2;
  p.a3 = r.a3;
  p.a4 = r.a4;
  p.c1 = r.c1;
  p.c2 = r.c2;
  p.omega = r.omega;
  p.charge = r.charge;
  p.refs = std::move(r.refs);
  p.notes = std::move(r.notes);
  return p;
}

// "| KEY | reference |" lines of a references.md.
std::vector<std::pair<std::string, std::string>> read_references(const std::filesystem::path& path) {
  std::vector<std::pair<std::string, std::string>> refs;
  // A file that cannot be opened yields no lines, so a missing references.md gives an empty list
  // and no error.
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("| ")) continue;
    // In "| AB12 | Some text |" the separator is found at position 6: the key is the 4 characters
    // from position 2, the text starts at 9, and the closing bar is cut off below.
    const std::size_t bar = line.find(" | ", 2);
    if (bar == std::string::npos) continue;
    std::string key = line.substr(2, bar - 2);
    std::string text = line.substr(bar + 3);
    if (text.ends_with(" |")) text.resize(text.size() - 2);
    // The header row and the dashed row under it can have the same shape as an entry.
    if (key == "key" || key.starts_with("---")) continue;
    refs.emplace_back(std::move(key), std::move(text));
  }
  return refs;
}

}  // namespace

std::string Database::bundled_path() { return bundled_data_directory() + "/" + std::string(bundled_file_name); }

Database::Database() : Database(bundled_path()) {}

Database::Database(const std::string& path) : state_(open_state(database_argument_path(path))) {}

std::optional<std::string> Database::bundled_path(std::string_view name) {
  const BundledDatabase* db = bundled_database(name);
  if (db == nullptr) return std::nullopt;
  return bundled_database_path(*db);
}

const std::string& Database::path() const { return state_->file.file.path; }
std::size_t Database::size() const { return state_->species.size(); }
const tavirkon::Database& Database::file() const { return state_->file; }

std::vector<std::string> Database::names(std::optional<SpeciesKind> kind) const {
  std::vector<std::string> out;
  for (const SpeciesEntry& s : state_->species)
    if (!kind || s.kind == *kind) out.push_back(s.name);
  return out;
}

// lower_bound gives the place where the name would stand, so the equality test is what tells a hit
// from a miss. The pointer stays valid as long as some Database shares this state.
const SpeciesEntry* Database::find(std::string_view name) const {
  const auto& by_name = state_->by_name;
  const auto it = std::lower_bound(by_name.begin(), by_name.end(), name, [&](std::size_t k, std::string_view n) {
    return state_->species[k].name < n;
  });
  if (it == by_name.end() || state_->species[*it].name != name) return nullptr;
  return &state_->species[*it];
}

const SpeciesEntry& Database::species(std::string_view name) const {
  if (const SpeciesEntry* s = find(name)) return *s;
  throw UnknownSpecies(std::string(name), close_names(name));
}

std::vector<std::string> Database::close_names(std::string_view name, std::size_t max_count) const {
  std::vector<std::string> out;
  for (const IndexedSpecies& s : close_species_names(*state_->index, name, max_count)) out.push_back(s.name);
  return out;
}

SpeciesParameters Database::parameters(std::string_view name) const {
  const SpeciesEntry& s = species(name);
  for (SpeciesRow& row : guarded([&] { return database_rows(state_->file); }))
    if (row.name == s.name) return parameters_of(std::move(row));
  throw Error(ErrorKind::internal, "cannot read the parameters of " + s.name + ": not among the rows of its database");
}

std::vector<std::string> Database::citations(std::string_view name) const {
  const SpeciesParameters row = parameters(name);
  const auto refs = read_references(std::filesystem::path(path()).parent_path() / "references.md");
  std::vector<std::string> out;
  std::string_view keys = row.refs;
  while (!keys.empty()) {
    const std::size_t end = std::min(keys.find(';'), keys.size());
    std::string key(keys.substr(0, end));
    key.erase(0, key.find_first_not_of(' '));
    while (!key.empty() && key.back() == ' ') key.pop_back();
    keys.remove_prefix(std::min(end + 1, keys.size()));
    if (key.empty()) continue;
    const auto it = std::find_if(refs.begin(), refs.end(), [&](const auto& r) { return r.first == key; });
    out.push_back(it == refs.end() ? key : key + ": " + it->second);
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> Database::references() const {
  return read_references(std::filesystem::path(path()).parent_path() / "references.md");
}

std::vector<SpeciesParameters> Database::rows() const {
  std::vector<SpeciesRow> rows = guarded([&] { return database_rows(state_->file); });
  std::vector<SpeciesParameters> out;
  out.reserve(rows.size());
  for (SpeciesRow& row : rows) out.push_back(parameters_of(std::move(row)));
  return out;
}

MineralRecord Database::mineral(const SpeciesEntry& s) const {
  return read_record<MineralRecord>(state_->file, s.record, [](const auto& db, int r, auto& rec) {
    read_mineral(db, r, rec);
  });
}
GasRecord Database::gas(const SpeciesEntry& s) const {
  return read_record<GasRecord>(state_->file, s.record, [](const auto& db, int r, auto& rec) {
    read_gas(db, r, rec);
  });
}
AqueousRecord Database::aqueous(const SpeciesEntry& s) const {
  return read_record<AqueousRecord>(state_->file, s.record, [](const auto& db, int r, auto& rec) {
    read_aqueous(db, r, rec);
  });
}

std::string_view kind_name(SpeciesKind kind) { return kind_text(core_kind(kind)); }

SpeciesKind parse_kind(std::string_view text) {
  std::string s(text);
  // Case is ignored but blanks are not trimmed, so " gas" is refused. The unsigned char parameter
  // keeps bytes above 127 within the range tolower accepts.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (s == "mineral" || s == "minerals") return SpeciesKind::mineral;
  if (s == "gas" || s == "gases") return SpeciesKind::gas;
  if (s == "aqueous" || s == "aq") return SpeciesKind::aqueous;
  throw Error("unknown species kind \"" + std::string(text) + "\" (mineral, gas or aqueous)");
}

}  // namespace tavirkon::api
