#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "api/api_error.h"

namespace tavirkon::cli {
namespace {

api::Error file_error(std::string message) { return api::Error(ErrorKind::file, std::move(message)); }

}  // namespace

std::ostream& standard_output() {
  static DescriptorStream out(STDOUT_FILENO);
  return out;
}

void finish_standard_output() {
  std::ostream& out = standard_output();
  out.flush();
  if (!out) throw file_error(std::string("cannot write standard output: ") + std::strerror(stream_write_error(out)));
}

OutputFile::OutputFile(const std::string& path, bool force) : path_(path), force_(force) {
  if (path_.empty()) return;
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    if (!force_) throw file_error(path_ + " already exists (--force replaces it)");
    if (S_ISDIR(st.st_mode)) throw file_error("cannot write " + path_ + ": is a directory");
    if (!S_ISREG(st.st_mode)) {
      device_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (device_ < 0) throw file_error("cannot write " + path_ + ": " + std::strerror(errno));
      device_stream_.attach(device_);
      return;
    }
  }
  if (!file_.create(path_)) throw file_error("cannot create " + path_ + ": " + std::strerror(file_.error()));
}

OutputFile::~OutputFile() {
  if (device_ >= 0) ::close(device_);
}

std::ostream& OutputFile::stream() {
  if (path_.empty()) return standard_output();
  if (device_ >= 0) return device_stream_;
  return file_.stream();
}

void OutputFile::finish() {
  if (path_.empty()) return finish_standard_output();
  if (device_ >= 0) {
    device_stream_.flush();
    const int error = stream_write_error(device_stream_);
    const int closed = ::close(device_) == 0 ? 0 : errno;
    device_ = -1;
    if (error != 0 || closed != 0) throw file_error("cannot write " + path_ + ": " + std::strerror(error ? error : closed));
    return;
  }
  if (file_.commit(force_)) return;
  switch (file_.failed_step()) {
    case AtomicFile::Step::rename:
      if (file_.error() == EEXIST && !force_) throw file_error(path_ + " already exists (--force replaces it)");
      throw file_error(file_.failure());
    case AtomicFile::Step::write:
      throw file_error("cannot write " + path_ + ": " + std::strerror(file_.error()));
    default:
      throw file_error(file_.failure());
  }
}

}  // namespace tavirkon::cli
