#pragma once
// Errors of the typed interface: every refusal is an exception with a message
// that names what was wrong; the command line turns them into exit status 1
// (a refused computation or file) or 2 (a usage error).
#include <stdexcept>
#include <string>
#include <vector>

namespace tavirkon::api {

// A computation, a file or an input value that is refused.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A species name that is not in the database, with the close names found.
class UnknownSpecies : public Error {
 public:
  UnknownSpecies(std::string name, std::vector<std::string> suggestions);
  // With a message of its own (a suggestion that is not a name).
  UnknownSpecies(std::string name, std::vector<std::string> suggestions, const std::string& message);
  const std::string& name() const { return name_; }
  const std::vector<std::string>& suggestions() const { return suggestions_; }

 private:
  std::string name_;
  std::vector<std::string> suggestions_;
};

// A reaction whose elements or charge do not balance; what() spells out the
// imbalance ("O: -1, charge: +2").
class UnbalancedReaction : public Error {
 public:
  UnbalancedReaction(const std::string& equation, std::string imbalance);
  const std::string& imbalance() const { return imbalance_; }

 private:
  std::string imbalance_;
};

// A computation stopped by its caller (ComputeOptions::cancel).
class Cancelled : public Error {
 public:
  Cancelled() : Error("the computation was cancelled") {}
};

// Results too large to be held in memory; what() names the request's points
// and bytes.
class ResultsTooLarge : public Error {
 public:
  using Error::Error;
};

}  // namespace tavirkon::api
