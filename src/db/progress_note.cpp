/*
 * Turns a character's progress into a flat journal record and back. progressNote lists the values
 * in the order of NoteValue and progressOfNote reads them by those indexes, so a change to the
 * order has to be made in all three places.
 */
#include "db/progress_note.h"

#include <stdexcept>

namespace {

// The note's values, in this order.
enum NoteValue : std::size_t {
  kCharfile,
  kXp,
  kTradeCreditsBoost,
  kAutoTradeWaypoint,
  kPveKillReward,
  kWaypointBot,
  kPve,
  kPvp,
  kPvpDeaths,
  kPveDeaths,
  kSkillTree,
  // Not a value but their number, 11, as the enumerators count from 0; it has to stay last.
  kNoteValues,
};

}  // namespace

WriteRecord progressNote(const std::string& charfile, const CharacterProgress& progress, uint64_t sequence) {
  const SkillLevels& skills = progress.skills;
  const KillCounters& kills = progress.kills;
  return {WriteKind::progressNote,
          {charfile, progress.xp, skills.tradecreditsboost, skills.autotradewaypoint, skills.pvekillreward,
           skills.waypointbot, kills.pve, kills.pvp, kills.pvpDeaths, kills.pveDeaths, progress.skillTree},
          aboutCharacter(charfile),
          sequence};
}

std::optional<std::pair<std::string, CharacterProgress>> progressOfNote(const WriteRecord& note) {
  // The count is checked before an index is used: a note with 10 or 12 values is refused whole.
  if (note.kind != WriteKind::progressNote || note.values.size() != kNoteValues) return std::nullopt;
  try {
    CharacterProgress progress;
    const std::string& charfile = textValue(note, kCharfile);
    progress.xp = int64Value(note, kXp);
    progress.skills.charfile = charfile;
    progress.skills.tradecreditsboost = intValue(note, kTradeCreditsBoost);
    progress.skills.autotradewaypoint = intValue(note, kAutoTradeWaypoint);
    progress.skills.pvekillreward = intValue(note, kPveKillReward);
    progress.skills.waypointbot = intValue(note, kWaypointBot);
    progress.kills.pve = intValue(note, kPve);
    progress.kills.pvp = intValue(note, kPvp);
    progress.kills.pvpDeaths = intValue(note, kPvpDeaths);
    progress.kills.pveDeaths = intValue(note, kPveDeaths);
    progress.skillTree = textValue(note, kSkillTree);
    return std::pair(charfile, std::move(progress));
  } catch (const std::invalid_argument&) {
    // A std::invalid_argument from reading a value ends here, and the half-filled progress is
    // dropped.
    return std::nullopt;
  }
}
