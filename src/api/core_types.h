#pragma once
// The typed interface's own plain types beside the core's: the conversions
// between them, and what the interface's sources share of the core. Not
// installed: the public headers name no type of the core.
#include "api/compute.h"
#include "api/species_database.h"
#include "database/database.h"
#include "species/aqueous.h"
#include "species/reaction_work.h"
#include "water/water_model.h"

namespace tavirkon::api {

constexpr tavirkon::WaterEquation core_equation(WaterEquation e) {
  return e == WaterEquation::iapws95 ? tavirkon::WaterEquation::iapws95 : tavirkon::WaterEquation::hgk;
}

constexpr tavirkon::DielectricEquation core_dielectric(DielectricEquation d) {
  return d == DielectricEquation::iapws97 ? tavirkon::DielectricEquation::iapws97
                                          : tavirkon::DielectricEquation::johnson_norton;
}

constexpr SpeciesKind public_kind(tavirkon::SpeciesKind k) {
  switch (k) {
    case tavirkon::SpeciesKind::mineral: return SpeciesKind::mineral;
    case tavirkon::SpeciesKind::gas: return SpeciesKind::gas;
    case tavirkon::SpeciesKind::aqueous: break;
  }
  return SpeciesKind::aqueous;
}

constexpr tavirkon::SpeciesKind core_kind(SpeciesKind k) {
  switch (k) {
    case SpeciesKind::mineral: return tavirkon::SpeciesKind::mineral;
    case SpeciesKind::gas: return tavirkon::SpeciesKind::gas;
    case SpeciesKind::aqueous: break;
  }
  return tavirkon::SpeciesKind::aqueous;
}

constexpr ValidityFlags public_flags(const tavirkon::ValidityFlags& f) {
  return {f.aqueous_out_of_range, f.dG_only, f.near_transition, f.beyond_T_limit, f.beyond_P_limit};
}

// The reference Born functions of the aqueous equations: the fixed values of
// the Haar-Gallagher-Kell and Johnson-Norton equations, as the dialogue uses
// them, or those of another model at 25 degC and 1 bar.
BornReference born_reference(const WaterModel& model);

}  // namespace tavirkon::api
