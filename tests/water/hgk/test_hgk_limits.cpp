// Validity limits of H2O requests.
#include <gtest/gtest.h>

#include <sstream>

#include "water/hgk/hgk_limits.h"
#include "water/water_request.h"

namespace tavirkon {
namespace {

using namespace hgk;

using testing::WaterRequest;

bool valid(WaterWorkspace& ws, WaterRequest& r) {
  set_unit_factors(ws.unit_factors, ws.reference_offsets, 2, 2, 2, 5, 1);
  return water_state_valid(ws, r.specs, r.T(), r.P(), r.rho1());
}

struct TpCase {
  double t, p;
  bool valid;
};

TEST(WaterLimits, TemperaturePressureRequests) {
  const TpCase cases[] = {
      {2250.0, 30000.0, true},  {2250.001, 1000.0, false}, {1000.0, 30000.001, false},
      {-20.0, 0.001, true},     {-20.001, 0.001, false},  {25.0, 0.001, true},
      {25.0, 0.000999, false},
      // sublimation curve: 0.0026 bar at −10 °C
      {-10.0, 0.001, true},     {-10.0, 0.003, false},
      // ice Ih melting line, ≈ 1380 bar at −10 °C
      {-10.0, 1500.0, true},    {-10.0, 1000.0, false},
      // high-pressure ice line above 2074.1 bar, ≈ 1200 bar at −20 °C
      {0.0, 3000.0, true},      {-20.0, 3000.0, false},
  };
  for (const TpCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.t << " C " << c.p << " bar");
    WaterWorkspace ws;
    WaterRequest r = testing::tp_request(c.t, c.p);
    EXPECT_EQ(valid(ws, r), c.valid);
  }
  EXPECT_NEAR(sublimation_pressure(-10.0), 0.0026, 0.00005);
}

TEST(WaterLimits, TemperatureDensityRequestsAndTheDomeTest) {
  struct Case {
    double t, rho;
    bool valid;
    int isat;
  };
  const Case cases[] = {
      {100.0, 0.5, true, 1},        // inside the dome: a saturation request from here on
      {100.0, 0.96, true, 0},       // compressed liquid
      {100.0, 0.0001, true, 0},     // superheated vapour
      {600.0, 0.3, true, 0},        // above the critical temperature
      {370.0, 0.3, true, 1},        // inside the dome, below 643 K
      {371.0, 0.3, true, 1},        // inside the dome, from 643 K (critical-region equation)
      {145.0, 1.3807466642368695, true, 0},
      {145.0, 1.39, false, 0},      // above the highest density
      {25.0, 1.2, false, 0},        // beyond the melting line in density
      {-10.0, 1.0, false, 0},       // below the triple point only the sublimation vapour
      {-10.0, 1e-6, true, 0},
      {2250.0, -1e-7, false, 0},    // below the lowest density (the 1e-07 tolerance exceeds it)
      {2250.0, 0.0, false, 0},      // a density must be positive
      {25.0, -1e-9, false, 0},
      {2250.0, 8.58745555396174e-08, true, 0},  // the lowest density
      {2250.0, 1e-12, true, 0},     // below it, within the tolerance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.t << " C " << c.rho << " g/cm3");
    WaterWorkspace ws;
    WaterRequest r = testing::td_request(c.t, c.rho);
    EXPECT_EQ(valid(ws, r), c.valid);
    if (c.valid) {
      EXPECT_EQ(r.isat(), c.isat);
    }
  }
}

TEST(WaterLimits, SaturationRequests) {
  const double t_c = 647.067 - 273.15, p_c = 220.46;
  struct Case {
    bool by_temperature;
    double value;
    bool valid;
  };
  const Case cases[] = {
      {true, 0.01, true},    {true, 0.0099, false}, {true, t_c, true}, {true, t_c + 0.001, false},
      {false, 0.006117316771935632, true}, {false, 0.0061, false}, {false, p_c, true},
      {false, p_c + 0.001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.by_temperature ? "T " : "P ") << c.value);
    WaterWorkspace ws;
    WaterRequest r =
        c.by_temperature ? testing::saturation_t_request(c.value) : testing::saturation_p_request(c.value);
    EXPECT_EQ(valid(ws, r), c.valid);
  }
}

TEST(WaterLimits, CodesOutOfRangeFailBeforeAnyStateTest) {
  const WaterRequest base = testing::tp_request(25.0, 1.0);
  struct Case {
    int index, value;
  };
  const Case cases[] = {{0, 1}, {1, 1}, {2, 6}, {3, 4}, {4, 2}, {5, -1}, {5, 2},
                        {6, 0}, {6, 3}, {7, 2}, {8, 0}, {8, 6}};
  EXPECT_TRUE(spec_codes_valid(base.specs));
  for (const Case& c : cases) {
    WaterRequest r = base;
    r.specs[c.index] = c.value;
    EXPECT_FALSE(spec_codes_valid(r.specs)) << "element " << c.index + 1 << " = " << c.value;
  }
  // The selectors span their whole ranges.
  for (int option = 1; option <= 5; ++option) {
    WaterRequest r = base;
    r.specs[8] = option;
    EXPECT_TRUE(spec_codes_valid(r.specs));
  }
}

}  // namespace
}  // namespace tavirkon
