// Grids walked chunk by chunk: the points a grid description makes, the
// order in which chunks are handed over, stopping a computation, and the
// text written as it is computed against the text of results held.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "api/api_error.h"
#include "api/compute.h"
#include "api/parallel.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "api/states.h"
#include "api/units.h"
#include "api/writers.h"
#include "common/stop_run.h"

namespace tavirkon::api {
namespace {

bool same_point(const StatePoint& a, const StatePoint& b) {
  return a.kind == b.kind && a.phase == b.phase && std::memcmp(&a.T, &b.T, sizeof a.T) == 0 &&
         std::memcmp(&a.P, &b.P, sizeof a.P) == 0 && std::memcmp(&a.rho, &b.rho, sizeof a.rho) == 0;
}

double kelvin_in(double t) { return temperature_in(t, TemperatureUnit::kelvin); }

struct GridCase {
  const char* name;
  PointGrid grid;
  std::vector<StatePoint> held;  // the same points made by the functions that hold them
};

std::vector<GridCase> grid_cases() {
  const std::vector<double> T = range_values(0, 990, 11), P = {1, 500, 1000}, rho = {0.1, 0.5, 1.0};
  const std::vector<double> T_with_zero = {0, 25, 99.9, 100, 250};
  std::vector<GridCase> cases;
  cases.push_back({"T x P", PointGrid::temperature_pressure(ValueList::range(0, 990, 11), P),
                   temperature_pressure_grid(T, P)});
  cases.push_back({"T x rho", PointGrid::temperature_density(T, rho), temperature_density_grid(T, rho)});
  cases.push_back({"saturation by T from 0 degC, vapour", PointGrid::saturation_by_temperature(T_with_zero, Phase::vapour),
                   saturation_by_temperature(T_with_zero, Phase::vapour)});
  cases.push_back({"saturation by P", PointGrid::saturation_by_pressure(P), saturation_by_pressure(P)});
  cases.push_back({"psat1", PointGrid::saturation_or_one_atmosphere(T_with_zero),
                   saturation_or_one_atmosphere(T_with_zero)});
  // Values converted one by one as they are reached, as the command line
  // converts its units.
  std::vector<double> T_kelvin = range_values(273.15, 1273.15, 25);
  for (double& t : T_kelvin) t = kelvin_in(t);
  cases.push_back({"T in K x P", PointGrid::temperature_pressure(ValueList::range(273.15, 1273.15, 25).converted(kelvin_in), P),
                   temperature_pressure_grid(T_kelvin, P)});
  std::vector<StatePoint> pairs(3);
  for (std::size_t k = 0; k < 3; ++k) {
    pairs[k].T = T[k];
    pairs[k].P = P[k];
  }
  cases.push_back({"pairs of T and P", PointGrid::temperature_pressure_pairs(std::vector<double>(T.begin(), T.begin() + 3), P),
                   pairs});
  cases.push_back({"a list of points", PointGrid::list(pairs), pairs});
  return cases;
}

TEST(PointGrids, MakeThePointsOfTheGridsHeldFromAnyFirstPoint) {
  for (const GridCase& c : grid_cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.grid.size(), c.held.size());
    const std::vector<StatePoint> all = c.grid.all();
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_TRUE(same_point(all[i], c.held[i])) << i;
    // Chunks that start and end inside an isopleth.
    for (std::size_t first : {std::size_t{1}, c.held.size() / 2, c.held.size() - 1}) {
      std::vector<StatePoint> chunk(std::min<std::size_t>(7, c.held.size() - first));
      c.grid.fill(first, chunk);
      for (std::size_t k = 0; k < chunk.size(); ++k) EXPECT_TRUE(same_point(chunk[k], c.held[first + k])) << first + k;
    }
  }
}

TEST(PointGrids, ARangeOfAnyLengthIsNotHeldAndEndsOnItsLastValue) {
  const ValueList r = parse_value_list("0:1e8:1");
  EXPECT_EQ(r.size(), 100000001u);
  EXPECT_EQ(r[12345678], 12345678.0);
  EXPECT_EQ(r[r.size() - 1], 1e8);
  const PointGrid g = PointGrid::temperature_pressure(r, parse_value_list("1:100:1"));
  EXPECT_EQ(g.size(), 10000000100u);
  EXPECT_EQ(g[g.size() - 1].T, 1e8);
  EXPECT_EQ(g[g.size() - 1].P, 100.0);
  // The last value is the range's own, not first + n * step.
  EXPECT_EQ(parse_value_list("0.1:0.7:0.2")[3], 0.7);
  EXPECT_EQ(range_values(0.1, 0.7, 0.2).back(), 0.7);
  EXPECT_THROW(PointGrid::temperature_pressure(ValueList(), ValueList({1.0})), Error);
  EXPECT_THROW(PointGrid::temperature_pressure_pairs(ValueList({1.0, 2.0}), ValueList({1.0})), Error);
  EXPECT_THROW(PointGrid::saturation_by_temperature(ValueList()), Error);
}

// ---- Chunks handed over in order ----

TEST(OrderedChunks, HandedOverInOrderWithTheSlotsTheirWorkUsed) {
  for (unsigned workers : {1u, 3u, 8u}) {
    SCOPED_TRACE(workers);
    const std::size_t count = 100003;
    const std::size_t slots = ordered_slots(workers);
    std::vector<std::vector<std::size_t>> in_slot(slots);
    std::vector<std::size_t> seen;
    ordered_chunks(
        count, workers,
        [&](unsigned, std::size_t slot, std::size_t begin, std::size_t end) {
          ASSERT_LT(slot, slots);
          in_slot[slot].clear();
          for (std::size_t i = begin; i < end; ++i) in_slot[slot].push_back(i);
        },
        [&](std::size_t slot, std::size_t begin, std::size_t end) {
          ASSERT_EQ(in_slot[slot].size(), end - begin);
          EXPECT_EQ(in_slot[slot].front(), begin);  // the slot still holds this chunk's work
          seen.insert(seen.end(), in_slot[slot].begin(), in_slot[slot].end());
        },
        [](std::size_t, std::size_t) {});
    ASSERT_EQ(seen.size(), count);
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(seen[i], i);
  }
}

TEST(OrderedChunks, AFailureOrACancelStopsTheWorkersAndIsThrownHere) {
  struct Case {
    const char* name;
    bool fail_in_work, fail_in_order, cancel;
  };
  for (const Case& c : {Case{"work throws", true, false, false}, Case{"in_order throws", false, true, false},
                        Case{"cancelled", false, false, true}}) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> begun{0};
    std::size_t handed_over = 0, after_stop = 0;
    const auto run = [&] {
      ordered_chunks(
          std::size_t{1} << 30, 4,
          [&](unsigned, std::size_t, std::size_t begin, std::size_t) {
            ++begun;
            if (c.fail_in_work && begin > 5000) throw Error("a worker's fault");
          },
          [&](std::size_t, std::size_t, std::size_t) {
            if (stop) ++after_stop;
            if (++handed_over == 20) {
              if (c.fail_in_order) throw std::runtime_error("a writer's fault");
              if (c.cancel) stop = true;
            }
          },
          {}, &stop);
    };
    if (c.cancel) EXPECT_THROW(run(), Cancelled);
    else if (c.fail_in_order) EXPECT_THROW(run(), std::runtime_error);
    else EXPECT_THROW(run(), Error);
    EXPECT_EQ(after_stop, 0u);
    // Stopped long before the million chunks of the range.
    EXPECT_LT(begun.load(), 1000u);
  }
}

