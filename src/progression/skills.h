// Experience points and the four skills of a character: the "/char" and
// "/skill" commands, the upgrade rules, and the automatic trade route.
#pragma once

#include <string>

#include "platform/host.h"

// The highest level of a skill with levels: its cost table ends there.
inline constexpr int kMaxSkillLevel = 10;

// "/char": type, XP and learned skills of the client's character.
void charCommand(uint clientID);

// "/skill": upgrades PVE1..PVE4 when the argument names one exactly, otherwise
// lists the skills with their costs. Also reached from the launcher.
void skillCommand(uint clientID, const std::wstring& argument);

// On acceptance of a trade mission: when the character has Trade AutoWaypoint,
// sends the route from the docked base to the target base.
void sendTradeWaypoint(uint clientID, uint targetBaseID);

// The command-table handlers of "/char" and "/skill".
bool charUserCommand(uint clientID, const std::wstring& typed, const std::wstring& arguments,
                     const wchar_t* usage);
bool skillUserCommand(uint clientID, const std::wstring& typed, const std::wstring& arguments,
                      const wchar_t* usage);

struct WriteRecord;

// Answers a queued skill purchase that the database refused: the player
// reads that nothing was spent, and the ledger gives the XP back.
void answerRefusedSkillPurchase(const WriteRecord& record);
