#pragma once
// A typed H2O request with a choice of equation of state and dielectric
// equation. The Haar–Gallagher–Kell equation with the Johnson–Norton
// dielectric constant answers exactly as water_properties does for the
// system's request codes; IAPWS-95 and the IAPWS R8-97 dielectric constant
// are the alternatives, in any combination.
//
// Units as the system's requests: T in °C, P in bar, ρ in g cm⁻³, the
// property slots of property_vector.h (cal mol⁻¹ on the standard-state
// convention, cal mol⁻¹ K⁻¹, bar⁻¹, K⁻¹, K⁻²).
#include <array>

#include "water/property_vector.h"
#include "water/water_limits.h"

namespace tavirkon {

struct WaterWorkspace;

enum class WaterEquation { hgk, iapws95 };
enum class DielectricEquation { johnson_norton, iapws97 };

enum class WaterRequestKind {
  temperature_pressure,       // T and P given
  temperature_density,        // T and ρ given
  saturation_by_temperature,  // T given, on the saturation curve
  saturation_by_pressure,     // P given, on the saturation curve
};

struct WaterModelRequest {
  WaterEquation equation = WaterEquation::hgk;
  DielectricEquation dielectric = DielectricEquation::johnson_norton;
  WaterRequestKind kind = WaterRequestKind::temperature_pressure;
  double T = 0;    // °C
  double P = 0;    // bar
  double rho = 0;  // g cm⁻³
};

// One phase, or on the saturation curve (saturated set) two: phase[0] the
// vapour and phase[1] the liquid, as groups 1 and 2 of water_properties. A
// (T, P) request within 1e-6 MPa of the saturation pressure, and a (T, ρ)
// request inside the liquid–vapour dome, come back on the saturation curve.
// With out_of_range set nothing else is filled in but the limit crossed. A
// state beyond the R8-97 dielectric equation's range keeps the properties of
// the equation of state, with NaN in the dielectric slots (ε, Z, Q, Y, X)
// and dielectric_out_of_range set.
struct WaterModelResult {
  bool out_of_range = false;
  WaterLimit limit = WaterLimit::none;  // with out_of_range
  bool dielectric_out_of_range = false;
  bool saturated = false;
  bool in_critical_region = false;  // Haar–Gallagher–Kell only: the point lies in its critical region
  double T = 0, P = 0;
  std::array<double, 2> rho{};
  std::array<PhaseGroup, 2> phase{};
};

// The request codes of the system's H2O requests: °C, g cm⁻³, bar, cal mol⁻¹,
// standard-state convention, critical-region equation on, Johnson–Norton.
std::array<int, 10> system_request_codes(int isat, int iopt);

// The result's phases as the interleaved 46-element property set of
// water_properties (group 1 at even, group 2 at odd indices; group 2 zero
// for one phase).
std::array<double, 46> interleaved_property_set(const WaterModelResult& result);

WaterModelResult water_model_properties(const WaterModelRequest& request);  // the default workspace
WaterModelResult water_model_properties(WaterWorkspace& ws, const WaterModelRequest& request);

}  // namespace tavirkon
