#pragma once
// Aqueous species: the revised Helgeson-Kirkham-Flowers equations of state, a
// nonsolvation part in a1...a4, c1, c2 and a solvation part from the Born
// functions of H2O and the species' effective Born coefficient.
// T in K, P in bar, energies in cal mol-1, volumes in cm3 mol-1.
#include <array>
#include <limits>
#include <span>

#include "database/species_records.h"
#include "species/g_function.h"
#include "species/reaction_work.h"
#include "species/species_constants.h"

namespace tavirkon {

// Born functions of H2O at Tr, Pr as run-wide fixed numbers (not the ones the
// dielectric equation gives there): the reference of the solvation terms.
struct BornReference {
  double Z_PrTr = 0;
  double Y_PrTr = 0;  // K-1
};
inline constexpr BornReference fixed_born_reference{-0.01278034682, -5.798650444e-05};
// The reference of the Deep Earth Water species parameters, with which they
// were regressed: epsilon = 78.47 at 25 degC and 1 bar (the value of the
// original HKF papers) and its Y.
inline constexpr BornReference dew_born_reference{-1.0 / 78.47, -5.79865e-05};

// How the aqueous equations take the H2O model of a computation: its Born
// reference, the g-function and its range, and the pressure above which omega
// is held at omega_r (no derivatives), as the DEW spreadsheet does above
// 6 kbar; infinity keeps omega from g at every pressure.
struct SolventModel {
  BornReference born = fixed_born_reference;
  int g_function_option = shock_g_function_option;
  GFunctionRange g_range = GFunctionRange::shock_1992;
  double omega_reference_above = std::numeric_limits<double>::infinity();  // bar
  double volume_factor = CM3BAR;  // cm3 bar cal-1 of the aqueous volumes
};

// H2O at the state point, as the aqueous equations read it.
struct SolventProperties {
  double rho = 0;    // g cm-3
  double beta = 0;   // bar-1
  double alpha = 0;  // K-1
  double daldT = 0;  // K-2
  double Z = 0, Q = 0, Y = 0, X = 0;  // Born functions: -, bar-1, K-1, K-2
};

// One species, given omega(P, T) from the g-function.
// volume_factor: cm3 bar cal-1 of V.
void aqueous_species_properties(const AqueousRecord& species, double P, double T, const BornCoefficient& w,
                                const SolventProperties& h2o, const BornReference& ref, SpeciesProperties& result,
                                double volume_factor = CM3BAR);

// Aqueous species of any number into `results`; the g-function is evaluated
// once for the point, and not at all when there are none.
void aqueous_properties(std::span<const AqueousRecord> aqueous, double P, double T, const SolventProperties& h2o,
                        const BornReference& ref, int g_function_option, std::span<SpeciesProperties> results);
void aqueous_properties(std::span<const AqueousRecord> aqueous, double P, double T, const SolventProperties& h2o,
                        const SolventModel& model, std::span<SpeciesProperties> results);

// Aqueous species 1 ... na of the current reaction.
void aqueous_properties(const std::array<AqueousRecord, max_species_per_kind>& aqueous, int na, double P, double T,
                        const SolventProperties& h2o, const BornReference& ref, int g_function_option,
                        ReactionWork& work);

}  // namespace tavirkon
