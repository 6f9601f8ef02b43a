#pragma once
// The working records of the H2O code. One workspace serves one request at a
// time; every evaluation overwrites what it reads, so a workspace carries no
// meaning between requests beyond what the equations leave behind.
#include "water/critical/critical_state.h"
#include "water/hgk/hgk_records.h"
#include "water/shared/property_vector.h"
#include "water/shared/water_units.h"

namespace tavirkon {

// The outcome of the last complete saturation solve at a temperature: the
// pressure and the two densities depend on T and R·T alone, so a later solve
// at the same T within one request whose side effects are all overwritten
// afterwards takes them from here. Cleared at the start of every request.
struct SaturationAtTMemo {
  bool valid = false;
  double T = 0.0, rt = 0.0;
  double P = 0.0, rho_l = 0.0, rho_v = 0.0;
};

struct WaterWorkspace {
  UnitFactors unit_factors;
  ReferenceOffsets reference_offsets;

  hgk::HgkTemperatureFunctions hgk_temperature;
  hgk::HgkBasePart hgk_base_part;
  hgk::HgkResidualPart hgk_residual_part;
  hgk::HgkResidualTemperatureTerms hgk_residual_temperature;
  hgk::HgkIdealGasPart hgk_ideal_gas_part;
  hgk::HgkResidualPoint hgk_point;  // the last residual evaluation (T = −1 when none this request)
  hgk::HgkState hgk_state;
  double rt = 0.0;  // R·T of the current temperature, J g⁻¹ (= MPa cm³ g⁻¹)
  SaturationAtTMemo saturation_memo;

  WaterPropertyVector properties;  // already in the request's units

  tavirkon::critical::CriticalRegionState critical;  // working state of the scaled critical-region equation
};

}  // namespace tavirkon
