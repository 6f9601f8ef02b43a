#pragma once
// Opening the program's files by their 20-character names.
//
// status 1 = existing file ("OLD"), 2 = new file that must not exist ("NEW");
// access 1 = sequential, 2 = direct by record number; form 1 = formatted text.
// A direct-access file is read once into memory, one record per text line,
// each record padded with blanks to the record length.
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/fixed_text.h"

namespace tavirkon {

inline constexpr int status_old = 1;
inline constexpr int status_new = 2;
inline constexpr int access_sequential = 1;
inline constexpr int access_direct = 2;
inline constexpr int form_formatted = 1;

// A file buffer that keeps the reason of its first failed write, taken from
// the system call that failed (later library calls may overwrite errno).
class CheckedFileBuf : public std::filebuf {
 public:
  int write_error() const { return write_error_; }
  void note_error(int error);
  void clear_error() { write_error_ = 0; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  int write_error_ = 0;
};

// A sequential text file, read or written.
class TextFileStream : public std::iostream {
 public:
  TextFileStream() : std::iostream(&buf_) {}
  TextFileStream(TextFileStream&& other) noexcept : std::iostream(std::move(other)), buf_(std::move(other.buf_)) {
    set_rdbuf(&buf_);
  }
  TextFileStream& operator=(TextFileStream&& other) noexcept {
    std::iostream::operator=(std::move(other));
    buf_ = std::move(other.buf_);
    return *this;
  }
  void open(const std::string& path, std::ios::openmode mode);
  bool is_open() const { return buf_.is_open(); }
  // Flushes and closes; a failure is kept as the write error.
  void close();
  // errno of the first failed write, flush or close; 0 when none failed.
  int write_error() const { return buf_.write_error(); }

 private:
  CheckedFileBuf buf_;
};

struct FileStream {
  TextFileStream stream;              // sequential access
  std::vector<std::string> records;   // direct access: record r at records[r - 1]
  std::string path;                   // the host path actually opened
  bool created = false;               // opened as a new file
  bool is_open() const { return !path.empty(); }
  // Record r (1-based); an all-blank record when r is outside the file.
  const std::string& record(int r) const;
};

// Host path of a file name: the name without its trailing blanks. For a
// database (an existing direct-access file) named without a directory, the
// current directory is tried first and then the bundled data directory.
std::string resolve_path(const FileName20& name, int status, int access);

// errno of reading `path` as an input file: 0 for a regular file that can be
// read, ENOENT, EISDIR for a directory, EINVAL for anything else that is not
// a regular file (a device, a pipe), or the reason access gives.
int existing_file_error(const std::string& path);

// What is wrong with an input file of that errno, for a message after its
// name: "is a directory", "not a regular file", or the system's reason.
std::string input_file_fault(int error);

// The whole of a regular file that can be read; otherwise false with
// `reason` (input_file_fault, or why reading failed). Devices and pipes,
// which may never end, are refused before anything is read.
bool read_input_file(const std::string& path, std::string& text, std::string& reason);

// The bundled data directory (where the default database lives): the
// installed one beside the program, or the source tree's.
std::string bundled_data_directory();

// True when the file is open on `file`; otherwise the failure message, and on
// a line after it the reason (the file exists, a directory is missing, …),
// has been written to the terminal. Never overwrites an existing file.
bool open_file(FileStream& file, const FileName20& name, int status, int access, int form, int record_length,
               std::ostream& terminal);

// An answer naming a file: leading and trailing blanks are not part of the
// name. False, after a message on the terminal, for an empty name or one
// longer than `max_length` characters (the name is then left unchanged).
bool take_file_name(std::string_view answer, FileName20& name, std::ostream& terminal,
                    std::size_t max_length = FileName20::size());

// Flushes a file written by the run. False when a write, the flush or an
// earlier close failed; `reason` then says why.
bool file_written(FileStream& file, std::string& reason);

// Stops the run with " cannot write <file>: <reason>" unless every write to
// the file so far has succeeded.
void ensure_written(FileStream& file);

// Closes the file so that the stream can be opened again; with
// `remove_created` a file created as new is removed from disk as well.
void close_file(FileStream& file, bool remove_created = false);

}  // namespace tavirkon
