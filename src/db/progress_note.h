// A note of one character's progress as memory knew it, kept in the write
// journal: with the writes after it, a start while the database is away
// knows what the character was told.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "db/progress_store.h"
#include "db/write_record.h"

// The note of `progress` of the character `charfile`, holding every write
// queued up to `sequence` (the last sequence number given).
WriteRecord progressNote(const std::string& charfile, const CharacterProgress& progress, uint64_t sequence);

// The character and the progress a note holds; nothing for a record that is
// no whole note.
std::optional<std::pair<std::string, CharacterProgress>> progressOfNote(const WriteRecord& note);
