#include "species/quartz_coesite.h"

#include <cmath>

#include "species/species_constants.h"

namespace tavirkon {

namespace {

constexpr double k = 38.5;            // slope dP/dT of the alpha-beta line, bar/K
constexpr double aa = 549.824;        // alpha-quartz volume function
constexpr double ba = 0.65995;
constexpr double ca = -4.973e-05;     // cm3 mol-1 bar-1
constexpr double VPrTra = 22.688;     // alpha-quartz at Tr, Pr, cm3 mol-1
constexpr double VPtTta = 23.348;     // alpha-quartz at the transition temperature
constexpr double VPrTtb = 23.72;      // beta-quartz
constexpr double Stran = 0.342;       // entropy of the transition, cal mol-1 K-1
constexpr double Vdiff = 2.047;       // coesite below quartz, cm3 mol-1

const Name20 quartz_name{"QUARTZ"};
const Name20 coesite_name{"COESITE"};

}  // namespace

bool is_quartz_or_coesite(const Name20& name) { return name == quartz_name || name == coesite_name; }

void quartz_coesite_terms(const Name20& name, double P, double T, double Ttr, SpeciesProperties& props) {
  const bool coesite = name == coesite_name;

  // beta between the 1-bar transition and the line, alpha elsewhere.
  const int q = (T > Ttr && Pr + k * (T - Ttr) > P) ? 2 : 1;

  double Pstar = 0;
  double Sstar = 0;
  if (T <= Ttr) {
    Pstar = Pr;
    Sstar = 0;
  } else if (q == 2) {
    Pstar = P;
    Sstar = 0;
  } else {
    Pstar = Pr + k * (T - Ttr);
    Sstar = Stran;
  }

  if (q == 2) {
    props.V = VPrTtb;
  } else {
    props.V = VPrTra + ca * (P - Pr) + (VPtTta - ca * (P - Pr) - VPrTra) * (T - Tr) / (Ttr + (P - Pr) / k - Tr);
  }
  if (coesite) props.V = props.V - Vdiff;

  const double L = std::log((P / k + aa) / (Pstar / k + aa));
  const double B = (aa * ca * k + ba) * (T - Tr) * k;
  const double Va = coesite ? VPrTra - Vdiff : VPrTra;
  const double Vb = coesite ? VPrTtb - Vdiff : VPrTtb;
  const double GV = CALBAR * ((P - Pstar) * Va - ca * 0.5 * (2.0 * Pr * (P - Pstar) - (P * P - Pstar * Pstar)) +
                              (Pstar - Pr) * Vb - (T - Tr) * (P - Pstar) * ca * k + L * B);
  const double SV = CALBAR * (-(aa * ca * k + ba) * L * k + (P - Pstar) * ca * k) - Sstar;

  props.G = GV + props.G;
  props.S = SV + props.S;
  props.H = (T * SV + props.H) + GV;
}

}  // namespace tavirkon
