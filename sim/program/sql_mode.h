// The plugin's connection mode for a run with a fresh database: the lines that
// the run's settings file gets at the head of its [SQL] section.
#pragma once

#include <optional>
#include <string>

namespace sim {

// One connection per operation (the plugin's default), a kept connection, or
// the write-behind queue (on a kept connection, as the sample's settings have it).
enum class SqlMode { PerOperation, Kept, WriteBehind };

// The mode named "per-operation", "kept" or "write-behind"; nothing for any other text.
std::optional<SqlMode> parseSqlMode(const std::string& name);

// The [SQL] lines that select `mode`, each ending in "\n"; none for the default.
std::string sqlModeLines(SqlMode mode);

}  // namespace sim
