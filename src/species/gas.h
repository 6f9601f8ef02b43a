#pragma once
// Gases: ideal gas at 1 bar with a Maier-Kelly heat capacity, so pressure
// does not enter. "H2O,g" at and above the 1-bar boiling temperature is
// steam at 1 bar from the H2O equation of state.
// T in K, energies in cal mol-1, volumes in cm3 mol-1.
#include <array>

#include "database/species_records.h"
#include "species/reaction_work.h"

namespace tavirkon {

struct WaterWorkspace;

bool is_steam(const Name20& name);

// Steam at t (degC) and 1 bar into G, H, S, Cp; V is left to the caller.
void steam_properties(double t, SteamRequest& request, WaterWorkspace& water, SpeciesProperties& result);

// One gas at T; steam uses (and resets) the caller's steam request.
void gas_point(const GasRecord& gas, double T, WaterWorkspace& water, SteamRequest& steam, SpeciesProperties& result);

// Gases 1 ... ng of the current reaction; steam uses the run's request in work.
void gas_properties(const std::array<GasRecord, max_species_per_kind>& gases, int ng, double T, WaterWorkspace& water,
                    ReactionWork& work);

}  // namespace tavirkon
