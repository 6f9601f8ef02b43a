#pragma once
// The properties of one reaction at one (T, P) point, for programs that use
// the equations without the console: the species are looked up by name in an
// open database, H2O is evaluated at the point, and the reaction's log K,
// dG, dH, dS, dV and dCp come back with the validity flags.
#include <span>
#include <string>

#include "database/database.h"
#include "database/reaction_record.h"
#include "database/species_records.h"
#include "species/reaction_work.h"

namespace tavirkon {

struct WaterWorkspace;

// One species of a reaction: its database name (case and blanks matter) and
// its stoichiometric coefficient, negative for reactants. "H2O" is liquid (or
// supercritical) H2O from the H2O equations; steam as a gas is "H2O,g".
struct ReactionTerm {
  std::string name;
  double coefficient = 0;
};

struct ReactionAtPoint {
  bool ok = false;    // the numbers below were computed
  std::string error;  // why not, when !ok
  double logK = 0;
  double dG = 0;   // cal mol-1
  double dH = 0;   // cal mol-1
  double dS = 0;   // cal mol-1 K-1
  double dV = 0;   // cm3 mol-1
  double dCp = 0;  // cal mol-1 K-1
  ValidityFlags flags;
  bool h2o_out_of_range = false;  // (t, P) lies beyond the limits of the H2O equations
  bool two_phase_point = false;   // (t, P) lies on the liquid-vapour saturation curve
};

// Builds the reaction record and reads the species records of `terms` (the
// first step of reaction_at_point); false with the reason in `error`.
bool load_reaction(const Database& db, std::span<const ReactionTerm> terms, ReactionRecord& reaction,
                   SpeciesRecords& species, std::string& error);

// t in degC, P in bar. A name missing from the database, more than ten
// species of one kind, or an H2O state the equations reject gives ok = false
// with the reason. H2O is computed only when the reaction has H2O or aqueous
// species.
ReactionAtPoint reaction_at_point(const Database& db, std::span<const ReactionTerm> terms, double t, double P);
ReactionAtPoint reaction_at_point(const Database& db, std::span<const ReactionTerm> terms, double t, double P,
                                  WaterWorkspace& water);

}  // namespace tavirkon
