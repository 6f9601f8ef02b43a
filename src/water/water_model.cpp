// The H2O model choice: one equation of state per request, and the R8-97
// dielectric constant or the DEW power function over its result when asked
// for (the DEW equation of state computes its own). A new equation of
// state is one more case of equation_of_state.
#include "water/water_model.h"

#include <limits>

#include "water/dew/dew_model.h"
#include "water/dielectric/iapws97.h"
#include "water/dielectric/sverjensky2014.h"
#include "water/hgk/hgk_model.h"
#include "water/iapws95/iapws95_model.h"
#include "water/shared/water_units.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

constexpr int celsius = 2;

WaterModelResult equation_of_state(WaterWorkspace& ws, const WaterModelRequest& q) {
  switch (q.equation) {
    case WaterEquation::hgk: return hgk::hgk_model_properties(ws, q);
    case WaterEquation::iapws95: return iapws95::iapws95_model_properties(ws, q);
    case WaterEquation::dew: return dew::dew_model_properties(q);
  }
  WaterModelResult r;
  r.out_of_range = true;
  return r;
}

// A dielectric model laid over an equation of state's result: its range in
// (T, P) and the dielectric constant with the Born functions from the
// density, compressibility, expansivity and its T derivative.
struct DielectricOverlay {
  bool (*valid)(double T, double P_bar);
  void (*born_functions)(double T, double rho, double beta, double alpha, double alpha_T, double& eps, double& Z,
                         double& Q, double& Y, double& X);
};

// IAPWS R8-97, and the DEW power function (100–1200 °C, 1–60 kbar).
constexpr DielectricOverlay iapws97{dielectric::dielectric_iapws97_valid, dielectric::water_dielectric_iapws97};
constexpr DielectricOverlay sverjensky2014{dielectric::dielectric_sverjensky2014_valid,
                                           dielectric::water_dielectric_sverjensky2014};

// Replaces the dielectric slots by the model's values; beyond its range they
// are no numbers, and the equation of state's own properties stay.
void with_dielectric(const DielectricOverlay& model, double T, double P, WaterPhase& phase, bool& out_of_range) {
  PhaseGroup& p = phase.props;
  out_of_range = !model.valid(T, P);
  if (out_of_range) {
    for (int k : {slot::dielectric_constant, slot::born_z, slot::born_q, slot::born_y, slot::born_x})
      p[static_cast<std::size_t>(k)] = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  model.born_functions(T, phase.rho, p[slot::compressibility], p[slot::expansivity], p[slot::dalpha_dt],
                       p[slot::dielectric_constant], p[slot::born_z], p[slot::born_q], p[slot::born_y],
                       p[slot::born_x]);
}

WaterModelResult with_dielectric(const DielectricOverlay& model, WaterModelResult r) {
  if (r.out_of_range) return r;
  const double T = temperature_to_kelvin(celsius, r.T);
  with_dielectric(model, T, r.P, r.liquid, r.dielectric_out_of_range);
  if (r.saturated)
    with_dielectric(model, T, r.P, r.vapour, r.dielectric_out_of_range);
  else
    r.vapour = r.liquid;
  return r;
}

}  // namespace

WaterModelResult water_model_properties(const WaterModelRequest& request) {
  static WaterWorkspace default_workspace;
  return water_model_properties(default_workspace, request);
}

WaterModelResult water_model_properties(WaterWorkspace& ws, const WaterModelRequest& request) {
  WaterModelResult r = equation_of_state(ws, request);
  if (request.dielectric == DielectricEquation::iapws97) r = with_dielectric(iapws97, r);
  if (request.dielectric == DielectricEquation::sverjensky2014 && request.equation != WaterEquation::dew)
    r = with_dielectric(sverjensky2014, r);
  return r;
}

WaterRequestKind water_request_kind(int isat, int iopt) {
  if (isat == 1)
    return iopt == 1 ? WaterRequestKind::saturation_by_temperature : WaterRequestKind::saturation_by_pressure;
  return iopt == 1 ? WaterRequestKind::temperature_density : WaterRequestKind::temperature_pressure;
}

WaterModelRequest dialogue_water_request(int use_critical_region_eos, int dielectric_option, WaterRequestKind kind) {
  constexpr int johnson_norton_option = 4;
  WaterModelRequest q;
  q.equation = WaterEquation::hgk;
  q.dielectric = dielectric_option == johnson_norton_option ? DielectricEquation::johnson_norton
                                                           : DielectricEquation::none;
  q.kind = kind;
  q.critical_region_equation = use_critical_region_eos == 1;
  return q;
}

}  // namespace tavirkon
