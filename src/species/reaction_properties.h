#pragma once
// Standard molal properties of one reaction at one state point: every
// mineral, gas and aqueous species of the reaction, their stoichiometric sums
// with H2O, log K and its derivatives, and the validity flags of the point.
// t in degC, T in K, P in bar, energies in cal mol-1, volumes in cm3 mol-1.
#include <array>
#include <limits>
#include <span>

#include "database/reaction_record.h"
#include "database/species_records.h"
#include "species/aqueous.h"
#include "species/reaction_work.h"
#include "species/species_constants.h"
#include "water/shared/property_vector.h"

namespace tavirkon {

struct WaterWorkspace;

// H2O at a state point, as the reaction sums and the aqueous equations use it.
struct H2OProperties {
  double V = 0;      // cm3 mol-1, 18.0152 / density
  double beta = 0;   // bar-1
  double alpha = 0;  // K-1
  double daldT = 0;  // K-2
  double S = 0, Cp = 0, H = 0, G = 0;
  double Z = 0, Q = 0, Y = 0, X = 0;
};

// The H2O values of one phase group (0 = group 1, 1 = group 2) of an H2O
// property set, with V from the density of that phase.
H2OProperties h2o_from_property_set(const std::array<double, 46>& props, int group, double density);
// The same from the slots of one phase.
H2OProperties h2o_from_phase_group(const PhaseGroup& phase, double density);

// A reaction of any size as the sums and the limits read it: per kind the
// stoichiometric coefficients, the species records and the species results at
// the point, each in the reaction's order (the fixed records of the dialogue
// are one case of it).
struct ReactionTermsView {
  std::span<const double> coefm, coefg, coefa;
  double coefw = 0;
  bool has_phase_transitions = false;
};
struct SpeciesRecordsView {
  std::span<const MineralRecord> minerals;
  std::span<const GasRecord> gases;
  std::span<const AqueousRecord> aqueous;
};
struct SpeciesResultsView {
  std::span<const SpeciesProperties> minerals, gases, aqueous;
  std::span<const MineralPhase> mineral_phase;
};

struct SpeciesResultsSpans {
  std::span<SpeciesProperties> minerals, gases, aqueous;
  std::span<MineralPhase> mineral_phase;
  SpeciesResultsView view() const { return {minerals, gases, aqueous, mineral_phase}; }
};

// What the species equations take from the H2O model of a computation
// besides H2O's properties: how the aqueous equations read it, the gas
// constant of log K, the range of the aqueous equations in T and P, and the
// pressure above which a mineral's constant volume is a caution. The default
// is the program's own.
struct SpeciesModel {
  SolventModel solvent;
  double log_k_gas_constant = gas_constant;  // cal mol-1 K-1
  double log_k_ln10 = ln10;                  // ln 10 as log K takes it
  // Beyond these the aqueous equations do not apply; a model that sets its
  // own range of states (the Deep Earth Water model) lifts them.
  double aqueous_P_limit = 5000.00001;         // bar
  double aqueous_t_limit = 1000.0000099999997;  // degC
  double mineral_volume_caution_above = std::numeric_limits<double>::infinity();  // bar
};

// The Deep Earth Water model: Born reference of its species data, the
// g-function at every state, the range of its H2O model, the caution on
// mineral volumes above 5 kbar, 41.84 cm3 bar cal-1 in the aqueous volumes
// and ln 10 to full precision. Its spreadsheet's numerics hold omega at
// omega_r above 6 kbar and take its gas constant and ln 10 = 2.302585 in
// log K.
SpeciesModel dew_species_model(bool spreadsheet_numerics);

// Every species of a reaction of any size at (t, P) into `results`, and the
// reaction's sums: the same arithmetic as the fixed records of the dialogue.
// `steam` serves steam as a gas.
ReactionProperties reaction_properties(const ReactionTermsView& terms, const SpeciesRecordsView& species,
                                       const SpeciesResultsSpans& results, double t, double P, double rho,
                                       const H2OProperties& h2o, const BornReference& born, int g_function_option,
                                       WaterWorkspace& water, SteamRequest& steam);
ReactionProperties reaction_properties(const ReactionTermsView& terms, const SpeciesRecordsView& species,
                                       const SpeciesResultsSpans& results, double t, double P, double rho,
                                       const H2OProperties& h2o, const SpeciesModel& model, WaterWorkspace& water,
                                       SteamRequest& steam);

// The stoichiometric sums with the H2O term, and log K with its derivatives,
// at T (K): each kind summed in order, then ((minerals + gases) + aqueous) +
// H2O. R and ln_10 as log K takes them.
ReactionProperties reaction_sums(const ReactionTermsView& terms, const SpeciesResultsView& results, double T,
                                 const H2OProperties& h2o, double R = gas_constant, double ln_10 = ln10);

// The validity flags of the point, from the phase regions and
// pressure-shifted transition temperatures in `results`.
ValidityFlags reaction_limits(const ReactionTermsView& terms, const SpeciesRecordsView& species,
                              const SpeciesResultsView& results, double t, double P, double rho,
                              const SpeciesModel& model = {});

// Fills the species results and the reaction property record of `work` at
// (t, P) with H2O of density rho and properties h2o there. `born` holds the
// run-wide Born functions of H2O at Tr, Pr; `water` serves steam as a gas.
void reaction_properties(const ReactionRecord& reaction, const SpeciesRecords& species, double t, double P,
                         double rho, const H2OProperties& h2o, const BornReference& born, int g_function_option,
                         WaterWorkspace& water, ReactionWork& work);

// The stoichiometric sums of the species results already in `work` with the
// H2O term, and log K with its derivatives, at T (K).
void reaction_sums(const ReactionRecord& reaction, double T, const H2OProperties& h2o, ReactionWork& work);

// The validity flags of the point (into work.flags). Reads the phase regions
// and pressure-shifted transition temperatures that the reaction_properties
// call for the same reaction and point left in `work`.
const ValidityFlags& reaction_limits(const ReactionRecord& reaction, const SpeciesRecords& species, double t,
                                     double P, double rho, ReactionWork& work);

}  // namespace tavirkon
