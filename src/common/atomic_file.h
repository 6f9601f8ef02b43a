#pragma once
// Output that never leaves a lost or half-written file: a file is written
// under a temporary name in its own directory and renamed over its name only
// when every byte has reached it. A failed write, an abandoned run or an
// interrupt (SIGINT, SIGTERM, SIGHUP) removes the temporary file and leaves
// an old file of that name as it was.
#include <array>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace tavirkon {

// Writes all of `text` to a file descriptor; false (errno set) on failure.
bool write_all(int fd, std::string_view text);

// A buffered stream buffer over a file descriptor (not closed by it) that
// keeps the errno of its first failed write; after a failure it takes no
// more bytes, so the stream goes bad.
class DescriptorBuf : public std::streambuf {
 public:
  explicit DescriptorBuf(int fd = -1);
  DescriptorBuf(const DescriptorBuf&) = delete;
  DescriptorBuf& operator=(const DescriptorBuf&) = delete;
  void attach(int fd);
  int write_error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool drain();
  int fd_;
  int error_ = 0;
  std::array<char, 1 << 16> buffer_;
};

// An output stream over a file descriptor, such as standard output.
class DescriptorStream : public std::ostream {
 public:
  explicit DescriptorStream(int fd) : std::ostream(nullptr), buf_(fd) { rdbuf(&buf_); }
  void attach(int fd) {
    buf_.attach(fd);
    clear();
  }
  int write_error() const { return buf_.write_error(); }

 private:
  DescriptorBuf buf_;
};

// errno of the first failed write of a stream over a DescriptorBuf or a
// CheckedFileBuf (open_file.h); EIO for another stream gone bad; 0 when
// nothing failed.
int stream_write_error(std::ostream& s);

// A file written under a temporary name and renamed over `path` on commit.
class AtomicFile {
 public:
  // Where a failure happened: creating the temporary file (or setting its
  // permissions), writing it, or renaming it.
  enum class Step { none, create, write, rename };

  AtomicFile() : stream_(nullptr) { stream_.rdbuf(&buf_); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Removes the temporary file unless it has been committed.
  ~AtomicFile();

  // Creates the temporary file beside `path`, with the permissions of the
  // file it replaces (or those of a new file). False on failure.
  bool create(const std::string& path);
  std::ostream& stream() { return stream_; }
  // Flushes, syncs and closes the temporary file and renames it to the path.
  // Without `replace`, a file that has appeared under the path meanwhile is
  // kept and the commit fails with EEXIST. On failure the temporary file is
  // removed.
  bool commit(bool replace = true);
  // Removes the temporary file (nothing is written).
  void discard();

  Step failed_step() const { return step_; }
  int error() const { return error_; }
  const std::string& temporary_path() const { return temporary_; }
  // The failure as a message: "cannot create a temporary file in DIR: ...",
  // "cannot write TEMPORARY: ...", "cannot rename TEMPORARY to PATH: ...".
  std::string failure() const;

 private:
  bool fail(Step step, int error);
  std::string path_;
  std::string directory_;
  std::string temporary_;
  int fd_ = -1;
  bool temporary_exists_ = false;
  int slot_ = -1;  // in the registry of files the interrupt handler removes
  Step step_ = Step::none;
  int error_ = 0;
  DescriptorBuf buf_;
  std::ostream stream_;
};

}  // namespace tavirkon
