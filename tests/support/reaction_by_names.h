#pragma once
// Reactions of the species tests by species names in a database held by the
// core, and their properties at one (t, P) point with H2O as a run takes it.
// Programs and the tests above the species layer use the typed interface
// (api/reaction.h, api/compute.h) instead.
#include <memory>
#include <span>
#include <string>

#include "database/database.h"
#include "database/reaction_record.h"
#include "database/species_records.h"
#include "species/reaction_properties.h"
#include "support/species_fixtures.h"
#include "water/water_workspace.h"

namespace tavirkon::test {

// One species of a reaction: its database name (case and blanks matter) and
// its stoichiometric coefficient, negative for reactants. "H2O" is H2O from
// the H2O equations.
struct ReactionTerm {
  std::string name;
  double coefficient = 0;
};

// Adds one species to the reaction and reads its record; false with the
// reason in `error` when it cannot.
inline bool add_term(const Database& db, const ReactionTerm& term, ReactionRecord& reaction, SpeciesRecords& species,
                     std::string& error) {
  if (term.name == "H2O") {
    reaction.nw = 1;
    reaction.coefw += term.coefficient;
    return true;
  }
  if (term.name.size() > Name20::size()) {
    error = "species name longer than 20 characters: " + term.name;
    return false;
  }
  const Name20 name{term.name};
  int record = 0;
  Formula30 formula;
  if (!find_species(db, name, SpeciesScope::whole_database, record, formula)) {
    error = "species not in the database: " + term.name;
    return false;
  }
  auto full = [&](int count) {
    if (count < max_species_per_kind) return false;
    error = "more than ten species of one kind: " + term.name;
    return true;
  };
  if (record >= db.section_first_record[5]) {
    if (full(reaction.na)) return false;
    read_aqueous(db, record, species.aqueous[reaction.na]);
    reaction.reca[reaction.na] = record;
    reaction.coefa[reaction.na++] = term.coefficient;
  } else if (record >= db.section_first_record[4]) {
    if (full(reaction.ng)) return false;
    read_gas(db, record, species.gases[reaction.ng]);
    reaction.recg[reaction.ng] = record;
    reaction.coefg[reaction.ng++] = term.coefficient;
  } else {
    if (full(reaction.nm)) return false;
    read_mineral(db, record, species.minerals[reaction.nm]);
    reaction.recm[reaction.nm] = record;
    reaction.coefm[reaction.nm++] = term.coefficient;
    if (record >= db.section_first_record[1]) reaction.has_phase_transitions = true;
  }
  return true;
}

// The reaction record and the species records of `terms`; false with the
// reason in `error`.
inline bool load_reaction(const Database& db, std::span<const ReactionTerm> terms, ReactionRecord& reaction,
                          SpeciesRecords& species, std::string& error) {
  reaction = ReactionRecord{};
  for (const ReactionTerm& term : terms) {
    if (!add_term(db, term, reaction, species, error)) return false;
  }
  return true;
}

struct ReactionAt {
  bool ok = false;      // the species were found and, where needed, H2O computed
  std::string error;    // why not
  bool h2o_refused = false;  // H2O beyond its equations or on the saturation curve
  ReactionProperties r;
  ValidityFlags flags;
};

// The reaction at (t degC, P bar), H2O (one phase, critical-region equation,
// Johnson-Norton dielectric constant) computed only when the reaction has H2O
// or aqueous species.
inline ReactionAt reaction_at(const Database& db, std::span<const ReactionTerm> terms, double t, double P) {
  ReactionAt out;
  ReactionRecord reaction;
  auto species = std::make_unique<SpeciesRecords>();
  if (!load_reaction(db, terms, reaction, *species, out.error)) return out;
  H2OAtPoint h2o;
  if (reaction.nw != 0 || reaction.na > 0) {
    h2o = h2o_at(t, P);
    if (!h2o.ok) {
      out.h2o_refused = true;
      out.error = "the H2O equations refuse the state or put it on the saturation curve";
      return out;
    }
  }
  auto water = std::make_unique<WaterWorkspace>();
  auto work = std::make_unique<ReactionWork>();
  reaction_properties(reaction, *species, t, P, h2o.rho, h2o.props, fixed_born_reference, shock_g_function_option,
                      *water, *work);
  out.flags = reaction_limits(reaction, *species, t, P, h2o.rho, *work);
  out.r = work->reaction;
  out.ok = true;
  return out;
}

}  // namespace tavirkon::test
