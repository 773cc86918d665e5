// The chat commands and launcher requests that list, accept, show and clear
// a character's missions.
#pragma once

#include <string>

#include "platform/host.h"

// "/mission": lists the offers of the current base without argument, accepts
// the mission named by an argument of the form T<n> or PVE<n>.
void missionCommand(uint clientID, const std::wstring& argument);
// The offers of the base the client is docked at, trade before PvE.
void listMissions(uint clientID);
// Accepts offer n of the kind the identifier names at the docked base; also
// reached from the launcher, which sends identifiers of any form.
void acceptMission(uint clientID, const std::wstring& identifier);
// The active trade and PvE missions, one line each; nothing when none.
void showActiveMissions(uint clientID);
// Ends both active missions; the offers stay on their boards.
void clearActiveMission(uint clientID);

// The command-table handlers of "/mission", "/activemission" and "/clearmission".
bool missionUserCommand(uint clientID, const std::wstring& typed, const std::wstring& arguments,
                        const wchar_t* usage);
bool activeMissionUserCommand(uint clientID, const std::wstring& typed, const std::wstring& arguments,
                              const wchar_t* usage);
bool clearMissionUserCommand(uint clientID, const std::wstring& typed, const std::wstring& arguments,
                             const wchar_t* usage);
