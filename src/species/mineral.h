#pragma once
// Minerals: Maier-Kelly heat capacities with up to three phase transitions,
// each with a 1-bar temperature, an enthalpy, a volume change and a Clapeyron
// slope that moves the transition with pressure. The volume of each phase is
// constant; the pressure term integrates it along the isotherm from Pr to P.
// T in K, P in bar, energies in cal mol-1, volumes in cm3 mol-1.
#include <array>

#include "database/species_records.h"
#include "species/reaction_work.h"

namespace tavirkon {

// Cp = c/T^2 + b T + a and its integrals from T1 up to T2.
double maier_kelly_cp(double T, double a, double b, double c);
double cp_integral(double T1, double T2, double a, double b, double c);
double cp_over_t_integral(double T1, double T2, double a, double b, double c);

// Cp at T and the heat-capacity parts of H and S from Tr to T.
struct HeatCapacityTerms {
  double Cp = 0;
  double dH = 0;  // integral of Cp dT
  double dS = 0;  // integral of Cp/T dT
};

// A mineral in `region` (on the 1-bar transition temperatures): the integrals
// run segment by segment through the transitions below T, from Tr upward.
HeatCapacityTerms heat_capacity_integrals(const MineralRecord& mineral, int region, double T);
// A gas: one phase.
HeatCapacityTerms heat_capacity_integrals(const GasRecord& gas, double T);

// Phase stable at (T, P) on the pressure-shifted transition temperatures,
// which it stores in TtrP as far as it looks. A temperature equal to a
// transition temperature belongs to the lower phase.
int phase_region_at_pressure(const MineralRecord& mineral, double P, double T, std::array<double, 3>& TtrP);
// Phase stable at T and 1 bar.
int phase_region_at_reference(const MineralRecord& mineral, double T);

// Volume of the phase at P and the volume integral Gv (cal mol-1) from Pr to P,
// corrected where the isotherm crosses a pressure-dependent transition; the
// crossing pressures it computes go to Pstar.
struct VolumeTerms {
  double V = 0;
  double Gv = 0;
};
VolumeTerms mineral_volume_terms(const MineralRecord& mineral, double P, double T, int region_P,
                                 std::array<double, 3>& Pstar);

// Entropy, enthalpy and Gibbs-energy contributions of the transitions passed
// below T in `region_P`, at their 1-bar temperatures.
struct TransitionTerms {
  double St = 0;
  double Ht = 0;
  double Gt = 0;
};
TransitionTerms transition_terms(const MineralRecord& mineral, int region_P, double T);

// One mineral at (T, P); QUARTZ and COESITE get their own pressure terms.
void mineral_point(const MineralRecord& mineral, double P, double T, SpeciesProperties& result, MineralPhase& phase);

// Minerals 1 ... nm of the current reaction.
void mineral_properties(const std::array<MineralRecord, max_species_per_kind>& minerals, int nm, double P, double T,
                        ReactionWork& work);

}  // namespace tavirkon
