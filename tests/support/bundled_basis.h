#pragma once
// The bundled database and the default basis formed on it, opened once for
// every test of a program that uses them.
#include "api/basis.h"
#include "api/species_database.h"

namespace tavirkon::test {

inline const api::Database& bundled_database() {
  static const api::Database db;
  return db;
}

inline const api::Basis& default_basis() {
  static const api::Basis basis = api::Basis::bundled(bundled_database());
  return basis;
}

}  // namespace tavirkon::test
