#pragma once
// Quartz and coesite: the alpha-beta (lambda) transition of quartz on a
// straight line of slope 38.5 bar/K, an alpha-quartz volume that varies with
// T and P, a constant beta volume; coesite takes the quartz volume function
// lowered by a constant. These terms replace the ordinary volume integral.
#include "common/fixed_text.h"
#include "species/reaction_work.h"

namespace tavirkon {

bool is_quartz_or_coesite(const Name20& name);

// 1-bar alpha-beta temperature of quartz (K), used as the phase-test
// temperature of a QUARTZ or COESITE record that carries no transition.
inline constexpr double quartz_alpha_beta_temperature = 848.0;

// Sets V and adds the special volume contributions to G, S and H of the
// mineral `name` (QUARTZ or COESITE) at T (K), P (bar); Ttr is its 1-bar
// transition temperature (K). Cp is left as it is.
void quartz_coesite_terms(const Name20& name, double P, double T, double Ttr, SpeciesProperties& props);

}  // namespace tavirkon
