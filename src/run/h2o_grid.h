#pragma once
// H2O at the reference state and over the state grid (placeholder: filled in
// with the grid precomputation).

namespace tavirkon {

struct H2OGrid {};

}  // namespace tavirkon
