#include "species/reaction_at_point.h"

#include <memory>

#include "species/reaction_properties.h"
#include "water/water_model.h"
#include "water/water_workspace.h"

namespace tavirkon {

namespace {

// Adds one species to the reaction and reads its record; false with the
// reason in `error` when it cannot.
bool add_term(const Database& db, const ReactionTerm& term, ReactionRecord& reaction, SpeciesRecords& species,
              std::string& error) {
  // H2O bypasses the database and its coefficients accumulate, so -1 and 3 give coefw = 2; another
  // species named twice takes two slots instead.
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
  // Runs before each read because the count is also the index of the next free slot in a fixed
  // array.
  auto full = [&](int count) {
    if (count < max_species_per_kind) return false;
    error = "more than ten species of one kind: " + term.name;
    return true;
  };
  // Tested from the highest section start downwards, so each branch needs only a lower bound; this
  // relies on the starts ascending.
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

}  // namespace

bool load_reaction(const Database& db, std::span<const ReactionTerm> terms, ReactionRecord& reaction,
                   SpeciesRecords& species, std::string& error) {
  // Clears counts and coefficients left by an earlier reaction; the species records are not
  // cleared, so only slots below the counts are meaningful.
  reaction = ReactionRecord{};
  for (const ReactionTerm& term : terms) {
    if (!add_term(db, term, reaction, species, error)) return false;
  }
  return true;
}

ReactionAtPoint reaction_at_point(const Database& db, std::span<const ReactionTerm> terms, double t, double P) {
  auto water = std::make_unique<WaterWorkspace>();
  return reaction_at_point(db, terms, t, P, *water);
}

ReactionAtPoint reaction_at_point(const Database& db, std::span<const ReactionTerm> terms, double t, double P,
                                  WaterWorkspace& water) {
  ReactionAtPoint out;
  ReactionRecord reaction;
  auto species = std::make_unique<SpeciesRecords>();
  if (!load_reaction(db, terms, reaction, *species, out.error)) return out;

  double rho = 0;
  H2OProperties h2o;
  if (reaction.nw != 0 || reaction.na > 0) {
    WaterModelRequest request;
    request.T = t;
    request.P = P;
    const WaterModelResult h2o_result = water_model_properties(water, request);
    if (h2o_result.out_of_range) {
      out.h2o_out_of_range = true;
      out.error = "the state lies beyond the limits of the H2O equations";
      return out;
    }
    if (h2o_result.saturated) {
      out.two_phase_point = true;
      out.error = "the state lies on the liquid-vapour saturation curve of H2O";
      return out;
    }
    rho = h2o_result.liquid.rho;
    h2o = h2o_from_phase_group(h2o_result.liquid.props, rho);
  }

  auto work = std::make_unique<ReactionWork>();
  reaction_properties(reaction, *species, P, t, rho, h2o, fixed_born_reference, shock_g_function_option, water,
                      *work);
  out.flags = reaction_limits(reaction, *species, t, P, rho, *work);
  const ReactionProperties& r = work->reaction;
  out.logK = r.logK;
  out.dG = r.dG;
  out.dH = r.dH;
  out.dS = r.dS;
  out.dV = r.dV;
  out.dCp = r.dCp;
  out.ok = true;
  return out;
}

}  // namespace tavirkon
