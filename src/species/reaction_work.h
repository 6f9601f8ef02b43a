#pragma once
// Species results, the reaction property record and the validity flags of the
// current state point; every reaction_properties call overwrites them.
//
// Indexing: species slot j (1-based, the j-th mineral, gas or aqueous species
// of the reaction) is index j - 1; transition k (1-based) is index k - 1 of
// TtrP and Pstar. Phase regions are phase numbers, 1 ... ntran + 1, as values.
#include <array>

#include "common/run_state.h"
#include "water/water_model.h"

namespace tavirkon {

// Standard molal properties of one species at (T, P).
struct SpeciesProperties {
  double G = 0;   // cal mol-1
  double H = 0;   // cal mol-1
  double S = 0;   // cal mol-1 K-1
  double Cp = 0;  // cal mol-1 K-1
  double V = 0;   // cm3 mol-1
};

// A mineral's place relative to its phase transitions at (T, P). Only the
// entries the last evaluation reached are current; the others keep older values.
struct MineralPhase {
  int region = 0;                 // phase stable at (T, P), 1 ... ntran + 1
  std::array<double, 3> TtrP{};   // 1-bar transition temperatures moved to P, K
  std::array<double, 3> Pstar{};  // bar where the isotherm through T meets transitions 1, 2 (entry 3 never computed)
};

// Standard molal properties of reaction.
struct ReactionProperties {
  double dV = 0;        // cm3 mol-1
  double dS = 0;        // cal mol-1 K-1
  double dCp = 0;       // cal mol-1 K-1
  double dH = 0;        // cal mol-1
  double dG = 0;        // cal mol-1
  double logK = 0;
  double dlogK_dT = 0;  // K-1, constant P
  double dlogK_dP = 0;  // bar-1, constant T
};

// Which limit of the aqueous species equations a state lies beyond.
enum class AqueousLimit {
  none,
  temperature_pressure,  // above 1000 degC or 5000 bar
  ion_density,           // charged species below 0.35 g/cm3
  ion_near_critical,     // charged species at 350-400 degC below 500 bar
  neutral_density,       // neutral species below 0.05 g/cm3
};

// Where the species equations stop applying at the state point.
struct ValidityFlags {
  bool aqueous_out_of_range = false;  // the aqueous equations do not apply
  bool dG_only = false;               // only log K and dG are meaningful (charged species)
  bool near_transition = false;       // a mineral within 25 K of a phase transition
  bool beyond_T_limit = false;        // T above Tmax of a mineral or gas
  bool beyond_P_limit = false;        // P above the mineral and gas pressure limit
  bool mineral_volume_constant = false;  // minerals at a pressure where their constant volumes are a caution
  AqueousLimit aqueous_limit = AqueousLimit::none;  // with aqueous_out_of_range
};

// Steam as a gas at 1 bar, one for the whole run: the vapour of a one-phase
// (T, P) request on the standard-state convention, with the Johnson–Norton
// dielectric constant and no critical-region equation.
struct SteamRequest {
  // The dialogue's steam is always Haar-Gallagher-Kell; the typed interface
  // takes it from the H2O equation of its computation.
  WaterEquation equation = WaterEquation::hgk;
  bool out_of_range = false;
  // The vapour of the last request. A refused Haar-Gallagher-Kell request
  // leaves it standing, as the dialogue's request leaves its properties.
  PhaseGroup vapour{};
};

struct ReactionWork {
  std::array<SpeciesProperties, max_species_per_kind> minerals;
  std::array<SpeciesProperties, max_species_per_kind> gases;
  std::array<SpeciesProperties, max_species_per_kind> aqueous;
  std::array<MineralPhase, max_species_per_kind> mineral_phase;
  ReactionProperties reaction;
  ValidityFlags flags;
  SteamRequest steam;
};

}  // namespace tavirkon
