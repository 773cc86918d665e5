#include "channel/client_requests.h"

#include <string>
#include <string_view>

#include "channel/area_tax.h"
#include "channel/bounty_hunt.h"
#include "channel/character_requests.h"
#include "channel/client_channel.h"
#include "channel/layout.h"
#include "common/callback_boundary.h"
#include "missions/mission_commands.h"
#include "missions/mission_list.h"
#include "navigation/waypoints.h"
#include "platform/game.h"

namespace {

// The request bytes of the launcher: byte 0 of a request on launcherChannel.
enum RequestKind : char {
  kRequestAreaTax = '4',
  kRequestBounty = '6',
  kRequestMissions = 'M',
  kRequestVersion = 'V',
  kRequestCharacter = 'c',
  kRequestWaypoints = 'w',
  kRequestGroupWaypoints = 'x',
  kRequestClearWaypoints = 'z',
};

// A launcher of another protocol version is disconnected at the host's next check.
void checkVersion(uint clientID, std::string_view version) {
  if (version == launcherVersion) return;
  const mstime now = timeInMS();
  mstime& kickTime = ClientInfo[clientID].tmKickTime;
  if (kickTime == 0 || kickTime > now) kickTime = now;
}

// "GET" lists, "START:<id>" accepts, "CLEAR" clears; anything else does nothing.
void serveMissionRequest(uint clientID, std::string_view text) {
  if (text.starts_with("GET")) {
    sendMissionList(clientID);
  } else if (text.starts_with("START:")) {
    const std::string_view identifier = text.substr(6);
    std::wstring wide;
    for (char byte : identifier) wide += static_cast<wchar_t>(static_cast<unsigned char>(byte));
    acceptMission(clientID, wide);
  } else if (text.starts_with("CLEAR")) {
    clearActiveMission(clientID);
  }
}

// Runs one request of a listed kind after its acknowledgement.
void serveRequest(uint clientID, char kind, std::string_view text) {
  switch (kind) {
    case kRequestVersion:
      checkVersion(clientID, text);
      break;
    case kRequestWaypoints:
      handleWaypointRequest(clientID, text);
      break;
    case kRequestClearWaypoints:
      clearClientWaypoints(clientID);
      sendGroupWaypoints(clientID);
      break;
    case kRequestGroupWaypoints:
      sendGroupWaypoints(clientID);
      break;
    case kRequestCharacter:
      handleCharacterRequest(clientID, text);
      break;
    case kRequestBounty:
      handleBountyRequest(clientID, text);
      break;
    case kRequestMissions:
      serveMissionRequest(clientID, text);
      break;
    case kRequestAreaTax:
      handleAreaTaxRequest(clientID, text);
      break;
    default:
      break;
  }
}

// The PayloadID a request kind is acknowledged with; 0 for unlisted kinds.
uint8_t payloadOfRequest(char kind) {
  switch (kind) {
    case kRequestAreaTax: return kPayloadAreaTax;
    case kRequestBounty: return kPayloadBounty;
    case kRequestMissions: return kPayloadMissions;
    case kRequestVersion: return kPayloadVersion;
    case kRequestCharacter: return kPayloadCharacter;
    case kRequestWaypoints: return kPayloadWaypoints;
    case kRequestGroupWaypoints: return kPayloadGroupWaypoints;
    case kRequestClearWaypoints: return kPayloadClearWaypoints;
    default: return 0;
  }
}

}  // namespace

bool handleLauncherMessage(uint senderID, uint recipientID, std::size_t size, const void* data) {
  if (senderID < 1 || senderID > MAX_CLIENT_ID || !HkIsValidClientID(senderID)) return false;
  const std::string_view bytes(static_cast<const char*>(data), data ? size : 0);
  if (recipientID == launcherAckChannel) {
    if (const auto acknowledged = acknowledgedPayloadID(bytes)) acknowledgeMessage(senderID, *acknowledged);
    return true;
  }
  if (recipientID != launcherChannel) return false;
  if (bytes.empty()) return true;
  const char kind = bytes[0];
  const uint8_t payloadID = payloadOfRequest(kind);
  if (payloadID == 0) return true;
  const std::string_view text = bytes.substr(1);
  sendAck(senderID, payloadID, kind == kRequestVersion ? text : std::string_view());
  // A request whose work fails (a store read raising an error) ends without
  // effect; the message stays taken out of the chat. Only an unexpected error
  // is reported.
  try {
    serveRequest(senderID, kind, text);
  } catch (...) {
    noteCaughtError("OnSubmitChat");
  }
  return true;
}

uint targetedPlayer(uint clientID) {
  IObjInspectImpl* inspect = HkGetInspect(clientID);
  if (!inspect) return 0;
  CObject* object = inspect->cobject();
  if (object && object->cobject_class() == CObject::CSHIP_OBJECT) static_cast<CShip*>(object)->VerifyTarget();
  IObjInspectImpl* target = nullptr;
  if (inspect->get_target(target) != 0 || !target) return 0;
  if (!target->is_player()) return 0;
  return HkGetClientIDByShip(target->get_id());
}
