#include "database/bundled_databases.h"

#include "common/open_file.h"

namespace tavirkon {

const BundledDatabase* bundled_database(std::string_view name) {
  for (const BundledDatabase& db : bundled_databases)
    if (db.name == name) return &db;
  return nullptr;
}

std::string bundled_database_path(const BundledDatabase& db) {
  return bundled_data_directory() + "/" + std::string(db.file);
}

std::string database_argument_path(const std::string& name_or_path) {
  const BundledDatabase* db = bundled_database(name_or_path);
  return db != nullptr ? bundled_database_path(*db) : name_or_path;
}

}  // namespace tavirkon
