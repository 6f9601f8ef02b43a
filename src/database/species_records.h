#pragma once
// Species parameter records of the current reaction, with the database's
// values already scaled into cal, K, bar and cm3. Slot j (1-based) of a kind
// is index j - 1; phase k and transition k (1-based) are index k - 1.
#include <array>

#include "common/fixed_text.h"
#include "common/run_state.h"

namespace tavirkon {

struct MineralRecord {
  Name20 name;
  Formula30 formula;
  double Gf = 0, Hf = 0, S = 0, V = 0;
  int ntran = 0;
  std::array<double, 4> a{}, b{}, c{};        // heat-capacity coefficients of phase k
  std::array<double, 3> Ttr{}, Htr{}, Vtr{}, dPdTtr{};  // transition k
  double Tmax = 0;
};

struct GasRecord {
  Name20 name;
  Formula30 formula;
  double Gf = 0, Hf = 0, S = 0, V = 0;
  double a = 0, b = 0, c = 0;
  double Tmax = 0;
};

struct AqueousRecord {
  Name20 name;
  Formula30 formula;
  double Gf = 0, Hf = 0, S = 0;
  double a1 = 0, a2 = 0, a3 = 0, a4 = 0, c1 = 0, c2 = 0, omega = 0;
  double charge = 0;
};

struct SpeciesRecords {
  std::array<MineralRecord, max_species_per_kind> minerals;
  std::array<GasRecord, max_species_per_kind> gases;
  std::array<AqueousRecord, max_species_per_kind> aqueous;
};

}  // namespace tavirkon
