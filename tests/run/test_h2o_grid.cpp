// H2O at the reference state and over the state grids.
#include <gtest/gtest.h>

#include <memory>

#include "run/h2o_grid.h"
#include "species/species_constants.h"
#include "water/water_properties.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

// H2O from a request of our own, for comparison.
struct Water {
  bool ok = false;
  int isat = 0;
  std::array<double, 4> state{};
  std::array<double, 46> props{};
};
Water water_at(int isat, int iopt, double T, double P, double rho = 0) {
  auto ws = std::make_unique<WaterWorkspace>();
  Water w;
  std::array<int, 10> specs{2, 2, 2, 5, 1, isat, iopt, 1, 4, 0};
  w.state = {T, P, rho, 0};
  bool out = false;
  water_properties(*ws, specs, w.state, w.props, out);
  w.ok = !out;
  w.isat = specs[request_code::isat];
  return w;
}
double slot_of(const Water& w, int group, int s) { return w.props[interleaved_index(group, s)]; }

class H2OGridTest : public ::testing::Test {
 protected:
  H2OGridTest() {
    options.use_critical_region_eos = 1;
    options.dielectric_option = 4;
    options.g_function_option = 3;
  }
  void run(bool univariant = false) {
    precompute_h2o_grid(options, grid, flags, univariant, *water, *h2o);
  }
  const H2OGridPoint& point(int j, int i) const { return h2o->h2o_grid[j - 1][i - 1]; }
  void saturation_grid(int iopt, double isomin, double isomax, double isoinc, int count) {
    options.isat = 1;
    options.iopt = iopt;
    options.iplot = 3;
    grid.isomin = isomin;
    grid.isomax = isomax;
    grid.isoinc = isoinc;
    grid.isopleth_count = count;
    grid.increment_count = 1;
  }

  RunOptions options;
  StateGrid grid;
  RunFlags flags;
  std::unique_ptr<WaterWorkspace> water = std::make_unique<WaterWorkspace>();
  std::unique_ptr<H2OGrid> h2o = std::make_unique<H2OGrid>();
};

TEST_F(H2OGridTest, ReferenceStateOnly_InUnivariantMode) {
  options.isat = 0;
  options.iopt = 2;
  options.iplot = 1;
  grid.isomin = 500;
  grid.isoinc = 500;
  grid.isopleth_count = 2;
  grid.increment_count = 2;
  run(true);
  const Water ref = water_at(0, 2, 25.0, 1.0);
  EXPECT_NEAR(h2o->reference_h2o.D, 0.997, 1e-3);
  EXPECT_EQ(h2o->reference_h2o.D, ref.state[2]);
  EXPECT_EQ(h2o->reference_h2o.props.V, 18.0152 / ref.state[2]);
  EXPECT_EQ(h2o->reference_h2o.props.G, slot_of(ref, 0, slot::gibbs_energy));
  EXPECT_EQ(h2o->reference_h2o.props.X, slot_of(ref, 0, slot::born_x));
  EXPECT_NEAR(h2o->reference_h2o.props.G, -56690, 50);
  EXPECT_EQ(h2o->born_reference.Z_PrTr, -0.01278034682);
  EXPECT_EQ(h2o->born_reference.Y_PrTr, -5.798650444e-05);
  EXPECT_EQ(point(1, 1).props.V, 0.0);
}

