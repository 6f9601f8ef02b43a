#include "common/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/open_file.h"

namespace tavirkon {
namespace {

// ---- Temporary files removed on an interrupt ----
//
// The handler may run on any thread at any moment, so it only reads slots
// whose path is complete (armed) and calls unlink, signal and raise, all
// async-signal-safe.

constexpr int free_slot = 0, claimed_slot = 1, armed_slot = 2;
constexpr std::size_t path_capacity = 4096;

struct Slot {
  std::atomic<int> state{free_slot};
  char path[path_capacity];
};

Slot slots[8];
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int interrupts[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_temporaries_and_reraise(int signal_number) {
  for (Slot& s : slots)
    if (s.state.load() == armed_slot) ::unlink(s.path);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Installs the handler once, only where a signal still has its default
// action: an ignored signal (nohup, a background job) stays ignored, and a
// handler of someone else's (an embedding interpreter) stays in charge.
void install_handler() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  for (int sig : interrupts) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = remove_temporaries_and_reraise;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
  }
}

int register_temporary(const std::string& path) {
  if (path.size() >= path_capacity) return -1;
  install_handler();
  for (int k = 0; k < static_cast<int>(std::size(slots)); ++k) {
    int expected = free_slot;
    Slot& s = slots[k];
    if (!s.state.compare_exchange_strong(expected, claimed_slot)) continue;
    std::memcpy(s.path, path.c_str(), path.size() + 1);
    s.state.store(armed_slot);
    return k;
  }
  return -1;  // more files at once than slots: still written safely, not removed on an interrupt
}

void unregister_temporary(int& slot) {
  if (slot >= 0) slots[slot].state.store(free_slot);
  slot = -1;
}

// The interrupts blocked on this thread while a temporary file is created
// and registered, so that none can leave it behind in between.
class InterruptsHeld {
 public:
  InterruptsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : interrupts) sigaddset(&set, sig);
    ::pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~InterruptsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t old_;
};

// Renames without replacing a file that exists under `to`: EEXIST then.
int rename_no_replace(const char* from, const char* to) {
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  // A hard link fails on an existing name as well; file systems without
  // links get the check and the plain rename.
  if (::link(from, to) == 0) {
    ::unlink(from);
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  struct stat st {};
  if (::lstat(to, &st) == 0) return EEXIST;
  return ::rename(from, to) == 0 ? 0 : errno;
}

bool write_all_bytes(int fd, const char* data, std::size_t size, int& error) {
  if (write_all(fd, std::string_view(data, size))) return true;
  error = errno != 0 ? errno : EIO;
  return false;
}

}  // namespace

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// ---- DescriptorBuf ----

DescriptorBuf::DescriptorBuf(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

void DescriptorBuf::attach(int fd) {
  fd_ = fd;
  error_ = 0;
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool DescriptorBuf::drain() {
  if (error_ != 0) return false;
  const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
  if (n > 0 && !write_all_bytes(fd_, pbase(), n, error_)) {
    setp(nullptr, nullptr);
    return false;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

DescriptorBuf::int_type DescriptorBuf::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorBuf::xsputn(const char* s, std::streamsize n) {
  if (error_ != 0 || n <= 0) return 0;
  const auto size = static_cast<std::size_t>(n);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
  }
  if (!drain()) return 0;
  if (size < buffer_.size()) {
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
  }
  if (!write_all_bytes(fd_, s, size, error_)) {
    setp(nullptr, nullptr);
    return 0;
  }
  return n;
}

int DescriptorBuf::sync() { return drain() ? 0 : -1; }

int stream_write_error(std::ostream& s) {
  int error = 0;
  if (const auto* d = dynamic_cast<const DescriptorBuf*>(s.rdbuf())) error = d->write_error();
  else if (const auto* f = dynamic_cast<const CheckedFileBuf*>(s.rdbuf())) error = f->write_error();
  if (error == 0 && !s) error = EIO;
  return error;
}

// ---- AtomicFile ----

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::fail(Step step, int error) {
  step_ = step;
  error_ = error != 0 ? error : EIO;
  discard();
  return false;
}

void AtomicFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (temporary_exists_) ::unlink(temporary_.c_str());
  temporary_exists_ = false;
  unregister_temporary(slot_);
  buf_.attach(-1);
}

bool AtomicFile::create(const std::string& path) {
  discard();
  path_ = path;
  step_ = Step::none;
  error_ = 0;
  const std::filesystem::path target(path);
  directory_ = target.has_parent_path() ? target.parent_path().string() : ".";
  temporary_ = (std::filesystem::path(directory_) / ("." + target.filename().string() + ".XXXXXX")).string();
  // The permissions of the file replaced, or those a new file gets.
  mode_t mode = 0;
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  {
    const InterruptsHeld held;
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
      const int error = errno;
      temporary_.clear();
      return fail(Step::create, error);
    }
    temporary_exists_ = true;
    slot_ = register_temporary(temporary_);
  }
  if (::fchmod(fd_, mode) != 0) return fail(Step::create, errno);
  buf_.attach(fd_);
  stream_.clear();
  return true;
}

bool AtomicFile::commit(bool replace) {
  if (fd_ < 0) return fail(Step::write, EBADF);
  stream_.flush();
  if (const int error = stream_write_error(stream_); error != 0) return fail(Step::write, error);
  // On the disk before the name moves, so that a crash cannot leave the
  // new name on an empty file.
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) return fail(Step::write, errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail(Step::write, errno);
  const int error = replace ? (::rename(temporary_.c_str(), path_.c_str()) == 0 ? 0 : errno)
                            : rename_no_replace(temporary_.c_str(), path_.c_str());
  if (error != 0) return fail(Step::rename, error);
  temporary_exists_ = false;
  unregister_temporary(slot_);
  buf_.attach(-1);
  return true;
}

std::string AtomicFile::failure() const {
  const std::string reason = std::strerror(error_);
  switch (step_) {
    case Step::none:
      return {};
    case Step::create:
      return temporary_.empty() ? "cannot create a temporary file in " + directory_ + ": " + reason
                                : "cannot set the permissions of " + temporary_ + ": " + reason;
    case Step::write:
      return "cannot write " + temporary_ + ": " + reason;
    case Step::rename:
      break;
  }
  return "cannot rename " + temporary_ + " to " + path_ + ": " + reason;
}

}  // namespace tavirkon
