#include "database/database_builder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "common/atomic_file.h"
#include "common/open_file.h"
#include "common/stop_run.h"

namespace tavirkon {
namespace {

bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

bool load_database(const std::string& path, Database& db, std::ostream& messages) {
  // Only a regular file: a device or a pipe may never end.
  std::string text, reason;
  if (!read_input_file(path, text, reason)) {
    messages << "cannot open database " << path << ": " << reason << '\n';
    return false;
  }
  db = Database{};
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (static_cast<int>(line.size()) < database_record_length) line.resize(database_record_length, ' ');
    db.file.records.push_back(line);
  }
  db.file.path = path;
  if (db.file.records.size() < 2 || is_blank(db.file.records[0]) || is_blank(db.file.records[1])) {
    messages << path << ": not a database file (no header records 1 and 2)\n";
    return false;
  }
  read_database_header(db);
  check_species_blocks(db);
  return true;
}

namespace {

struct MkdbCommand {
  bool dump = false;
  bool force = false;
  std::string overlay;
  std::vector<std::string> files;
};

// "[--force] [--overlay OVERLAY.csv] TABLE.csv DATABASE" or "--dump [--force]
// DATABASE [TABLE.csv]", options in any order before or between the files.
bool parse_mkdb_command(const std::vector<std::string>& args, MkdbCommand& command) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--dump" && !command.dump) command.dump = true;
    else if (arg == "--force" && !command.force) command.force = true;
    else if (arg == "--overlay" && command.overlay.empty() && i + 1 < args.size() && !args[i + 1].empty())
      command.overlay = args[++i];
    else if (arg.starts_with("-")) return false;
    else command.files.push_back(arg);
  }
  if (command.dump) return command.overlay.empty() && (command.files.size() == 1 || command.files.size() == 2);
  return command.files.size() == 2;
}

// An input must be a regular file that can be read: not a directory, and
// not a device or a pipe, which may never end.
bool check_input(const std::string& path, std::string_view what, std::ostream& err) {
  const int error = existing_file_error(path);
  if (error == EISDIR) {
    err << "tavirkon-mkdb: " << path << ": a directory, not a " << what << '\n';
    return false;
  }
  if (error != 0) {
    err << "tavirkon-mkdb: cannot open " << what << " " << path << ": " << input_file_fault(error) << '\n';
    return false;
  }
  return true;
}

// The output may replace an existing file only with --force, and never the
// input itself, under whatever name or link it is reached.
bool check_output(const std::string& output, const std::string& input, bool force, std::ostream& err) {
  struct stat out {};
  if (::stat(output.c_str(), &out) != 0) return true;
  struct stat in {};
  // Device and inode numbers are equal for hard links and, as stat follows them, for symbolic
  // links too. This test stands before the one for --force, so the option cannot lift it.
  if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
    err << "tavirkon-mkdb: " << output << " is the input file " << input << "; not overwritten\n";
    return false;
  }
  if (S_ISDIR(out.st_mode)) {
    err << "tavirkon-mkdb: " << output << " is a directory; not written\n";
    return false;
  }
  if (!force) {
    err << "tavirkon-mkdb: " << output << " exists; not overwritten (--force replaces it)\n";
    return false;
  }
  return true;
}

int dump_database(const MkdbCommand& command, std::ostream& out, std::ostream& err) {
  const std::string& database = command.files[0];
  if (!check_input(database, "database file", err)) return 1;
  if (command.files.size() == 2 && !check_output(command.files[1], database, command.force, err)) return 1;
  Database db;
  std::ostringstream messages;
  try {
    if (!load_database(database, db, messages)) {
      err << "tavirkon-mkdb: " << one_line(messages.str()) << '\n';
      return 1;
    }
  } catch (const RunStopped& stop) {
    err << "tavirkon-mkdb: " << one_line(stop.message) << "\ntavirkon-mkdb: " << database << " refused\n";
    return 1;
  }
  const std::vector<std::string> lines = species_table_lines(database_rows(db));
  if (command.files.size() == 2) return write_file_atomically(lines, command.files[1], err) ? 0 : 1;
  for (const std::string& line : lines) out << line << '\n';
  out.flush();
  if (!out) {
    err << "tavirkon-mkdb: cannot write the table to the standard output: " << std::strerror(stream_write_error(out))
        << '\n';
    return 1;
  }
  return 0;
}

