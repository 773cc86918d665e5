#include "missions/mission_admin.h"

#include "common/player.h"
#include "missions/stored_missions.h"

void missionAdminCommand(AdminReply& reply, AdminArguments arguments) {
  if (arguments.size() != 2 || ToLower(arguments[1]) != L"clear") {
    reply.error(L"usage: vexa mission NAME clear");
    return;
  }
  if (!reply.requireChangeRight()) return;
  const std::optional<std::string> charfile = findCharacterFile(reply, arguments[0]);
  if (!charfile) return;
  if (!clearStoredMissions(*charfile)) {
    reply.line(L"no active mission");
    reply.ok();
    return;
  }
  if (const uint clientID = clientOfCharacterFile(*charfile))
    PrintUserCmdText(clientID, L"An administrator has cleared your active missions.");
  reply.line(L"active missions cleared");
  reply.ok();
}
