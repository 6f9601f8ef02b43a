#include "water/shared/reference_state.h"

namespace tavirkon {

void reference_state_adjust(const ReferenceOffsets& offsets, double T, PhaseGroup& group) {
  double& A = group[slot::helmholtz_energy];
  double& G = group[slot::gibbs_energy];
  double& S = group[slot::entropy];
  double& U = group[slot::internal_energy];
  double& H = group[slot::enthalpy];
  S = S + offsets.S0;
  const double t = S * T - triple_point_temperature * offsets.S0;
  G = H + offsets.G0 - t;  // H and U still on the equation's own zero here
  A = U + offsets.A0 - t;
  H = H + offsets.H0;
  U = U + offsets.U0;
}

}  // namespace tavirkon
