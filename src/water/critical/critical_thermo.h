#pragma once
// Thermodynamic properties of one phase from the solved state of the scaled
// critical-region equation of H2O. T in K, density in kg m^-3, pressure in MPa,
// energies in kJ kg^-1, entropy and heat capacities in kJ kg^-1 K^-1.
#include "water/water_workspace.h"

namespace tavirkon::critical {

// A, G, U, H, S, Cv, Cp, beta_T and alpha_P of the phase at (r, theta) into
// ws.critical.phase. isat != 0 evaluates a coexisting phase: its density (into
// the density record's rho), singular terms and susceptibility are formed anew;
// a one-phase point uses what the last pressure evaluation left.
void critical_thermo(WaterWorkspace& ws, int isat, double T, double r, double theta);

// (d alpha / dT)_P of the model's expansivity, by implicit differentiation
// through r and theta at the working state that critical_thermo left, K^-2.
double critical_dalpha_dt(WaterWorkspace& ws, double rho, double T, double P_MPa, double alpha_P);

}  // namespace tavirkon::critical
