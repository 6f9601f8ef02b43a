#include "species/aqueous.h"

#include <cmath>

#include "species/species_constants.h"

namespace tavirkon {

namespace {

constexpr double theta = 228.0;  // K, solvent singularity of the nonsolvation terms
constexpr double Psi = 2600.0;   // bar, pressure parameter of the nonsolvation terms

}  // namespace

void aqueous_species_properties(const AqueousRecord& s, double P, double T, const BornCoefficient& w,
                                const SolventProperties& h2o, const BornReference& ref, SpeciesProperties& result,
                                double volume_factor) {
  const double Z = h2o.Z, Q = h2o.Q, Y = h2o.Y, X = h2o.X;
  const double wr = s.omega;

  const double Tth = T - theta;
  const double Trth = Tr - theta;
  const double PPsi = P + Psi;
  const double LP = std::log((P + Psi) / (Psi + Pr));
  const double LT = std::log(Tth * Tr / T / Trth);
  const double D = 1.0 / Tth - 1.0 / Trth;
  const double A = (P - Pr) * s.a3 + s.a4 * LP;
  const double Tth2 = Tth * Tth;
  const double theta2 = theta * theta;

  const double Vs = volume_factor * ((-Z - 1.0) * w.dwdP - Q * w.w);
  result.V = volume_factor * (s.a4 / PPsi / Tth + s.a2 / PPsi + s.a3 / Tth + s.a1) + Vs;

  const double Ss = (Y * w.w - wr * ref.Y_PrTr) - (-Z - 1.0) * w.dwdT;
  result.S = Ss + s.S + s.c1 * std::log(T / Tr) - (s.c2 / theta) * (D + LT / theta) + A / Tth2;

  const double Cps = (Z + 1.0) * T * w.d2wdT2 + 2.0 * T * Y * w.dwdT + T * X * w.w;
  result.Cp = s.c2 / Tth2 - A * (2.0 * T / std::pow(Tth, 3.0)) + s.c1 + Cps;

  const double Hs = T * Y * w.w - wr * Tr * ref.Y_PrTr - wr * (-ref.Z_PrTr - 1.0) - (-Z - 1.0) * T * w.dwdT +
                    (-Z - 1.0) * w.w;
  result.H = Hs + (s.Hf + s.c1 * (T - Tr) - s.c2 * D + s.a1 * (P - Pr) + s.a2 * LP) + A * (2.0 * T - theta) / Tth2;

  const double Gs = (T - Tr) * wr * ref.Y_PrTr - wr * (-ref.Z_PrTr - 1.0) + (-Z - 1.0) * w.w;
  const double Gn = s.Gf - (T - Tr) * s.S - s.c1 * (T * std::log(T / Tr) - T + Tr) + s.a1 * (P - Pr) + s.a2 * LP -
                    s.c2 * (((theta - T) / theta) * D - (T / theta2) * LT) + A / Tth;
  result.G = Gs + Gn;
}

void aqueous_properties(std::span<const AqueousRecord> aqueous, double P, double T, const SolventProperties& h2o,
                        const BornReference& ref, int g_function_option, std::span<SpeciesProperties> results) {
  aqueous_properties(aqueous, P, T, h2o, SolventModel{ref, g_function_option}, results);
}

void aqueous_properties(std::span<const AqueousRecord> aqueous, double P, double T, const SolventProperties& h2o,
                        const SolventModel& model, std::span<SpeciesProperties> results) {
  if (aqueous.empty()) return;
  const bool omega_held = P > model.omega_reference_above;
  const GFunction g = g_function(T - kelvin_offset, P, h2o.rho, h2o.beta, h2o.alpha, h2o.daldT,
                                 model.g_function_option, model.g_range);
  for (std::size_t i = 0; i < aqueous.size(); ++i) {
    const BornCoefficient w = omega_held ? BornCoefficient{aqueous[i].omega, 0.0, 0.0, 0.0}
                                         : effective_born_coefficient(g, aqueous[i].omega, aqueous[i].charge);
    aqueous_species_properties(aqueous[i], P, T, w, h2o, model.born, results[i], model.volume_factor);
  }
}

void aqueous_properties(const std::array<AqueousRecord, max_species_per_kind>& aqueous, int na, double P, double T,
                        const SolventProperties& h2o, const BornReference& ref, int g_function_option,
                        ReactionWork& work) {
  // Returning here also keeps a negative count from becoming a huge unsigned one in the cast.
  if (na <= 0) return;
  const auto n = static_cast<std::size_t>(na);
  aqueous_properties(std::span(aqueous).first(n), P, T, h2o, ref, g_function_option, std::span(work.aqueous).first(n));
}

}  // namespace tavirkon