TEST_F(H2OGridTest, TemperaturePressureGrid) {
  // Isobars 1000 and 40000 bar, temperatures 0, 500 and 1000 degC. The
  // second isobar lies beyond the H2O equations.
  options.isat = 0;
  options.iopt = 2;
  options.iplot = 1;
  grid.isomin = 1000;
  grid.isoinc = 39000;
  grid.isopleth_count = 2;
  grid.v2min = 0;
  grid.v2inc = 500;
  grid.increment_count = 3;
  run();
  for (int j = 1; j <= 3; ++j) {
    SCOPED_TRACE(j);
    const Water w = water_at(0, 2, (j - 1) * 500.0, 1000);
    EXPECT_FALSE(h2o->h2o_state_error[j - 1][0]);
    EXPECT_FALSE(h2o->two_phase_point[j - 1][0]);
    EXPECT_EQ(point(j, 1).dependent, w.state[2]);  // the density
    EXPECT_EQ(point(j, 1).props.V, 18.0152 / w.state[2]);
    EXPECT_EQ(point(j, 1).props.S, slot_of(w, 0, slot::entropy));
    EXPECT_TRUE(h2o->h2o_state_error[j - 1][1]);
    EXPECT_EQ(point(j, 2).props.V, 0.0);
  }
  EXPECT_EQ(options.isat, 0);
}

TEST_F(H2OGridTest, TemperatureDensityGridFlagsTheDome) {
  // Isochore 0.5 g/cm3 at 100 degC (inside the liquid-vapour dome) and 400
  // degC (one phase, pressure computed).
  options.isat = 0;
  options.iopt = 1;
  options.iplot = 1;
  grid.isomin = 0.5;
  grid.isopleth_count = 1;
  grid.v2min = 100;
  grid.v2inc = 300;
  grid.increment_count = 2;
  run();
  EXPECT_TRUE(h2o->two_phase_point[0][0]);
  EXPECT_EQ(point(1, 1).props.V, 0.0);
  EXPECT_EQ(point(1, 1).dependent, 0.0);
  EXPECT_FALSE(h2o->two_phase_point[1][0]);
  const Water w = water_at(0, 1, 400, 0, 0.5);
  EXPECT_EQ(point(2, 1).dependent, w.state[1]);  // the pressure
  EXPECT_NEAR(point(2, 1).props.V, 18.0152 / 0.5, 1e-9);
}

TEST_F(H2OGridTest, AnIsochoreAtZeroDensityLiesBeyondTheLimits) {
  options.isat = 0;
  options.iopt = 1;
  options.iplot = 1;
  grid.isomin = 0.0;
  grid.isopleth_count = 1;
  grid.v2min = 25;
  grid.v2inc = 500;
  grid.increment_count = 3;
  run();
  for (int j = 0; j < 3; ++j) {
    EXPECT_TRUE(h2o->h2o_state_error[j][0]) << j;
    EXPECT_FALSE(h2o->two_phase_point[j][0]) << j;
  }
}

TEST_F(H2OGridTest, DefaultSaturationGrid) {
  // 0 to 350 degC by 25: the first point at the triple point; up to 75 degC
  // the liquid at 1 bar; from 100 degC the saturated liquid.
  saturation_grid(1, 0, 350, 25, 15);
  run();
  EXPECT_TRUE(flags.one_bar_below_boiling);
  EXPECT_EQ(options.isat, 1);
  const double one_bar_t[] = {0.01, 25, 50, 75};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(one_bar_t[i - 1]);
    const Water w = water_at(0, 2, one_bar_t[i - 1], 1.0);
    EXPECT_EQ(point(1, i).dependent, 1.0);
    EXPECT_EQ(point(1, i).props.V, 18.0152 / w.state[2]);
    EXPECT_EQ(point(1, i).props.G, slot_of(w, 0, slot::gibbs_energy));
  }
  for (int i = 5; i <= 15; ++i) {
    const double t = (i - 1) * 25.0;
    SCOPED_TRACE(t);
    const Water w = water_at(1, 1, t, 0);
    EXPECT_EQ(point(1, i).dependent, w.state[1]);  // the saturation pressure
    EXPECT_EQ(point(1, i).props.V, 18.0152 / w.state[3]);
    EXPECT_EQ(point(1, i).props.H, slot_of(w, 1, slot::enthalpy));  // the liquid
    EXPECT_FALSE(h2o->h2o_state_error[0][i - 1]);
  }
  EXPECT_NEAR(point(1, 5).dependent, 1.01322, 1e-4);
}

