#pragma once
// The temperature or pressure at which log K of a reaction takes a given
// value: along each isobar the temperature, or along each isotherm the
// pressure, found by the dialogue's golden-section search on |log K - value|
// between two bounds (never evaluated themselves), to within
// (|value| + 1)/1e6 in log K and with at most 51 contractions of the bracket.
// The search assumes one crossing inside the bounds; where log K does not come
// within the tolerance the isopleth is "not found", with the reason.
// Values in degC and bar, as in compute.h.
#include <string_view>
#include <vector>

#include "api/compute.h"
#include "api/reaction.h"

namespace tavirkon::api {

// Which variable a search moves along each isopleth.
enum class SearchedVariable {
  temperature,  // T along isobars
  pressure,     // P along isotherms
};

// The question of a search; find_logK refuses one that is not a finite,
// increasing bracket of states.
struct LogKSearch {
  double logK = 0;  // the value sought
  SearchedVariable searched = SearchedVariable::temperature;
  std::vector<double> isopleths;  // P (bar) of each isobar, or T (degC) of each isotherm
  double min = 0, max = 0;        // bounds of the searched variable, min < max
};

// Why an isopleth has no point: a result, never an exception.
enum class SearchFailure {
  none,
  not_reached,       // log K does not come within the tolerance inside the bounds
  h2o_out_of_range,  // the search reached a state beyond the limits of the H2O equations
};
std::string_view search_failure_text(SearchFailure f);

// One isopleth of a search.
struct LogKFound {
  double isopleth = no_number;  // the P of the isobar or the T of the isotherm
  SearchFailure failure = SearchFailure::none;
  // Found: the reaction at the point found, as compute_reaction gives it
  // there (its state holds the T and P found). Not found: only the isopleth
  // variable in state; for h2o_out_of_range, stopped_at is the state refused.
  ReactionPoint point;
  PointState stopped_at;
  bool found() const { return failure == SearchFailure::none; }
};

// Searches every isopleth, in their order (on several threads; the same
// numbers for any count). Throws Error for a value or bound that is not a
// finite number, bounds not in increasing order, no isopleths, or a state
// below absolute zero or at a pressure not above zero.
std::vector<LogKFound> find_logK(const Reaction& reaction, const LogKSearch& search,
                                 const ComputeOptions& options = {});

}  // namespace tavirkon::api
