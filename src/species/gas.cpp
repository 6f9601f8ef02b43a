#include "species/gas.h"

#include "species/mineral.h"
#include "species/species_constants.h"
#include "water/water_model.h"

namespace tavirkon {

namespace {
const Name20 steam_name{"H2O,g"};
}

bool is_steam(const Name20& name) { return name == steam_name; }

void steam_properties(double t, SteamRequest& request, WaterWorkspace& water, SpeciesProperties& result) {
  // At the 1-bar boiling temperature the request lands on the saturation
  // curve: steam is its vapour there as everywhere.
  WaterModelRequest q;
  q.equation = request.equation;
  q.dielectric = DielectricEquation::johnson_norton;
  q.kind = WaterRequestKind::temperature_pressure;
  q.T = t;
  q.P = 1.0;
  q.critical_region_equation = false;
  const WaterModelResult r = water_model_properties(water, q);
  request.out_of_range = r.out_of_range;
  // A refused Haar-Gallagher-Kell request keeps the last vapour, IAPWS-95's
  // gives zeros: the numbers either route has always given.
  if (!r.out_of_range || request.equation != WaterEquation::hgk) request.vapour = r.vapour.props;
  result.G = request.vapour[slot::gibbs_energy];
  result.S = request.vapour[slot::entropy];
  result.H = request.vapour[slot::enthalpy];
  result.Cp = request.vapour[slot::heat_capacity_p];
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
