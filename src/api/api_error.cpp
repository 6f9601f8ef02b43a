#include "api/api_error.h"

#include <utility>

namespace tavirkon::api {

UnknownSpecies::UnknownSpecies(std::string name, std::vector<std::string> suggestions)
    : Error(ErrorKind::unknown_species, [&] {
        std::string text = name + " is not in the database";
        if (!suggestions.empty()) {
          text += "; close names:";
          for (std::size_t k = 0; k < suggestions.size(); ++k) text += (k == 0 ? " " : ", ") + suggestions[k];
        }
        return text;
      }()),
      name_(std::move(name)),
      suggestions_(std::move(suggestions)) {}

UnknownSpecies::UnknownSpecies(std::string name, std::vector<std::string> suggestions, const std::string& message)
    : Error(ErrorKind::unknown_species, message), name_(std::move(name)), suggestions_(std::move(suggestions)) {}

UnbalancedReaction::UnbalancedReaction(const std::string& equation, std::string imbalance)
    : Error(ErrorKind::unbalanced_reaction,
            "the reaction " + equation + " does not balance (products minus reactants): " + imbalance),
      imbalance_(std::move(imbalance)) {}

}  // namespace tavirkon::api