// ---- Items evaluated each on its own ----

TEST(EvaluateEach, AnItemsErrorIsItsFailureAndTheOthersGoOn) {
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    const std::size_t count = 1000;
    std::vector<int> evaluated(count, 0);
    const std::vector<std::string> failed = evaluate_each(
        count, threads, nullptr, [](std::size_t i) { return i % 7 == 0; },
        [&](std::size_t i) {
          ++evaluated[i];
          if (i % 5 == 0) throw Error("fault " + std::to_string(i));
        });
    ASSERT_EQ(failed.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(evaluated[i], i % 7 == 0 ? 0 : 1) << i;
      ASSERT_EQ(failed[i], i % 7 != 0 && i % 5 == 0 ? "fault " + std::to_string(i) : "") << i;
    }
  }
}

TEST(EvaluateEach, AStopOfTheRunOrACancelEndsThemAll) {
  std::atomic<std::size_t> evaluated{0};
  EXPECT_THROW(evaluate_each(
                   100000, 4, nullptr, [](std::size_t) { return false; },
                   [&](std::size_t i) {
                     ++evaluated;
                     if (i == 10) stop_run("\n no convergence\n");
                   }),
               RunStopped);
  EXPECT_LT(evaluated.load(), 100000u);
  std::atomic<bool> cancel{true};
  evaluated = 0;
  EXPECT_THROW(evaluate_each(
                   100, 2, &cancel, [](std::size_t) { return false; }, [&](std::size_t) { ++evaluated; }),
               Cancelled);
  EXPECT_EQ(evaluated.load(), 0u);
}

