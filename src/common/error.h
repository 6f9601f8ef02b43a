#pragma once
// The one family of exceptions of the program. Every error carries a kind,
// and each front end turns the kind into its own convention: the command
// line an exit status, the Python module an exception class, the page a
// JavaScript error. Numerics never print; what they have to say travels in
// the message.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace tavirkon {

enum class ErrorKind {
  refused,              // an input value or a request that is refused
  usage,                // a command used wrongly (an option, an argument)
  unknown_species,      // a species name that is not in the database
  unbalanced_reaction,  // a reaction whose elements or charge do not balance
  file,                 // a file that cannot be read, created or written
  stopped,              // a fatal condition of a run: its text and the Stop line
  cancelled,            // a computation stopped by its caller
  too_large,            // results too large to be held in memory
  internal,             // a fault of the program itself
};

// "refused", "usage", "unknown species", ...
std::string_view kind_name(ErrorKind kind);

class Error : public std::exception {
 public:
  explicit Error(std::string message, ErrorKind kind = ErrorKind::refused)
      : message_(std::move(message)), kind_(kind) {}
  Error(ErrorKind kind, std::string message) : Error(std::move(message), kind) {}

  ErrorKind kind() const noexcept { return kind_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
  ErrorKind kind_;
};

}  // namespace tavirkon
