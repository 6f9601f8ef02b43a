#pragma once
// The Haar–Gallagher–Kell equation of state as an H2O model, with the scaled
// critical-region equation inside its region and the Johnson–Norton
// dielectric constant (or none); the R8-97 dielectric constant is applied
// over it by the model choice.
#include "water/water_model.h"

namespace tavirkon::hgk {

WaterModelResult hgk_model_properties(WaterWorkspace& ws, const WaterModelRequest& request);

}  // namespace tavirkon::hgk
