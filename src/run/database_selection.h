#pragma once
// The first question of a run: which thermodynamic database. A name the
// system cannot open is asked for again, five attempts in all.
#include "common/console.h"
#include "common/fixed_text.h"
#include "database/database.h"
#include "run/run_context.h"

namespace tavirkon {

inline constexpr int max_database_attempts = 5;
inline const FileName20 default_database_name{"kovadata.dat"};

// True when the database is open and its header read; false (after the
// farewell) when the fifth attempt has failed too.
bool select_database(Console& console, FileName20& database_file_name, Database& db);
bool select_database(RunContext& ctx);

}  // namespace tavirkon