TEST(ComputeCancel, ACancelSetWhileComputingStopsTheComputation) {
  const Database db;
  const Reaction r = Reaction::parse(db, "QUARTZ = SiO2,aq");
  const PointGrid grid = PointGrid::temperature_pressure(ValueList::range(0, 1e6, 1), ValueList({1000.0}));
  std::atomic<bool> stop{false};
  ComputeOptions o;
  o.threads = 2;
  o.cancel = &stop;
  o.progress = [&](std::size_t, std::size_t) { stop = true; };  // the first look stops it
  std::atomic<std::size_t> computed{0};
  EXPECT_THROW(compute_reaction(r, grid, o, {[&](std::size_t, std::size_t, std::span<const ReactionPoint> chunk) {
                                               computed += chunk.size();
                                             },
                                             {}}),
               Cancelled);
  EXPECT_LT(computed.load(), grid.size());
}

// ---- Results held ----

TEST(HeldResults, WhatCannotBeHeldIsRefusedWithTheRequestsSize) {
  bool allocated = false;
  hold_results(1000, 77, [&] { allocated = true; }, 77000);
  EXPECT_TRUE(allocated);
  struct Case {
    const char* name;
    std::size_t points, bytes_per_point, limit;
    bool allocation_fails;
    const char* said;
  };
  const std::size_t most = std::numeric_limits<std::size_t>::max();
  for (const Case& c : {
           Case{"over the limit", 1001, 77, 77000, false, "a request of 1001 points, whose results would take 77077 bytes"},
           Case{"the allocation fails", 10, 8, 1000, true, "a request of 10 points, whose results would take 80 bytes"},
           Case{"the size overflows", most / 2, 77, most, false, "whose results would take more than"},
       }) {
    SCOPED_TRACE(c.name);
    allocated = false;
    try {
      hold_results(
          c.points, c.bytes_per_point,
          [&] {
            if (c.allocation_fails) throw std::bad_alloc();
            allocated = true;
          },
          c.limit);
      ADD_FAILURE() << "not refused";
    } catch (const ResultsTooLarge& e) {
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
    }
    EXPECT_FALSE(allocated);
  }
  EXPECT_GT(held_results_limit(), std::size_t{1} << 20);
}

// ---- Text written as it is computed ----

enum class What { reactions, species, water };

