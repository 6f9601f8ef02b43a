#pragma once
// The typed interface's own plain types beside the core's: the conversions
// between them, and what the interface's sources share of the core. Not
// installed: the public headers name no type of the core.
#include "api/compute.h"
#include "api/species_database.h"
#include "database/database.h"
#include "species/aqueous.h"
#include "species/reaction_properties.h"
#include "species/reaction_work.h"
#include "water/water_model.h"

namespace tavirkon::api {

constexpr tavirkon::WaterEquation core_equation(WaterEquation e) {
  switch (e) {
    case WaterEquation::iapws95: return tavirkon::WaterEquation::iapws95;
    case WaterEquation::dew: return tavirkon::WaterEquation::dew;
    case WaterEquation::hgk: break;
  }
  return tavirkon::WaterEquation::hgk;
}

// Steam as a gas is H2O at 1 bar, below the range of the DEW model: there it
// comes from the Haar-Gallagher-Kell equation.
constexpr tavirkon::WaterEquation steam_equation(WaterEquation e) {
  return e == WaterEquation::dew ? tavirkon::WaterEquation::hgk : core_equation(e);
}

constexpr tavirkon::DielectricEquation core_dielectric(DielectricEquation d) {
  switch (d) {
    case DielectricEquation::iapws97: return tavirkon::DielectricEquation::iapws97;
    case DielectricEquation::sverjensky2014: return tavirkon::DielectricEquation::sverjensky2014;
    case DielectricEquation::johnson_norton: break;
  }
  return tavirkon::DielectricEquation::johnson_norton;
}

constexpr tavirkon::DewNumerics core_dew_numerics(DewNumerics n) {
  return n == DewNumerics::spreadsheet ? tavirkon::DewNumerics::spreadsheet : tavirkon::DewNumerics::sound;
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
  return {f.aqueous_out_of_range, f.dG_only, f.near_transition, f.beyond_T_limit, f.beyond_P_limit,
          f.mineral_volume_constant, false};
}

// The reference Born functions of the aqueous equations: the fixed values of
// the Haar-Gallagher-Kell and Johnson-Norton equations, as the dialogue uses
// them, or those of another model at 25 degC and 1 bar.
BornReference born_reference(const WaterModel& model);
// What the species equations take from the H2O model besides H2O itself: the
// Born reference, and under the DEW model its g-function range, its omega
// rule and gas constant (spreadsheet numerics), its range of states.
SpeciesModel species_model(const WaterModel& model);

}  // namespace tavirkon::api
