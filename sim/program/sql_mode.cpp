/*
 * Translates a mode's name to its SqlMode, and a mode to the settings lines that select it.
 */
#include "program/sql_mode.h"

namespace sim {

std::optional<SqlMode> parseSqlMode(const std::string& name) {
  if (name == "per-operation") return SqlMode::PerOperation;
  if (name == "kept") return SqlMode::Kept;
  if (name == "write-behind") return SqlMode::WriteBehind;
  return std::nullopt;
}

std::string sqlModeLines(SqlMode mode) {
  switch (mode) {
    case SqlMode::PerOperation:
      return {};
    case SqlMode::Kept:
      return "SQLKeepConnection = true\n";
    case SqlMode::WriteBehind:
      return "SQLKeepConnection = true\nSQLWriteBehind = true\n";
  }
  // Reached only by a value outside the enumerators, which then adds no lines.
  return {};
}

}  // namespace sim
