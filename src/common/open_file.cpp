#include "common/open_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace tavirkon {
namespace {

void write_open_failure(std::ostream& terminal) {
  terminal << "\n nonexistant file or invalid specifications ... try again\n\n";
}

bool read_records(FileStream& file, const std::string& path, int record_length) {
  std::ifstream in(path);
  if (!in) return false;
  file.records.clear();
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (record_length > 0 && static_cast<int>(line.size()) < record_length) line.resize(record_length, ' ');
    file.records.push_back(line);
  }
  return true;
}

// Creates the file only if it does not exist yet, so that no existing file is
// ever overwritten (even one that appears between a check and the open).
bool create_new_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

std::string FileStream::record(int r) const {
  if (r < 1 || r > static_cast<int>(records.size())) return std::string(90, ' ');
  return records[static_cast<std::size_t>(r - 1)];
}

std::string bundled_data_directory() {
#ifdef TAVIRKON_DATA_DIR
  return TAVIRKON_DATA_DIR;
#else
  return "data";
#endif
}

std::string resolve_path(const FileName20& name, int status, int access) {
  const std::string plain = name.trimmed();
  if (status != status_old || access != access_direct) return plain;
  if (plain.empty() || plain.find('/') != std::string::npos) return plain;
  std::error_code ec;
  if (std::filesystem::is_regular_file(plain, ec)) return plain;
  const std::string bundled = bundled_data_directory() + "/" + plain;
  if (std::filesystem::is_regular_file(bundled, ec)) return bundled;
  return plain;
}

bool open_file(FileStream& file, const FileName20& name, int status, int access, int form, int record_length,
               std::ostream& terminal) {
  const auto valid_code = [](int code) { return code == 1 || code == 2; };
  if (!valid_code(status) || !valid_code(access) || !valid_code(form)) {
    write_open_failure(terminal);
    return false;
  }
  const std::string path = resolve_path(name, status, access);
  std::error_code ec;
  bool ok = !path.empty();
  if (ok && status == status_old) ok = std::filesystem::is_regular_file(path, ec);
  if (ok && access == access_direct) {
    ok = status == status_old && read_records(file, path, record_length);
  } else if (ok && status == status_old) {
    file.stream.open(path, std::ios::in);
    ok = file.stream.is_open();
  } else if (ok) {
    ok = create_new_file(path);
    if (ok) {
      file.stream.open(path, std::ios::out | std::ios::trunc);
      ok = file.stream.is_open();
    }
  }
  if (!ok) {
    write_open_failure(terminal);
    return false;
  }
  file.path = path;
  file.created = status == status_new;
  return true;
}

void close_file(FileStream& file, bool remove_created) {
  if (file.stream.is_open()) file.stream.close();
  file.stream.clear();
  file.records.clear();
  if (remove_created && file.created && !file.path.empty()) {
    std::error_code ec;
    std::filesystem::remove(file.path, ec);
  }
  file.path.clear();
  file.created = false;
}

}  // namespace tavirkon
