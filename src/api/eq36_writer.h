#pragma once
// An EQ3/6 database (a data0 file for EQPT) from the program's equations.
//
// Classic layout: log K on the eight temperatures 0.01-300 degC along the
// saturation curve (1.01322 bar up to 100 degC), in two ranges of 4 and 5
// points. Extended layout (any other grid, an isobar above all): the grid
// in ranges of at most 5 points, with the enthalpy and volume of every
// reaction and the Debye-Hueckel A_H, A_V, B_H, B_V.
//
// Basis as EQ3/6 takes it: H2O, H+, one species per other element (the
// primary species of the basis), then O2(g), which carries the redox state;
// the secondary species of the basis (O2(aq), H2(aq), Fe+++, HS-, ...) are
// the auxiliary basis. Every other species dissociates into those, its
// electrons written as O2(g) by 2 H2O = O2(g) + 4 H+ + 4 e-, and log K, dH
// and dV of that reaction are computed at each point by the program.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "api/atomic_weights.h"
#include "api/basis.h"
#include "api/compute.h"
#include "api/eq36_names.h"

namespace tavirkon::api {

// Debye-Hueckel parameters of the B-dot equation at one state: A_gamma
// (kg^0.5 mol^-0.5) and B_gamma (kg^0.5 mol^-0.5 per 10^-8 cm), and their
// derivatives as Helgeson and Kirkham (1974) define them: A_H = 2 ln10 R T^2
// dA/dT (kcal kg^0.5 mol^-1.5), A_V = -2 ln10 R T dA/dP (cm3 kg^0.5
// mol^-1.5), B_H = 2 ln10 R T^2 dB/dT (10^9 cal kg^0.5 cm^-1 mol^-1.5), B_V =
// 2 ln10 R T dB/dP (10^6 cm2 kg^0.5 mol^-1.5 ... as EQ3/6 scales it).
struct DebyeHuckel {
  double A = no_number, B = no_number, A_H = no_number, A_V = no_number, B_H = no_number, B_V = no_number;
};

// From the density (g cm-3), the dielectric constant and their derivatives:
// alpha = -dln rho/dT (K-1), beta = dln rho/dP (bar-1), Y = dZ/dT and Q =
// dZ/dP with Z = -1/epsilon (the Born functions).
DebyeHuckel debye_huckel(double T_C, double rho, double epsilon, double alpha, double beta, double Y, double Q);

// The B-dot of NaCl solutions of Helgeson (1969), interpolated linearly in
// T; 0 above 300 degC, where it is not known (as EQ3/6's databases put it).
double helgeson_bdot(double T_C);

// The ion sizes of the B-dot equation: a table by EQ3/6 name, and a default
// by charge (data/eq36_ion_sizes.csv says which).
class IonSizes {
 public:
  static IonSizes parse(std::string_view text, const std::string& source);
  static IonSizes read(const std::string& path);
  static IonSizes bundled();
  struct Size {
    double size = 0;  // 10^-8 cm
    int flag = 0;     // neutral species: 0 unit activity coefficient, -1 that of CO2(aq)
  };
  Size of(std::string_view eq36_name, int charge) const;

 private:
  std::vector<std::pair<std::string, Size>> table_;
};

struct Eq36Request {
  std::vector<std::string> species;  // names of the database; empty: every species
  std::vector<StatePoint> points;    // increasing temperatures
  bool extended = false;             // the layout with enthalpy and volume grids
  ComputeOptions compute;
};

// The default grid of the classic layout.
std::vector<StatePoint> eq36_classic_points();

// One species of the file. Grids are NaN where the equations give no value.
struct Eq36Species {
  enum class Role { basis, auxiliary, aqueous, solid, gas };
  std::string name;  // in the database ("H2O", "O2,g" for the redox basis species)
  std::string eq36;
  Role role = Role::aqueous;
  std::vector<std::pair<std::string, double>> elements;
  int charge = 0;
  double volume = 0;  // cm3/mol at 25 degC and 1 bar (solids)
  // The dissociation: the species -1 first, then the basis species (EQ3/6
  // names); empty for the strict basis.
  std::vector<std::pair<std::string, double>> reaction;
  std::vector<double> logK, dH, dV;  // kcal/mol and cm3/mol; the strict basis: H and V of formation
  std::string refs;
};

struct Eq36Database {
  WaterModel water;
  std::vector<StatePoint> points;
  std::vector<double> P;  // bar, as computed
  bool extended = false;
  std::vector<int> ranges;  // points per temperature range
  std::vector<DebyeHuckel> debye_huckel;
  std::vector<double> bdot;
  std::vector<double> eh_logK, eh_dH, eh_dV;
  std::vector<std::pair<std::string, double>> elements;  // symbol, atomic weight, in basis order
  std::vector<Eq36Species> species;                     // by role, then database order
  std::vector<std::pair<std::string, std::string>> left_out;  // species, reason
  std::vector<std::pair<std::string, std::string>> references;
};

// Throws Error for fewer than 2 or unordered temperatures, a named species
// the basis cannot form, and a grid the classic layout cannot take.
Eq36Database eq36_database(const Basis& basis, const Eq36Request& request, const AtomicWeights& weights);

struct Eq36Options {
  std::string command;  // the command line, for the file's title
};

void write_eq36(std::ostream& out, const Eq36Database& data, const IonSizes& sizes, const Eq36Options& options = {});

}  // namespace tavirkon::api