TEST_F(H2OGridTest, SaturationGridBelowTheBoilingPoint) {
  // 10 to 90 degC: every point at 1 bar, and the grid is still a saturation
  // grid afterwards.
  saturation_grid(1, 10, 90, 20, 5);
  run();
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const Water w = water_at(0, 2, 10 + (i - 1) * 20.0, 1.0);
    EXPECT_EQ(point(1, i).dependent, 1.0);
    EXPECT_EQ(point(1, i).props.V, 18.0152 / w.state[2]);
  }
  EXPECT_EQ(options.isat, 1);
}

TEST_F(H2OGridTest, SaturationPressureGridFromZero) {
  // Pressures 0, 50, 100 bar: the first point is the triple-point pressure.
  saturation_grid(2, 0, 100, 50, 3);
  run();
  EXPECT_FALSE(flags.one_bar_below_boiling);
  EXPECT_FALSE(h2o->h2o_state_error[0][0]);
  const Water tp = water_at(1, 2, 0, 0.006117316772);
  EXPECT_EQ(point(1, 1).dependent, tp.state[0]);  // the saturation temperature
  EXPECT_NEAR(point(1, 1).dependent, 0.01, 1e-3);
  const Water w = water_at(1, 2, 0, 100);
  EXPECT_EQ(point(1, 3).dependent, w.state[0]);
  EXPECT_NEAR(point(1, 3).dependent, 311.0, 1.0);
  EXPECT_EQ(options.isat, 1);
}

TEST_F(H2OGridTest, EQ36GridSwitchesToTheSaturationCurve) {
  // Each pair first as a one-phase (T, P) point; 100 degC at 1.01322 bar lies
  // on the saturation curve, and from there on the points are saturated
  // liquid at their temperatures, the stored value being its density.
  options.isat = 0;
  options.iopt = 2;
  options.iplot = 2;
  options.noninc = 8;
  flags.eq36_grid = true;
  grid.oddv1 = {0.01, 25, 60, 100, 150, 200, 250, 300};
  grid.oddv2 = {1.01322, 1.01322, 1.01322, 1.01322, 4.75717, 15.5365, 39.73649, 85.83784};
  run();
  EXPECT_EQ(options.isat, 0);
  for (int j = 1; j <= 3; ++j) {
    SCOPED_TRACE(j);
    const Water w = water_at(0, 2, grid.oddv1[j - 1], 1.01322);
    EXPECT_EQ(point(j, 1).dependent, w.state[2]);
    EXPECT_FALSE(h2o->two_phase_point[j - 1][0]);
  }
  for (int j = 4; j <= 8; ++j) {
    SCOPED_TRACE(j);
    const Water w = water_at(1, 1, grid.oddv1[j - 1], 0);
    EXPECT_NEAR(point(j, 1).dependent, w.state[3], 1e-12);  // the liquid density
    EXPECT_NEAR(point(j, 1).props.V, 18.0152 / w.state[3], 1e-9);
    EXPECT_NEAR(point(j, 1).props.G, slot_of(w, 1, slot::gibbs_energy), 1e-6);
    EXPECT_FALSE(h2o->two_phase_point[j - 1][0]);
  }
}

TEST_F(H2OGridTest, NonincrementalPointsFlagTheDome) {
  // (T, density) pairs: 100 degC at 0.5 g/cm3 lies in the dome; the next
  // point is one-phase again.
  options.isat = 0;
  options.iopt = 1;
  options.iplot = 2;
  options.noninc = 2;
  grid.oddv1[0] = 100;
  grid.oddv2[0] = 0.5;
  grid.oddv1[1] = 400;
  grid.oddv2[1] = 0.5;
  run();
  EXPECT_TRUE(h2o->two_phase_point[0][0]);
  EXPECT_EQ(point(1, 1).props.V, 0.0);
  EXPECT_FALSE(h2o->two_phase_point[1][0]);
  const Water w = water_at(0, 1, 400, 0, 0.5);
  EXPECT_EQ(point(2, 1).dependent, w.state[1]);
}

}  // namespace
}  // namespace tavirkon
