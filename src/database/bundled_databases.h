#pragma once
// The databases that come with the program besides the default one, by the
// short name the front ends take for them (--db dew, Database("dew")). Such
// a name always means the bundled file; a file of the same name in the
// working directory is reached as ./NAME.
#include <array>
#include <string>
#include <string_view>

namespace tavirkon {

struct BundledDatabase {
  std::string_view name;  // what the user types
  std::string_view file;  // its file in the bundled data directory
  std::string_view what;
};

inline constexpr std::array<BundledDatabase, 1> bundled_databases{{
    {"dew", "dew.dat", "the default species with the Deep Earth Water (DEW) rows laid over them"},
}};

// The bundled database of this name, or null.
const BundledDatabase* bundled_database(std::string_view name);

// Its path in the bundled data directory (installed or the source tree's).
std::string bundled_database_path(const BundledDatabase& db);

// The file a database argument names: a bundled database's name resolves to
// its path, anything else is a path as it stands.
std::string database_argument_path(const std::string& name_or_path);

}  // namespace tavirkon
