#pragma once
// Opening the program's files by their 20-character names.
//
// status 1 = existing file ("OLD"), 2 = new file that must not exist ("NEW");
// access 1 = sequential, 2 = direct by record number; form 1 = formatted text.
// A direct-access file is read once into memory, one record per text line,
// each record padded with blanks to the record length.
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "common/fixed_text.h"

namespace tavirkon {

inline constexpr int status_old = 1;
inline constexpr int status_new = 2;
inline constexpr int access_sequential = 1;
inline constexpr int access_direct = 2;
inline constexpr int form_formatted = 1;

struct FileStream {
  std::fstream stream;                // sequential access
  std::vector<std::string> records;   // direct access: record r at records[r - 1]
  std::string path;                   // the host path actually opened
  bool created = false;               // opened as a new file
  bool is_open() const { return !path.empty(); }
  // Record r (1-based); an all-blank record when r is outside the file.
  std::string record(int r) const;
};

// Host path of a file name: the name without its trailing blanks. For a
// database (an existing direct-access file) named without a directory, the
// current directory is tried first and then the bundled data directory.
std::string resolve_path(const FileName20& name, int status, int access);

// The bundled data directory (where the default database lives).
std::string bundled_data_directory();

// True when the file is open on `file`; otherwise the failure message has been
// written to the terminal. Never overwrites an existing file.
bool open_file(FileStream& file, const FileName20& name, int status, int access, int form, int record_length,
               std::ostream& terminal);

// Closes the file so that the stream can be opened again; with
// `remove_created` a file created as new is removed from disk as well.
void close_file(FileStream& file, bool remove_created = false);

}  // namespace tavirkon
