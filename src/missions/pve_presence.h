// The PvePayPresentOnly guard: who of the holder's group was there when his
// mission's last wave appeared; and the PvePayInSpaceOnly guard: who of them
// is in space in the mission's system at its end. A note lives from that wave
// to the mission's end: it goes at the completion, and the wave tick drops the
// notes of missions no longer at their last wave (cleared or replaced), so at
// most one note is kept per active PvE mission.
#pragma once

#include <list>
#include <string>

#include "missions/mission_state.h"
#include "platform/host.h"

// Notes the members of the holder's group as the last wave of the
// character's mission appears.
void noteLastWaveMembers(const std::string& charfile, const std::list<GROUP_MEMBER>& members);

// Whom the completion of the character's mission pays out of the holder's
// current group, in the group's order: all of them; with PvePayPresentOnly
// only those noted at the last wave who are in the mission's system now (in
// space or docked); with PvePayInSpaceOnly only those in space there now.
std::list<GROUP_MEMBER> membersToPay(const std::string& charfile, const PveMission& mission,
                                     std::list<GROUP_MEMBER> group);

// Forgets the character's note (its mission is over).
void forgetLastWaveMembers(const std::string& charfile);

// Drops the notes of characters whose active mission is not at its last wave.
void pruneLastWaveMembers();

// The notes kept.
std::size_t lastWaveNotesKept();

// Forgets every note.
void resetLastWaveMembers();
