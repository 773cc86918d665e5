/*
 * Finds the table row whose command a typed chat line begins with and runs its handler.
 * dispatchCommand works on whatever table it is given; dispatchUserCommand gives it the plugin's
 * own. The outcome goes back twice, as the returned bool and through the shared pluginReturnCode.
 */
#include "frame/commands.h"

#include "accounts/account_link.h"
#include "frame/plugin.h"
#include "missions/encounter_command.h"
#include "missions/mission_commands.h"
#include "navigation/waypoints.h"
#include "npc/solars.h"
#include "progression/skills.h"

namespace {

// "/template": answers "OK" while the plugin is enabled.
bool templateCommand(uint clientID, const std::wstring&, const std::wstring&, const wchar_t*) {
  PrintUserCmdText(clientID, L"OK");
  return true;
}

}  // namespace

// The size is repeated in the header. A row too many fails to compile; a row too few leaves an
// entry with a null command, which the dispatch would turn into a string.
const UserCommand userCommands[11] = {
    {L"/template", templateCommand, L"Usage: /template", true},
    {L"/template*", templateCommand, L"Usage: /template", true},
    {L"/base", baseCommand, L"Usage: /base", true},
    {L"/register", registerAccount, L"Usage: /register", true},
    {L"/wps", waypointsCommand, L"Usage: /wps", false},
    {L"/mission", missionUserCommand, L"Usage: /mission", true},
    {L"/activemission", activeMissionUserCommand, L"Usage: /activemission", true},
    {L"/clearmission", clearMissionUserCommand, L"Usage: /clearmission", true},
    {L"/char", charUserCommand, L"Usage: /char", false},
    {L"/skill", skillUserCommand, L"Usage: /skill", false},
    {L"/enc", encounterUserCommand, L"Usage: /enc", false},
};

void showDisabled(uint clientID) {
  PrintUserCmdText(clientID, L"VEXA-SERVER is disabled.");
}

bool dispatchCommand(std::span<const UserCommand> table, uint clientID, const std::wstring& typed) {
  pluginReturnCode = DEFAULT_RETURNCODE;
  const std::wstring lower = ToLower(typed);
  for (const UserCommand& row : table) {
    const std::wstring command = row.command;
    if (lower.compare(0, command.size(), command) != 0) continue;
    std::wstring arguments;
    if (typed.size() > command.size()) {
      // Only a blank may follow the command: "/basement" begins with "/base" but goes on with "m",
      // so the row is passed over. For the same reason "/template*" needs its own row.
      if (typed[command.size()] != L' ') continue;
      arguments = typed.substr(command.size() + 1);
    }
    bool handled;
    if (row.needsEnabled && !pluginEnabled) {
      showDisabled(clientID);
      handled = true;
    } else {
      handled = row.handler(clientID, typed, arguments, row.usage);
    }
    // After a handler returns false the search goes on, so a later matching row may still take the
    // line.
    if (handled) {
      pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;
      return true;
    }
  }
  return false;
}

bool dispatchUserCommand(uint clientID, const std::wstring& typed) {
  return dispatchCommand(userCommands, clientID, typed);
}
