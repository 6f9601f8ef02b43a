#pragma once
// The limits an H2O model reports when it refuses a request.

namespace tavirkon {

// The limit of its equations beyond which a request was refused.
enum class WaterLimit {
  none,
  temperature,  // beyond the temperature range
  pressure,     // beyond the pressure range
  density,      // beyond the density range
  ice,          // on the ice side of the melting or sublimation curve
  saturation,   // a saturation request beyond the triple point or the critical point
  no_solution,  // the equations' solvers found no state
  request_kind, // a kind of request the model does not answer (DEW: on the saturation curve)
};

}  // namespace tavirkon
