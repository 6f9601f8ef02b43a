#pragma once
// IAPWS-95 as an H2O model, with the Johnson–Norton dielectric constant (or
// none); the R8-97 dielectric constant is applied over it by the model
// choice. It keeps no working state: the workspace is not used.
#include "water/water_model.h"

namespace tavirkon::iapws95 {

WaterModelResult iapws95_model_properties(WaterWorkspace& ws, const WaterModelRequest& request);

}  // namespace tavirkon::iapws95
