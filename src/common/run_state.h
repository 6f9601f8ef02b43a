#pragma once
// The run state: option switches, the state grid, run flags and file names,
// filled by the set-up dialogue and read-only once the computation starts.
//
// Indexing: the program's grids, coordinate lists and label tables are
// numbered from 1 in their descriptions (isopleth i, increment j, point k,
// state entry 1..4); here they are 0-based arrays, so isopleth i is index
// i - 1, oddv1(k) is oddv1[k - 1], and state entry s is state[s - 1].
#include <array>
#include <string>
#include <string_view>

#include "common/field_format.h"
#include "common/fixed_text.h"

namespace tavirkon {

inline constexpr int MAXODD = 21;
inline constexpr int MAXISO = 21;
inline constexpr int MAXINC = 21;
inline constexpr int max_reactions = 10;
inline constexpr int max_species_per_kind = 10;

struct RunOptions {
  int isat = 0;     // 0 one-phase region, 1 liquid-vapour saturation curve
  int iopt = 0;     // independent variables (see grid_labels)
  int iplot = 0;    // 1 isopleths of the second variable, 2 isotherms, 3 saturation
  int univar = 0;   // 1 univariant-curve search
  int noninc = 0;   // number of nonincremental points, 0 for a uniform grid
  int use_critical_region_eos = 0;  // always 1 at run time
  int dielectric_option = 0;        // always 4 at run time
  int g_function_option = 0;        // always 3 at run time
};

struct StateGrid {
  double isomin = 0, isomax = 0, isoinc = 0;
  double v2min = 0, v2max = 0, v2inc = 0;
  double Kfind = 0;
  std::array<double, MAXODD> oddv1{};
  std::array<double, MAXODD> oddv2{};
  int isopleth_count = 0;
  int increment_count = 0;
};

// Isopleth m and increment j (1-based) of a uniform grid.
inline double isopleth_value(const StateGrid& grid, int m) {
  return static_cast<double>(m - 1) * grid.isoinc + grid.isomin;
}
inline double increment_value(const StateGrid& grid, int j) {
  return grid.v2min + static_cast<double>(j - 1) * grid.v2inc;
}

// A uniform range whose increment has the wrong sign gives a count of zero or
// less: no error, but its grid has no points. The caution line that says so,
// or an empty text when every range of the grid has points.
inline std::string empty_range_caution(const RunOptions& o, const StateGrid& g) {
  const auto caution = [](std::string_view what, double min, double max, double inc) {
    return Line().a(" CAUTION: the ").a(what).a(" range min, max, increment =").real(min).real(max).real(inc)
        .a(" has no points (its increment has the wrong sign); no table rows follow").str();
  };
  if (o.noninc != 0) return {};
  if (g.isopleth_count < 1) return caution(o.isat == 1 ? "saturation" : "isopleth", g.isomin, g.isomax, g.isoinc);
  if (o.isat == 0 && o.univar == 0 && g.increment_count < 1) return caution("increment", g.v2min, g.v2max, g.v2inc);
  return {};
}

struct RunFlags {
  bool eq36_grid = false;
  bool con_file_named = false;
  bool rxn_file_named = false;
  bool plot_files_wanted = false;
  bool one_bar_below_boiling = false;
};

struct FileNames {
  FileName20 database_file_name{"kovadata.dat"};
  FileName20 con_file_name;
  FileName20 rxn_file_name;
  FileName20 tab_file_name;
  std::array<FileName20, 6> plot_file_names;
};

// Labels and state-vector entries of a grid, by (iopt, iplot). The *_state
// members are 1-based entries of the H2O state vector: 1 temperature,
// 2 pressure, 3 density (vapour on the saturation curve), 4 liquid density.
struct GridLabels {
  std::string_view isopleth_label;
  std::string_view increment_label;
  std::string_view dependent_label;
  int isopleth_state;
  int increment_state;
  int dependent_state;
  std::string_view isopleth_name;         // 12 characters
  std::string_view increment_short_name;  // 4 characters
};

// grid_labels[iplot - 1][iopt - 1]
inline constexpr std::array<std::array<GridLabels, 2>, 3> grid_label_table{{
    {{{"DH2O(g/cc)", "TEMP(degC)", "PRES(bars)", 3, 1, 2, "CHORES(g/cc)", "TEMP"},
      {"PRES(bars)", "TEMP(degC)", "DH2O(g/cc)", 2, 1, 3, "BARS(bars)  ", "TEMP"}}},
    {{{"TEMP(degC)", "DH2O(g/cc)", "PRES(bars)", 1, 3, 2, "THERMS(degC)", "DENS"},
      {"TEMP(degC)", "PRES(bars)", "DH2O(g/cc)", 1, 2, 3, "THERMS(degC)", "PRES"}}},
    {{{"TEMP(degC)", "PRES(bars)", "DH2O(g/cc)", 1, 2, 4, "THERMS(degC)", "PRES"},
      {"PRES(bars)", "TEMP(degC)", "DH2O(g/cc)", 2, 1, 4, "BARS(bars)  ", "TEMP"}}},
}};

inline const GridLabels& grid_labels(int iopt, int iplot) {
  return grid_label_table[static_cast<std::size_t>(iplot - 1)][static_cast<std::size_t>(iopt - 1)];
}

// saturation_variable_label(iopt)
inline constexpr std::array<std::string_view, 2> saturation_variable_labels{"TEMP(degC)", "PRES(bars)"};
inline std::string_view saturation_variable_label(int iopt) {
  return saturation_variable_labels[static_cast<std::size_t>(iopt - 1)];
}

}  // namespace tavirkon
