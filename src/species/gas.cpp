#include "species/gas.h"

#include "species/mineral.h"
#include "species/species_constants.h"
#include "water/water_model.h"
#include "water/water_properties.h"

namespace tavirkon {

namespace {
const Name20 steam_name{"H2O,g"};
}

bool is_steam(const Name20& name) { return name == steam_name; }

void steam_properties(double t, SteamRequest& request, WaterWorkspace& water, SpeciesProperties& result) {
  // The H2O code snaps a one-phase point onto the saturation curve when 1 bar
  // lies within its tolerance of the saturation pressure (it does at the
  // boiling temperature) and then rewrites the phase mode and the pressure.
  // Every call must again ask for one phase at 1 bar.
  if (request.equation != WaterEquation::hgk) {
    const WaterModelResult r =
        water_model_properties(water, {request.equation, DielectricEquation::johnson_norton,
                                       WaterRequestKind::temperature_pressure, t, 1.0, 0.0});
    request.out_of_range = r.out_of_range;
    const PhaseGroup& vapour = r.phase[0];
    result.G = vapour[slot::gibbs_energy];
    result.S = vapour[slot::entropy];
    result.H = vapour[slot::enthalpy];
    result.Cp = vapour[slot::heat_capacity_p];
    return;
  }
  request.specs[request_code::isat] = 0;
  request.state[state_index::P] = 1.0;
  request.state[state_index::T] = t;
  water_properties(water, request.specs, request.state, request.props, request.out_of_range);
  result.G = request.props[interleaved_index(0, slot::gibbs_energy)];
  result.S = request.props[interleaved_index(0, slot::entropy)];
  result.H = request.props[interleaved_index(0, slot::enthalpy)];
  result.Cp = request.props[interleaved_index(0, slot::heat_capacity_p)];
}

void gas_point(const GasRecord& gas, double T, WaterWorkspace& water, SteamRequest& steam, SpeciesProperties& r) {
  const double t = T - kelvin_offset;
  r.V = gas.V;
  if (is_steam(gas.name) && t >= one_bar_boiling_temperature) {
    steam_properties(t, steam, water, r);
    return;
  }
  const HeatCapacityTerms cp = heat_capacity_integrals(gas, T);
  r.Cp = cp.Cp;
  r.S = gas.S + cp.dS;
  r.H = gas.Hf + cp.dH;
  r.G = gas.Gf - gas.S * (T - Tr) - T * cp.dS + cp.dH;
}

void gas_properties(const std::array<GasRecord, max_species_per_kind>& gases, int ng, double T, WaterWorkspace& water,
                    ReactionWork& work) {
  for (int i = 0; i < ng; ++i) gas_point(gases[i], T, water, work.steam, work.gases[i]);
}

}  // namespace tavirkon
