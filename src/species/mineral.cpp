#include "species/mineral.h"

#include <cmath>

#include "species/quartz_coesite.h"
#include "species/species_constants.h"

namespace tavirkon {

double maier_kelly_cp(double T, double a, double b, double c) { return c / (T * T) + b * T + a; }

double cp_integral(double T1, double T2, double a, double b, double c) {
  return (T2 * T2 - T1 * T1) * (b / 2.0) - (1.0 / T2 - 1.0 / T1) * c + (T2 - T1) * a;
}

double cp_over_t_integral(double T1, double T2, double a, double b, double c) {
  return (T2 - T1) * b - (1.0 / (T2 * T2) - 1.0 / (T1 * T1)) * (c / 2.0) + a * std::log(T2 / T1);
}

HeatCapacityTerms heat_capacity_integrals(const MineralRecord& m, int region, double T) {
  // Phase k (1-based) holds from the transition below it (Tr for phase 1) up
  // to Ttr(k); the last phase runs up to T. The 1-bar temperatures are used.
  HeatCapacityTerms terms;
  double lower = Tr;
  for (int k = 0; k < region - 1; ++k) {
    const double upper = m.Ttr[k];
    terms.dH += cp_integral(lower, upper, m.a[k], m.b[k], m.c[k]);
    terms.dS += cp_over_t_integral(lower, upper, m.a[k], m.b[k], m.c[k]);
    lower = upper;
  }
  const int last = region - 1;
  terms.dH += cp_integral(lower, T, m.a[last], m.b[last], m.c[last]);
  terms.dS += cp_over_t_integral(lower, T, m.a[last], m.b[last], m.c[last]);
  terms.Cp = maier_kelly_cp(T, m.a[last], m.b[last], m.c[last]);
  return terms;
}

HeatCapacityTerms heat_capacity_integrals(const GasRecord& g, double T) {
  HeatCapacityTerms terms;
  terms.Cp = maier_kelly_cp(T, g.a, g.b, g.c);
  terms.dH = cp_integral(Tr, T, g.a, g.b, g.c);
  terms.dS = cp_over_t_integral(Tr, T, g.a, g.b, g.c);
  return terms;
}

int phase_region_at_pressure(const MineralRecord& m, double P, double T, std::array<double, 3>& TtrP) {
  for (int k = 0; k < m.ntran; ++k) {
    TtrP[k] = m.dPdTtr[k] == 0.0 ? m.Ttr[k] : m.Ttr[k] + (P - Pr) / m.dPdTtr[k];
    if (TtrP[k] >= T) return k + 1;
  }
  return m.ntran + 1;
}

int phase_region_at_reference(const MineralRecord& m, double T) {
  int region = 1;
  for (int k = 0; k < m.ntran; ++k) {
    if (m.Ttr[k] < T) ++region;
  }
  return region;
}

VolumeTerms mineral_volume_terms(const MineralRecord& m, double P, double T, int region_P,
                                 std::array<double, 3>& Pstar) {
  VolumeTerms v;
  v.V = m.V;
  for (int k = 0; k < region_P - 1; ++k) v.V += m.Vtr[k];
  v.Gv = (P - Pr) * v.V * CALBAR;

  // Where the isotherm from Pr to P crosses a pressure-dependent transition,
  // the integral runs over the phase of each pressure segment. Only the first
  // two transitions are looked at.
  if (!(m.ntran > 0 && m.dPdTtr[0] != 0.0 && T > m.Ttr[0])) return v;
  if ((m.ntran == 1 && region_P == 2) || (m.ntran == 2 && region_P == 3) ||
      (m.ntran == 2 && region_P == 2 && m.Ttr[1] > T)) {
    return v;
  }
  if (m.ntran == 1 || (region_P == 1 && m.Ttr[1] > T)) {
    Pstar[0] = (T - m.Ttr[0]) * m.dPdTtr[0] + Pr;
    v.Gv = CALBAR * (m.V * (P - Pr) + m.Vtr[0] * (Pstar[0] - Pr));
    return v;
  }
  Pstar[1] = (T - m.Ttr[1]) * m.dPdTtr[1] + Pr;
  if (region_P == 2) {
    v.Gv = CALBAR * ((m.V + m.Vtr[0]) * (P - Pr) + m.Vtr[1] * (Pstar[1] - Pr));
  } else {
    Pstar[0] = (T - m.Ttr[0]) * m.dPdTtr[0] + Pr;
    v.Gv = CALBAR * (m.Vtr[0] * (Pstar[0] - Pr) + m.Vtr[1] * (Pstar[1] - Pr) + m.V * (P - Pr));
  }
  return v;
}

TransitionTerms transition_terms(const MineralRecord& m, int region_P, double T) {
  TransitionTerms t;
  for (int k = 0; k < region_P - 1; ++k) {
    t.St += m.Htr[k] / m.Ttr[k];
    t.Ht += m.Htr[k];
    t.Gt += (1.0 - T / m.Ttr[k]) * m.Htr[k];
  }
  return t;
}

void mineral_point(const MineralRecord& m, double P, double T, SpeciesProperties& result, MineralPhase& phase) {
  const int region_P = phase_region_at_pressure(m, P, T, phase.TtrP);
  phase.region = region_P;
  // The heat-capacity path follows the 1-bar transitions; the volume and
  // transition-enthalpy terms follow the phase at P.
  const int region_1 = phase_region_at_reference(m, T);
  const VolumeTerms v = mineral_volume_terms(m, P, T, region_P, phase.Pstar);
  const HeatCapacityTerms cp = heat_capacity_integrals(m, region_1, T);
  const TransitionTerms tr = transition_terms(m, region_P, T);

  result.V = v.V;
  result.Cp = cp.Cp;
  result.S = m.S + cp.dS + tr.St;
  result.H = m.Hf + cp.dH + v.Gv + tr.Ht;
  result.G = m.Gf - m.S * (T - Tr) - T * cp.dS + cp.dH + v.Gv + tr.Gt;

  if (is_quartz_or_coesite(m.name)) {
    result.H = result.H - v.Gv;
    result.G = result.G - v.Gv;
    // A record without transitions has no first transition temperature of
    // its own; it takes the 1-bar alpha-beta temperature of quartz.
    const double Ttr = m.ntran > 0 ? m.Ttr[0] : quartz_alpha_beta_temperature;
    quartz_coesite_terms(m.name, P, T, Ttr, result);
  }
}

void mineral_properties(const std::array<MineralRecord, max_species_per_kind>& minerals, int nm, double P, double T,
                        ReactionWork& work) {
  for (int i = 0; i < nm; ++i) mineral_point(minerals[i], P, T, work.minerals[i], work.mineral_phase[i]);
}

}  // namespace tavirkon
