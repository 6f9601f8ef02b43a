#include "common/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/stop_run.h"

namespace tavirkon {
namespace {

// The prescribed failure message, then a line that says why.
void write_open_failure(std::ostream& terminal, const std::string& reason) {
  terminal << "\n nonexistant file or invalid specifications ... try again\n";
  if (!reason.empty()) terminal << ' ' << reason << '\n';
  terminal << '\n';
}

std::string open_failure_reason(const std::string& path, int status, int error) {
  if (path.empty()) return "no file name was given";
  switch (error) {
    case EEXIST:
      return path + " already exists; an output file is never overwritten";
    case ENOENT:
      // For a new file, ENOENT means that a directory on the way is missing, since the file itself
      // is expected not to exist.
      return status == status_new ? "the directory of " + path + " does not exist" : path + " does not exist";
    case EISDIR:
      return path + " is a directory";
    case EACCES:
    case EPERM:
      return path + ": permission denied";
    // No errno was recorded, as when the stream itself did not open; only the fixed message is
    // then printed.
    case 0:
      return {};
    default:
      return path + ": " + std::strerror(error);
  }
}

bool read_records(FileStream& file, const std::string& path, int record_length) {
  std::ifstream in(path);
  if (!in) return false;
  file.records.clear();
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Pads short records so that columns up to record_length exist. Longer lines keep their full
    // length, and a record_length of 0 turns padding off.
    if (record_length > 0 && static_cast<int>(line.size()) < record_length) line.resize(record_length, ' ');
    file.records.push_back(line);
  }
  return true;
}

// Creates the file only if it does not exist yet, so that no existing file is
// ever overwritten (even one that appears between a check and the open).
// Returns 0 or the errno of the refusal.
int create_new_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// errno of opening an existing file, 0 when it can be read.
int existing_file_error(const std::string& path) {
  std::error_code ec;
  // With ec a failed lookup does not throw; it gives a status for which exists is false, reported
  // as ENOENT.
  const auto st = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(st)) return ENOENT;
  if (std::filesystem::is_directory(st)) return EISDIR;
  if (!std::filesystem::is_regular_file(st)) return EINVAL;
  if (::access(path.c_str(), R_OK) != 0) return errno;
  return 0;
}

std::string input_file_fault(int error) {
  if (error == EISDIR) return "is a directory";
  if (error == EINVAL) return "not a regular file";
  return std::strerror(error);
}

