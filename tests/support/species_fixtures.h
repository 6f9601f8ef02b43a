#pragma once
// Species fixtures of the species and output tests: published parameters in the
// database's own scaling, the records the reader makes of them, a small
// database of them held in memory, and H2O from the H2O equations at a point.
#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/open_file.h"
#include "database/database.h"
#include "species/reaction_properties.h"
#include "support/fixture_database.h"
#include "water/water_properties.h"
#include "water/water_workspace.h"

namespace tavirkon::test {

// Values as the database file holds them (b x 1e3, c x 1e-5, a1 x 10,
// a2 x 1e-2, a4 x 1e-4, c2 x 1e-4, omega x 1e-5).
struct MineralRow {
  const char* name;
  int ntran;
  double Gf, Hf, S, V;
  std::array<double, 4> a, b, c;
  std::array<double, 3> Ttr, Htr, Vtr, dPdTtr;
  double Tmax;
};
struct GasRow {
  const char* name;
  double Gf, Hf, S, V, a, b, c, Tmax;
};
struct AqueousRow {
  const char* name;
  double Gf, Hf, S, a1, a2, a3, a4, c1, c2, omega, charge;
};

inline constexpr MineralRow quartz_row{"QUARTZ", 1, -204646, -217650, 9.88, 22.688,
                                       {11.22, 14.41}, {8.2, 1.94}, {-2.7, 0}, {848}, {290}, {0.372}, {38.5}, 2000};
inline constexpr MineralRow coesite_row{"COESITE", 1, -203541, -216614, 9.65, 20.641,
                                        {11.22, 14.41}, {8.2, 1.94}, {-2.7, 0}, {848}, {290}, {0.372}, {38.5}, 2000};
inline constexpr MineralRow calcite_row{"CALCITE", 0, -269880, -288552, 22.15, 36.934,
                                        {24.98}, {5.24}, {-6.2}, {}, {}, {}, {}, 1200};
inline constexpr MineralRow pyrrhotite_row{"PYRRHOTITE", 2, -24084, -24000, 14.41, 18.2,
                                           {5.19, 17.4, 12.2}, {26.4, 0, 2.38}, {0, 0, 0},
                                           {411, 598}, {570, 120}, {0, 0}, {0, 0}, 1468};
inline constexpr MineralRow iron_row{"IRON", 3, 0, 0, 6.52, 7.092,
                                     {3.04, 11.13, 5.8, 6.74}, {7.58, 0, 1.98, 1.6}, {0.6, 0, 0, 0},
                                     {1033, 1183, 1673}, {326, 215, 165}, {0, 0, 0}, {0, 0, 0}, 1812};
inline constexpr GasRow steam_row{"H2O,g", -54630, -57796, 45.13, 0, 7.3, 2.46, 0, 2750};
inline constexpr GasRow co2_gas_row{"CO2,g", -94254, -94051, 51.085, 0, 10.57, 2.1, -2.06, 2500};
inline constexpr AqueousRow h_row{"H+", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
inline constexpr AqueousRow oh_row{"OH-", -37595, -54977, -2.56, 1.2527, 0.0738, 1.8423, -2.7821, 4.15, -10.346, 1.7246, -1};
inline constexpr AqueousRow sio2_row{"SiO2,aq", -199190, -209775, 18, 1.9, 1.7, 20, -2.7, 29.1, -51.2, 0.1291, 0};
inline constexpr AqueousRow na_row{"Na+", -62591, -57433, 13.96, 1.839, -2.285, 3.256, -2.726, 18.18, -2.981, 0.3306, 1};
inline constexpr AqueousRow cl_row{"Cl-", -31379, -39933, 13.56, 4.032, 4.801, 5.563, -2.847, -4.4, -5.714, 1.456, -1};
inline constexpr AqueousRow ca_row{"Ca+2", -132120, -129800, -13.5, -0.1947, -7.252, 5.2966, -2.4792, 9, -2.522, 1.2366, 2};
inline constexpr AqueousRow hco3_row{"HCO3-", -140282, -164898, 23.53, 7.5621, 1.1505, 1.2346, -2.8266, 12.9395, -4.7579, 1.2733, -1};
inline constexpr AqueousRow co2_aq_row{"CO2,aq", -92250, -98900, 28.1, 6.2466, 7.4711, 2.8136, -3.0879, 40, 8.8, -0.02, 0};

// The records the database reader makes of these rows.
inline MineralRecord mineral_record(const MineralRow& row) {
  MineralRecord m;
  m.name.assign(row.name);
  m.Gf = row.Gf;
  m.Hf = row.Hf;
  m.S = row.S;
  m.V = row.V;
  m.ntran = row.ntran;
  for (int k = 0; k <= row.ntran; ++k) {
    m.a[k] = row.a[k];
    m.b[k] = row.b[k] * scale_b;
    m.c[k] = row.c[k] * scale_c;
  }
  for (int k = 0; k < row.ntran; ++k) {
    m.Ttr[k] = row.Ttr[k];
    m.Htr[k] = row.Htr[k];
    m.Vtr[k] = row.Vtr[k];
    m.dPdTtr[k] = row.dPdTtr[k];
  }
  m.Tmax = row.Tmax;
  return m;
}
inline GasRecord gas_record(const GasRow& row) {
  GasRecord g;
  g.name.assign(row.name);
  g.Gf = row.Gf;
  g.Hf = row.Hf;
  g.S = row.S;
  g.V = row.V;
  g.a = row.a;
  g.b = row.b * scale_b;
  g.c = row.c * scale_c;
  g.Tmax = row.Tmax;
  return g;
}
inline AqueousRecord aqueous_record(const AqueousRow& row) {
  AqueousRecord s;
  s.name.assign(row.name);
  s.Gf = row.Gf;
  s.Hf = row.Hf;
  s.S = row.S;
  s.a1 = row.a1 * scale_a1;
  s.a2 = row.a2 * scale_a2;
  s.a3 = row.a3;
  s.a4 = row.a4 * scale_a4;
  s.c1 = row.c1;
  s.c2 = row.c2 * scale_c2;
  s.omega = row.omega * scale_omega;
  s.charge = row.charge;
  return s;
}

// --- A database of these rows ----------------------------------------------

inline SpeciesRow species_row(const MineralRow& m) {
  SpeciesRow row;
  row.name = m.name;
  row.kind = SpeciesKind::mineral;
  row.ntran = m.ntran;
  row.Gf = m.Gf;
  row.Hf = m.Hf;
  row.S = m.S;
  row.V = m.V;
  row.a = m.a;
  row.b = m.b;
  row.c = m.c;
  row.Ttr = m.Ttr;
  row.Htr = m.Htr;
  row.Vtr = m.Vtr;
  row.dPdTtr = m.dPdTtr;
  row.Tmax = m.Tmax;
  return row;
}
inline SpeciesRow species_row(const GasRow& g) {
  SpeciesRow row;
  row.name = g.name;
  row.kind = SpeciesKind::gas;
  row.Gf = g.Gf;
  row.Hf = g.Hf;
  row.S = g.S;
  row.V = g.V;
  row.a[0] = g.a;
  row.b[0] = g.b;
  row.c[0] = g.c;
  row.Tmax = g.Tmax;
  return row;
}
inline SpeciesRow species_row(const AqueousRow& s) {
  SpeciesRow row;
  row.name = s.name;
  row.kind = SpeciesKind::aqueous;
  row.Gf = s.Gf;
  row.Hf = s.Hf;
  row.S = s.S;
  row.a1 = s.a1;
  row.a2 = s.a2;
  row.a3 = s.a3;
  row.a4 = s.a4;
  row.c1 = s.c1;
  row.c2 = s.c2;
  row.omega = s.omega;
  row.charge = s.charge;
  return row;
}

// The species above in their sections, read back through the header reader.
inline Database fixture_database() {
  std::vector<SpeciesRow> rows;
  for (const MineralRow& m : {calcite_row, coesite_row, quartz_row, pyrrhotite_row, iron_row})
    rows.push_back(species_row(m));
  for (const GasRow& g : {steam_row, co2_gas_row}) rows.push_back(species_row(g));
  for (const AqueousRow& s : {h_row, oh_row, sio2_row, na_row, cl_row, ca_row, hco3_row, co2_aq_row})
    rows.push_back(species_row(s));
  return database_of(rows);
}

// The bundled default database, found like the program finds it; not open
// (file.is_open() false) when it cannot be read.
inline Database bundled_database() {
  Database db;
  std::ostringstream sink;
  if (!open_file(db.file, FileName20("kovadata.dat"), status_old, access_direct, form_formatted,
                 database_record_length, sink)) {
    return db;
  }
  read_database_header(db);
  return db;
}

// --- H2O from the H2O equations -----------------------------------------

struct H2OAtPoint {
  bool ok = false;
  double rho = 0;
  H2OProperties props;
};

// One phase at (t degC, P bar), critical-region equation and the
// Johnson-Norton dielectric constant as a run uses them.
inline H2OAtPoint h2o_at(double t, double P) {
  auto ws = std::make_unique<WaterWorkspace>();
  std::array<int, 10> specs{2, 2, 2, 5, 1, 0, 2, 1, 4, 0};
  std::array<double, 4> state{t, P, 0, 0};
  std::array<double, 46> props{};
  bool out_of_range = false;
  water_properties(*ws, specs, state, props, out_of_range);
  H2OAtPoint h;
  h.ok = !out_of_range && specs[request_code::isat] == 0;
  h.rho = state[state_index::rho_1];
  h.props = h2o_from_property_set(props, 0, h.rho);
  return h;
}

// The saturated liquid at t degC; P receives the saturation pressure.
inline H2OAtPoint saturated_liquid(double t, double& P) {
  auto ws = std::make_unique<WaterWorkspace>();
  std::array<int, 10> specs{2, 2, 2, 5, 1, 1, 1, 1, 4, 0};
  std::array<double, 4> state{t, 0, 0, 0};
  std::array<double, 46> props{};
  bool out_of_range = false;
  water_properties(*ws, specs, state, props, out_of_range);
  H2OAtPoint h;
  h.ok = !out_of_range;
  P = state[state_index::P];
  h.rho = state[state_index::rho_2];
  h.props = h2o_from_property_set(props, 1, h.rho);
  return h;
}

}  // namespace tavirkon::test
