#pragma once
// The one entry of the H2O models: a typed request, a typed result.
//
// The Haar–Gallagher–Kell equation (with the scaled critical-region equation
// inside its region) and IAPWS-95 are the equations of state; Johnson–Norton
// and the IAPWS R8-97 dielectric constant go with either. The Deep Earth
// Water model (DEW: the Zhang & Duan 2005 equation of state and the Gibbs
// energy of H2O from its 1-kbar fit plus ∫V dP) is the third, for
// 100–1200 °C and 1–60 kbar; its dielectric constant, the Sverjensky et al.
// (2014) power function, also goes with the other two inside that range.
// The code-array request of water_properties is an adapter over this entry.
//
// Units as the system's requests: T in °C, P in bar, ρ in g cm⁻³, the
// property slots of property_vector.h (cal mol⁻¹ on the standard-state
// convention, cal mol⁻¹ K⁻¹, bar⁻¹, K⁻¹, K⁻²).
#include "water/shared/property_vector.h"
#include "water/shared/water_limits.h"

namespace tavirkon {

struct WaterWorkspace;

// A fit a model used beyond the range it was fitted on.
enum class WaterExtrapolation {
  none,
  dew_gibbs_energy_temperature,  // DEW: the 1-kbar Gibbs energy fit of 100–1000 °C, used to 1200 °C
};

enum class WaterEquation { hgk, iapws95, dew };
// none: ε and the Born functions stay 0 (the dialogue's dielectric options
// other than Johnson–Norton).
// sverjensky2014: the power function of the Deep Earth Water model.
enum class DielectricEquation { johnson_norton, iapws97, sverjensky2014, none };

// How the Deep Earth Water model is evaluated. sound: the exact density
// root, the analytic derivatives of the equation of state and the exact
// ∫V dP. spreadsheet: the published DEW spreadsheet's own numerics, for
// checking against its tables: its bisection density (to 0.01 bar), its
// (∂ρ/∂P)_T (with γ·T_r where the equation has a14·T_r; it gives Q and β),
// and its ∫V dP as n + 1 left rectangles of max(20 bar, (P − 1000)/500) with
// densities to 100 bar. What the sheet does not compute (α, (∂α/∂T)_P, Y, X,
// S, H, Cp) comes from the analytic derivatives at its density.
enum class DewNumerics { sound, spreadsheet };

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
  // Haar–Gallagher–Kell only: the scaled critical-region equation inside its
  // region (off, the region is still reported).
  bool critical_region_equation = true;
  // A, G, U, H and S on the standard-state convention; off, on the
  // equation's own zero. The Deep Earth Water model has no zero of its own
  // (its G is fitted on the apparent-formation convention): there the flag
  // changes nothing.
  bool standard_state = true;
  // Deep Earth Water only.
  DewNumerics dew_numerics = DewNumerics::sound;
};

// One phase of H2O: its density and property set.
struct WaterPhase {
  double rho = 0;  // g cm⁻³
  PhaseGroup props{};
};

// On the saturation curve (saturated set) liquid and vapour are the two
// coexisting phases; at a one-phase state both hold that phase, so that a
// caller reads the side it takes on the curve. A (T, P) request within
// 1e-6 MPa of the saturation pressure, and a (T, ρ) request inside the
// liquid–vapour dome, come back on the saturation curve.
//
// With out_of_range set nothing else is filled in but the limit crossed (and
// saturated, where the request was put on the saturation curve before it was
// refused). A state beyond the R8-97 dielectric equation's range, or beyond
// the power function's (100–1200 °C, 1–60 kbar), keeps the properties of the
// equation of state, with NaN in the dielectric slots (ε, Z, Q, Y, X) and
// dielectric_out_of_range set.
struct WaterModelResult {
  bool out_of_range = false;
  WaterLimit limit = WaterLimit::none;  // with out_of_range
  bool dielectric_out_of_range = false;
  bool saturated = false;
  bool in_critical_region = false;  // Haar–Gallagher–Kell only: the point lies in its critical region
  // The model answered beyond the range of one of its fits, as its authors
  // use it; extrapolation says which (with extrapolated set).
  bool extrapolated = false;
  WaterExtrapolation extrapolation = WaterExtrapolation::none;
  double T = 0, P = 0;
  double molar_mass = 0;  // g mol⁻¹, the equation of state's own: a molar volume is molar_mass / ρ
  WaterPhase liquid;
  WaterPhase vapour;
};

WaterModelResult water_model_properties(const WaterModelRequest& request);  // the default workspace
WaterModelResult water_model_properties(WaterWorkspace& ws, const WaterModelRequest& request);

// The request kind of the dialogue's phase mode (isat: 0 one phase, 1 the
// saturation curve) and pair (iopt: 1 T and ρ, or T on the curve; 2 T and P,
// or P on the curve).
WaterRequestKind water_request_kind(int isat, int iopt);

// A Haar–Gallagher–Kell request with the dialogue's selectors: the
// critical-region switch (1 on) and the dielectric option (4 Johnson–Norton;
// any other leaves ε and the Born functions 0).
WaterModelRequest dialogue_water_request(int use_critical_region_eos, int dielectric_option, WaterRequestKind kind);

}  // namespace tavirkon
