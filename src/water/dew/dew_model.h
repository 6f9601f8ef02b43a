#pragma once
// The Deep Earth Water model (Sverjensky, Harrison & Azzolini 2014) as an H2O
// model: the Zhang & Duan (2005) density, the Gibbs energy of H2O from its
// 1-kbar fit plus ∫V dP, and a dielectric constant over them (the power
// function of the model, or another).
//
// Requests: (T, P), and (T, ρ) (the equation gives P at once). One fluid
// phase, which fills both phases of the result; a saturation request is
// refused (WaterLimit::request_kind): the model has no saturation curve.
//
// Range, as the fits state it: 100–1200 °C and 1–60 kbar (bounds pass with a
// relative tolerance of 1e-9). Beyond it a state is refused with the bound
// crossed (WaterLimit::temperature, WaterLimit::pressure): below 1 kbar the
// Gibbs energy is undefined and, below about 374 °C, the equation has a
// low-density loop; below 100 °C the dielectric and Gibbs energy fits are
// extrapolations the authors do not make. Above 1000 °C, to 1200 °C, the
// 1-kbar Gibbs energy fit is extrapolated as the authors use it: the state is
// answered and flagged (extrapolated, WaterExtrapolation::
// dew_gibbs_energy_temperature).
//
// Properties: G, S, H, Cp, V (= M/ρ) of H2O; A = G − PV, U = H − PV and
// Cv = Cp − T V α²/β follow on the same convention. G is the apparent Gibbs
// energy of formation as fitted, so the request's standard_state flag
// changes nothing. The numerics (sound or the spreadsheet's) are the
// request's dew_numerics. The workspace is not used.
#include "water/water_model.h"

namespace tavirkon::dew {

WaterModelResult dew_model_properties(const WaterModelRequest& request);

}  // namespace tavirkon::dew
