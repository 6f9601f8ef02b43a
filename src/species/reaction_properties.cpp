#include "species/reaction_properties.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "species/gas.h"
#include "species/mineral.h"
#include "species/species_constants.h"
#include "water/shared/property_vector.h"

namespace tavirkon {

namespace {

// Mineral and gas equations: pressure limit. Aqueous equations: pressure and
// temperature limits and the density limits of charged and neutral species,
// the last four as single-precision numbers.
constexpr double mineral_P_limit = 10000.00001;
// Slightly below 0.35, so a density of 0.35 passes, whereas the neutral limit lies slightly above
// 0.05 and a double of 0.05 falls below it.
constexpr double charged_density_limit = 0.3499999940395355;
constexpr double neutral_density_limit = 0.05000000074505806;
constexpr double transition_window = 25.0;  // K

struct PropertySums {
  double V = 0, Cp = 0, S = 0, H = 0, G = 0;
};

void add(PropertySums& sum, double coef, const SpeciesProperties& p) {
  sum.V += coef * p.V;
  sum.Cp += coef * p.Cp;
  sum.S += coef * p.S;
  sum.H += coef * p.H;
  sum.G += coef * p.G;
}

// Coefficients and results are paired by position, so props needs at least as many entries as
// coef; an empty kind sums to zero.
PropertySums species_sum(std::span<const double> coef, std::span<const SpeciesProperties> props) {
  PropertySums sum;
  for (std::size_t i = 0; i < coef.size(); ++i) add(sum, coef[i], props[i]);
  return sum;
}

// The fixed records of one reaction as views of their first nm, ng, na slots.
ReactionTermsView terms_of(const ReactionRecord& r) {
  // The spans point into the record without copying, so the record must outlive the view and its
  // counts must not exceed the array sizes.
  return {std::span(r.coefm).first(static_cast<std::size_t>(r.nm)),
          std::span(r.coefg).first(static_cast<std::size_t>(r.ng)),
          std::span(r.coefa).first(static_cast<std::size_t>(r.na)), r.coefw, r.has_phase_transitions};
}

SpeciesRecordsView records_of(const ReactionRecord& r, const SpeciesRecords& species) {
  return {std::span(species.minerals).first(static_cast<std::size_t>(r.nm)),
          std::span(species.gases).first(static_cast<std::size_t>(r.ng)),
          std::span(species.aqueous).first(static_cast<std::size_t>(r.na))};
}

SpeciesResultsView results_of(const ReactionRecord& r, const ReactionWork& work) {
  const auto nm = static_cast<std::size_t>(r.nm);
  return {std::span(work.minerals).first(nm), std::span(work.gases).first(static_cast<std::size_t>(r.ng)),
          std::span(work.aqueous).first(static_cast<std::size_t>(r.na)), std::span(work.mineral_phase).first(nm)};
}

// ((minerals + gases) + aqueous) + water.
double delta(double minerals, double gases, double aqueous, double water) {
  // Floating-point addition is not associative, so another grouping could change the last digits.
  return ((minerals + gases) + aqueous) + water;
}

// Region 1 has only the transition above it. Region r otherwise has one below at index r - 2 and
// one above at r - 1, capped at the last transition: with ntran = 2, region 2 tests indices 0 and
// 1, and region 3 tests index 1 twice. These entries are the ones the phase search has filled. The
// record must have at least one transition.
bool near_transition(const MineralRecord& m, const MineralPhase& phase, double T) {
  const int r = phase.region;
  if (r == 1) return std::fabs(T - phase.TtrP[0]) <= transition_window;
  return std::fabs(T - phase.TtrP[r - 2]) <= transition_window ||
         std::fabs(T - phase.TtrP[std::min(r, m.ntran) - 1]) <= transition_window;
}

}  // namespace

// Both phases share one interleaved array, so the chosen group is first gathered into consecutive
// slots. The density must belong to that same phase, because V is derived from it alone.
H2OProperties h2o_from_property_set(const std::array<double, 46>& props, int group, double density) {
  PhaseGroup phase{};
  for (int s = 0; s < property_slot_count; ++s) phase[static_cast<std::size_t>(s)] = props[interleaved_index(group, s)];
  return h2o_from_phase_group(phase, density);
}

H2OProperties h2o_from_phase_group(const PhaseGroup& phase, double density) {
  auto at = [&](int s) { return phase[static_cast<std::size_t>(s)]; };
  H2OProperties h;
  // Molar mass over density, so 0.5 g cm-3 gives 36.0304 cm3 mol-1; the density must not be zero.
  h.V = h2o_molar_mass / density;
  h.beta = at(slot::compressibility);
  h.alpha = at(slot::expansivity);
  h.daldT = at(slot::dalpha_dt);
  h.S = at(slot::entropy);
  h.Cp = at(slot::heat_capacity_p);
  h.H = at(slot::enthalpy);
  h.G = at(slot::gibbs_energy);
  h.Z = at(slot::born_z);
  h.Q = at(slot::born_q);
  h.Y = at(slot::born_y);
  h.X = at(slot::born_x);
  return h;
}

SpeciesModel dew_species_model(bool spreadsheet_numerics) {
  // The spreadsheet's ω rule and gas constant.
  constexpr double sheet_omega_reference_above = 6000.0;  // bar
  constexpr double sheet_gas_constant = 1.9858775;        // cal mol-1 K-1
  constexpr double hkf_mineral_volume_range = 5000.0;     // bar
  constexpr double dew_volume_factor = 41.84;             // cm3 bar cal-1
  SpeciesModel m;
  m.solvent.born = dew_born_reference;
  m.solvent.volume_factor = dew_volume_factor;
  m.log_k_ln10 = std::numbers::ln10;
  m.solvent.g_range = GFunctionRange::unbounded;
  m.aqueous_P_limit = std::numeric_limits<double>::infinity();
  m.aqueous_t_limit = std::numeric_limits<double>::infinity();
  m.mineral_volume_caution_above = hkf_mineral_volume_range;
  if (spreadsheet_numerics) {
    m.solvent.omega_reference_above = sheet_omega_reference_above;
    m.log_k_gas_constant = sheet_gas_constant;
    m.log_k_ln10 = ln10;
  }
  return m;
}

ReactionProperties reaction_properties(const ReactionTermsView& terms, const SpeciesRecordsView& species,
                                       const SpeciesResultsSpans& results, double t, double P, double rho,
                                       const H2OProperties& h2o, const BornReference& born, int g_function_option,
                                       WaterWorkspace& water, SteamRequest& steam) {
  SpeciesModel model;
  model.solvent.born = born;
  model.solvent.g_function_option = g_function_option;
  return reaction_properties(terms, species, results, t, P, rho, h2o, model, water, steam);
}

ReactionProperties reaction_properties(const ReactionTermsView& terms, const SpeciesRecordsView& species,
                                       const SpeciesResultsSpans& results, double t, double P, double rho,
                                       const H2OProperties& h2o, const SpeciesModel& model, WaterWorkspace& water,
                                       SteamRequest& steam) {
  const double T = t + kelvin_offset;
  for (std::size_t i = 0; i < species.minerals.size(); ++i)
    mineral_point(species.minerals[i], P, T, results.minerals[i], results.mineral_phase[i]);
  for (std::size_t i = 0; i < species.gases.size(); ++i) gas_point(species.gases[i], T, water, steam, results.gases[i]);
  const SolventProperties solvent{rho, h2o.beta, h2o.alpha, h2o.daldT, h2o.Z, h2o.Q, h2o.Y, h2o.X};
  aqueous_properties(species.aqueous, P, T, solvent, model.solvent, results.aqueous);
  return reaction_sums(terms, results.view(), T, h2o, model.log_k_gas_constant, model.log_k_ln10);
}

void reaction_properties(const ReactionRecord& reaction, const SpeciesRecords& species, double t, double P,
                         double rho, const H2OProperties& h2o, const BornReference& born, int g_function_option,
                         WaterWorkspace& water, ReactionWork& work) {
  const auto nm = static_cast<std::size_t>(reaction.nm), ng = static_cast<std::size_t>(reaction.ng),
             na = static_cast<std::size_t>(reaction.na);
  const SpeciesResultsSpans results{std::span(work.minerals).first(nm), std::span(work.gases).first(ng),
                                    std::span(work.aqueous).first(na), std::span(work.mineral_phase).first(nm)};
  work.reaction = reaction_properties(terms_of(reaction), records_of(reaction, species), results, t, P, rho, h2o, born, g_function_option,
                                      water, work.steam);
}

ReactionProperties reaction_sums(const ReactionTermsView& terms, const SpeciesResultsView& results, double T,
                                 const H2OProperties& h2o, double R, double ln_10) {
  const PropertySums m = species_sum(terms.coefm, results.minerals);
  const PropertySums g = species_sum(terms.coefg, results.gases);
  const PropertySums a = species_sum(terms.coefa, results.aqueous);
  const double w = terms.coefw;

  ReactionProperties r;
  r.dV = delta(m.V, g.V, a.V, w * h2o.V);
  r.dCp = delta(m.Cp, g.Cp, a.Cp, w * h2o.Cp);
  r.dS = delta(m.S, g.S, a.S, w * h2o.S);
  r.dH = delta(m.H, g.H, a.H, w * h2o.H);
  r.dG = delta(m.G, g.G, a.G, w * h2o.G);

  r.logK = -r.dG / (T * R * ln_10);
  r.dlogK_dT = r.dH / (T * T * R * ln_10);
  r.dlogK_dP = -(r.dV * CALBAR) / (T * R * ln_10);
  return r;
}

// Replaces only the reaction sums; the species results in work must already belong to this
// reaction and T.
void reaction_sums(const ReactionRecord& reaction, double T, const H2OProperties& h2o, ReactionWork& work) {
  work.reaction = reaction_sums(terms_of(reaction), results_of(reaction, work), T, h2o);
}

ValidityFlags reaction_limits(const ReactionTermsView& terms, const SpeciesRecordsView& species,
                              const SpeciesResultsView& results, double t, double P, double rho,
                              const SpeciesModel& model) {
  ValidityFlags f;
  const double T = t + kelvin_offset;
  const std::size_t nm = terms.coefm.size(), ng = terms.coefg.size(), na = terms.coefa.size();

  f.mineral_volume_constant = nm > 0 && P > model.mineral_volume_caution_above;
  if (nm > 0 || ng > 0) {
    f.beyond_P_limit = P > mineral_P_limit;
    for (std::size_t i = 0; i < ng; ++i) f.beyond_T_limit = f.beyond_T_limit || species.gases[i].Tmax < T;
    for (std::size_t i = 0; i < nm; ++i) f.beyond_T_limit = f.beyond_T_limit || species.minerals[i].Tmax < T;
    if (terms.has_phase_transitions) {
      for (std::size_t i = 0; i < nm && !f.near_transition; ++i) {
        const MineralRecord& m = species.minerals[i];
        if (m.ntran == 0) continue;
        f.near_transition = near_transition(m, results.mineral_phase[i], T);
      }
    }
  }

  if (na > 0) {
    if (P > model.aqueous_P_limit || t > model.aqueous_t_limit) {
      f.aqueous_out_of_range = true;
      f.aqueous_limit = AqueousLimit::temperature_pressure;
      return f;
    }
    bool charged = false;
    for (std::size_t i = 0; i < na; ++i) charged = charged || species.aqueous[i].charge != 0.0;
    if (charged) {
      const bool thin = rho < charged_density_limit, near_critical = P < 500.0 && t > 350.0 && t < 400.0;
      f.aqueous_out_of_range = thin || near_critical;
      f.dG_only = f.aqueous_out_of_range || (P < 1000.0 && t > 350.0);
      if (f.aqueous_out_of_range) f.aqueous_limit = thin ? AqueousLimit::ion_density : AqueousLimit::ion_near_critical;
    } else {
      f.aqueous_out_of_range = rho < neutral_density_limit;
      if (f.aqueous_out_of_range) f.aqueous_limit = AqueousLimit::neutral_density;
    }
  }
  return f;
}

// The returned reference is to work.flags, so the next call with the same work record overwrites
// it.
const ValidityFlags& reaction_limits(const ReactionRecord& reaction, const SpeciesRecords& species, double t,
                                     double P, double rho, ReactionWork& work) {
  work.flags = reaction_limits(terms_of(reaction), records_of(reaction, species), results_of(reaction, work), t, P, rho);
  return work.flags;
}

}  // namespace tavirkon