int build_database(const MkdbCommand& command, std::ostream& out, std::ostream& err) {
  const std::string& table_path = command.files[0];
  const std::string& database = command.files[1];
  const std::string& overlay_path = command.overlay;
  if (!check_input(table_path, "species table", err)) return 1;
  if (!overlay_path.empty() && !check_input(overlay_path, "overlay table", err)) return 1;
  if (!check_output(database, table_path, command.force, err)) return 1;
  if (!overlay_path.empty() && !check_output(database, overlay_path, true, err)) return 1;
  std::ifstream table(table_path);
  if (!table) {
    err << "tavirkon-mkdb: cannot open species table " << table_path << ": " << std::strerror(errno) << '\n';
    return 1;
  }
  std::ifstream overlay;
  if (!overlay_path.empty()) {
    overlay.open(overlay_path);
    if (!overlay) {
      err << "tavirkon-mkdb: cannot open overlay table " << overlay_path << ": " << std::strerror(errno) << '\n';
      return 1;
    }
  }
  // The citation keys are those of the references beside the table.
  const std::filesystem::path references = std::filesystem::path(table_path).parent_path() / "references.md";
  std::ifstream references_file(references);
  const ReferenceKeys keys = reference_keys(references_file);
  if (!references_file.is_open())
    err << "tavirkon-mkdb: no " << references.string() << "; citation keys not checked\n";
  const ReferenceKeys* checked_keys = references_file.is_open() ? &keys : nullptr;
  std::vector<SpeciesRow> rows;
  std::vector<std::string> records;
  const bool read = overlay_path.empty()
                        ? read_species_table(table, table_path, rows, err, checked_keys)
                        : read_species_table(table, table_path, overlay, overlay_path, rows, err, checked_keys);
  if (!read || !build_database_records(rows, records, err)) {
    err << "tavirkon-mkdb: " << table_path << (overlay_path.empty() ? "" : " with " + overlay_path) << " refused; "
        << database << " not written\n";
    return 1;
  }
  if (!write_file_atomically(records, database, err)) {
    err << "tavirkon-mkdb: " << database << " not written\n";
    return 1;
  }
  out << "tavirkon-mkdb: " << database << ": " << rows.size() << " species, " << records.size() << " records\n";
  out.flush();
  if (!out) {
    err << "tavirkon-mkdb: cannot write standard output: " << std::strerror(stream_write_error(out)) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int run_mkdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto usage = [](std::ostream& os) {
    os << "usage: tavirkon-mkdb [--force] TABLE.csv DATABASE          build a database from a species table\n"
          "       tavirkon-mkdb --dump [--force] DATABASE [TABLE.csv] write a database back out as a table\n"
          "       tavirkon-mkdb [--force] --overlay OVERLAY.csv TABLE.csv DATABASE\n"
          "                    the table with the overlay's rows: a row replaces the table's row of its name,\n"
          "                    a new name is added at the end of its section\n"
          "An existing output file is replaced only with --force; the input never is.\n";
  };
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    usage(out);
    return 0;
  }
  MkdbCommand command;
  if (!parse_mkdb_command(args, command)) {
    usage(err);
    return 2;
  }
  try {
    return command.dump ? dump_database(command, out, err) : build_database(command, out, err);
  } catch (const RunStopped& stop) {
    err << "tavirkon-mkdb: " << one_line(stop.message) << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    err << "tavirkon-mkdb: out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    err << "tavirkon-mkdb: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace tavirkon