std::string held_text(What what, const Database& db, const std::vector<Reaction>& reactions,
                      const std::vector<std::string>& names, const std::vector<StatePoint>& points,
                      const OutputOptions& o) {
  std::ostringstream out;
  ComputeOptions c;
  c.threads = 1;
  switch (what) {
    case What::reactions: {
      std::vector<ReactionTable> tables;
      for (const Reaction& r : reactions) tables.push_back({r.equation(), compute_reaction(r, points, c)});
      write_reactions(out, tables, o);
      break;
    }
    case What::species: {
      std::vector<SpeciesTable> tables;
      for (const std::string& n : names) tables.push_back({n, compute_species(db, n, points, c)});
      write_species(out, tables, o);
      break;
    }
    case What::water: write_water(out, compute_water(points, c), o); break;
  }
  return out.str();
}

std::string streamed_text(What what, const Database& db, const std::vector<Reaction>& reactions,
                          const std::vector<std::string>& names, const PointGrid& grid, unsigned threads,
                          const OutputOptions& o) {
  std::ostringstream out;
  ComputeOptions c;
  c.threads = threads;
  switch (what) {
    case What::reactions: write_reactions(out, reactions, grid, c, o); break;
    case What::species: write_species(out, db, names, grid, c, o); break;
    case What::water: write_water(out, grid, c, o); break;
  }
  return out.str();
}

TEST(StreamedOutput, TheTextOfResultsHeldForAnyThreadCountInEveryFormat) {
  const Database db;
  // Rejections (beyond the H2O and the aqueous equations), cautions and
  // dG-only rows among thousands of points: many chunks of every size.
  const std::vector<Reaction> reactions{Reaction::parse(db, "QUARTZ = SiO2,aq"),
                                        Reaction::parse(db, "CALCITE + H+ = Ca+2 + HCO3-")};
  const std::vector<std::string> names{"QUARTZ", "Ca+2", "H2O"};
  const PointGrid grid =
      PointGrid::temperature_pressure(ValueList::range(0, 1000, 2.5), ValueList({1.0, 250.0, 500.0, 2000.0, 5000.0, 30000.0}));
  const std::vector<StatePoint> points = grid.all();
  ASSERT_GT(points.size(), 2000u);
  for (Format format : {Format::table, Format::csv, Format::json}) {
    OutputOptions o;
    o.format = format;
    o.units = parse_units("K,MPa,J");
    for (What what : {What::reactions, What::species, What::water}) {
      const std::string held = held_text(what, db, reactions, names, points, o);
      for (unsigned threads : {1u, 2u, 7u}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(format)) + " " + std::to_string(static_cast<int>(what)) +
                     ", threads " + std::to_string(threads));
        const std::string streamed = streamed_text(what, db, reactions, names, grid, threads, o);
        ASSERT_EQ(streamed.size(), held.size());
        EXPECT_TRUE(streamed == held);
      }
    }
  }
}

// A stream that takes `room` bytes and then fails, as a full disk does.
class FullDisk : public std::streambuf {
 public:
  explicit FullDisk(std::size_t room) : room_(room) {}

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    if (static_cast<std::size_t>(n) > room_) return 0;
    room_ -= static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override { return xsputn(nullptr, 1) == 1 ? c : traits_type::eof(); }

 private:
  std::size_t room_;
};

TEST(StreamedOutput, AStreamThatFailsStopsTheComputing) {
  const Database db;
  const std::vector<Reaction> reactions{Reaction::parse(db, "QUARTZ = SiO2,aq")};
  // Hours of computing if it went on after the stream failed.
  const PointGrid grid = PointGrid::temperature_pressure(ValueList::range(0, 1e8, 1), ValueList({1000.0}));
  FullDisk full(1 << 20);
  std::ostream out(&full);
  OutputOptions o;
  o.format = Format::csv;
  write_reactions(out, reactions, grid, {}, o);
  EXPECT_TRUE(out.fail());
}

}  // namespace
}  // namespace tavirkon::api