bool read_input_file(const std::string& path, std::string& text, std::string& reason) {
  if (const int error = existing_file_error(path); error != 0) {
    reason = input_file_fault(error);
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // Gone or replaced since it was looked at.
    reason = fd < 0 ? std::strerror(errno) : input_file_fault(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (fd >= 0) ::close(fd);
    return false;
  }
  text.clear();
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = std::strerror(errno);
      ::close(fd);
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

void CheckedFileBuf::note_error(int error) {
  // Keeps the first error, since later ones are often its consequences. A failure without an errno
  // becomes EIO, because 0 stands for no error.
  if (write_error_ == 0) write_error_ = error != 0 ? error : EIO;
}

CheckedFileBuf::int_type CheckedFileBuf::overflow(int_type c) {
  // Cleared first, so that a value left by an earlier call is not taken for the cause of this
  // failure.
  errno = 0;
  const int_type r = std::filebuf::overflow(c);
  if (traits_type::eq_int_type(r, traits_type::eof()) && is_open()) note_error(errno);
  return r;
}

std::streamsize CheckedFileBuf::xsputn(const char* s, std::streamsize n) {
  errno = 0;
  const std::streamsize r = std::filebuf::xsputn(s, n);
  // Fewer characters taken than offered means that the write failed part way.
  if (r < n) note_error(errno);
  return r;
}

int CheckedFileBuf::sync() {
  errno = 0;
  const int r = std::filebuf::sync();
  if (r != 0) note_error(errno);
  return r;
}

void TextFileStream::open(const std::string& path, std::ios::openmode mode) {
  // A stream used again must not report the write error of its previous file.
  buf_.clear_error();
  if (buf_.open(path, mode) == nullptr) setstate(std::ios::failbit);
  else clear();
}

void TextFileStream::close() {
  if (!buf_.is_open()) return;
  errno = 0;
  // Closing writes out what is still buffered, so a full disk may show up only here.
  if (buf_.close() == nullptr) {
    buf_.note_error(errno);
    setstate(std::ios::failbit);
  }
}

// Records are numbered from 1. A number out of range gives 90 blanks, which read_fixed_field takes
// as zeros. A reference to a real record holds only until records changes.
const std::string& FileStream::record(int r) const {
  static const std::string blank_record(90, ' ');
  if (r < 1 || r > static_cast<int>(records.size())) return blank_record;
  return records[static_cast<std::size_t>(r - 1)];
}

std::string bundled_data_directory() {
  // An installed program finds its data beside it: <prefix>/bin/tavirkon and
  // <prefix>/share/tavirkon; a program in the build tree, the source tree's.
  std::error_code ec;
  // On Linux this link names the running program. Where it can't be read, ec is set and the
  // build-time or relative directory is used.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For /usr/bin/tavirkon this gives /usr/share/tavirkon; the directory is taken only if the
    // data file is in it.
    const auto installed = (exe.parent_path() / ".." / "share" / "tavirkon").lexically_normal();
    if (std::filesystem::is_regular_file(installed / "kovadata.dat", ec)) return installed.string();
  }
#ifdef TAVIRKON_DATA_DIR
  return TAVIRKON_DATA_DIR;
#else
  return "data";
#endif
}

std::string resolve_path(const FileName20& name, int status, int access) {
  const std::string plain = name.trimmed();
  // Only existing direct-access files may come from the bundled data. New and sequential files
  // keep the name as given, and so does any name with a slash.
  if (status != status_old || access != access_direct) return plain;
  if (plain.empty() || plain.find('/') != std::string::npos) return plain;
  std::error_code ec;
  // A file in the working directory wins over the bundled one of the same name.
  if (std::filesystem::is_regular_file(plain, ec)) return plain;
  const std::string bundled = bundled_data_directory() + "/" + plain;
  if (std::filesystem::is_regular_file(bundled, ec)) return bundled;
  // Found in neither place: the plain name goes back, so the failure message shows what was asked
  // for.
  return plain;
}

bool open_file(FileStream& file, const FileName20& name, int status, int access, int form, int record_length,
               std::ostream& terminal) {
  const auto valid_code = [](int code) { return code == 1 || code == 2; };
  if (!valid_code(status) || !valid_code(access) || !valid_code(form)) {
    write_open_failure(terminal, {});
    return false;
  }
  const std::string path = resolve_path(name, status, access);
  int error = 0;
  bool ok = !path.empty();
  if (ok && status == status_old) {
    error = existing_file_error(path);
    ok = error == 0;
  }
  if (ok && access == access_direct) {
    // Direct access works on existing files only. A new one is refused with error still 0, so no
    // reason line follows the fixed message.
    ok = status == status_old && read_records(file, path, record_length);
  } else if (ok && status == status_old) {
    file.stream.open(path, std::ios::in);
    ok = file.stream.is_open();
  } else if (ok) {
    // Must come before the stream is opened: that open truncates, and would empty an existing file
    // if the exclusive create had not refused it first.
    error = create_new_file(path);
    ok = error == 0;
    if (ok) {
      file.stream.open(path, std::ios::out | std::ios::trunc);
      ok = file.stream.is_open();
    }
  }
  if (!ok) {
    write_open_failure(terminal, open_failure_reason(path, status, error));
    return false;
  }
  // Set only on success, so a refused name is not recorded as one that close_file may remove.
  file.path = path;
  file.created = status == status_new;
  return true;
}

bool take_file_name(std::string_view answer, FileName20& name, std::ostream& terminal, std::size_t max_length) {
  while (!answer.empty() && is_blank(answer.front())) answer.remove_prefix(1);
  while (!answer.empty() && is_blank(answer.back())) answer.remove_suffix(1);
  if (answer.empty()) {
    terminal << "\n no file name was given ... try again\n\n";
    return false;
  }
  // Measured after the blanks are stripped. A long name is refused, not cut, because the cut name
  // would mean a different file.
  if (answer.size() > max_length) {
    terminal << "\n " << answer << " has " << answer.size() << " characters; names of at most " << max_length
             << " characters can be used ... try again\n\n";
    return false;
  }
  // FileName20 holds 20 characters, so max_length must not exceed 20 if the whole name is to be
  // kept.
  name.assign(answer);
  return true;
}

bool file_written(FileStream& file, std::string& reason) {
  // Pushes buffered text out now, so that a failure is seen before the result is reported.
  if (file.stream.is_open()) file.stream.flush();
  const int error = file.stream.write_error();
  // bad() also catches a stream failure for which the buffer noted no error; the reason is then
  // EIO.
  if (error == 0 && !file.stream.bad()) return true;
  reason = std::strerror(error != 0 ? error : EIO);
  return false;
}

void ensure_written(FileStream& file) {
  std::string reason;
  if (!file_written(file, reason)) stop_run("\n cannot write " + file.path + ": " + reason + "\n\n");
}

void close_file(FileStream& file, bool remove_created) {
  // Closed before the removal below, so the last buffered text is not written after the file is
  // gone.
  if (file.stream.is_open()) file.stream.close();
  file.stream.clear();
  file.records.clear();
  // Only a file that open_file created can be deleted, never one opened for reading.
  if (remove_created && file.created && !file.path.empty()) {
    std::error_code ec;
    std::filesystem::remove(file.path, ec);
  }
  // With path and created reset, a second close_file removes nothing.
  file.path.clear();
  file.created = false;
}

}  // namespace tavirkon
