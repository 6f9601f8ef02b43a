#pragma once
// Errors of the typed interface: every refusal is an exception of the
// program's one family, with a message that names what was wrong and a kind
// that each front end maps to its convention (the command line: exit status 1
// for a refused computation or file, 2 for a usage error).
#include <string>
#include <utility>
#include <vector>

#include "common/error.h"

namespace tavirkon::api {

// A computation, a file or an input value that is refused (the root of the
// family, refused unless a kind is given).
using Error = tavirkon::Error;
using tavirkon::ErrorKind;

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
  Cancelled() : Error(ErrorKind::cancelled, "the computation was cancelled") {}
};

// Results too large to be held in memory; what() names the request's points
// and bytes.
class ResultsTooLarge : public Error {
 public:
  explicit ResultsTooLarge(std::string message) : Error(ErrorKind::too_large, std::move(message)) {}
};

}  // namespace tavirkon::api
