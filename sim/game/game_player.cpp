// The game's player calls, the player database and display texts.
#include <string>

#include "game/resource_text.h"
#include "game/world.h"
#include "output/text.h"
#include "output/transcript.h"
#include "platform/game.h"

PlayerDB Players;

namespace {

// Playing means connected with a non-empty character name. A client that is connected but has no
// character gets nullptr, so the calls built on this helper refuse it with 1.
const sim::ClientState* playing(uint clientID) {
  const sim::ClientState* c = sim::connectedClient(clientID);
  return c && !c->character.empty() ? c : nullptr;
}

}  // namespace

FmtStr::FmtStr(uint resourceID, const void*) : resourceID_(resourceID) {}
// Starts the text over. Clearing the parts lets one FmtStr be reused; without it, parts appended
// for the previous text would follow the new resource.
void FmtStr::begin_mad_lib(uint resourceID) {
  resourceID_ = resourceID;
  parts_.clear();
}
void FmtStr::append_string(uint resourceID) {
  parts_.push_back(resourceID);
}
// Has nothing to finish, because append_string has already stored each part in order.
void FmtStr::end_mad_lib() {}

namespace pub::Player {

// The output is written on failure too, so a caller that ignores the result reads 0 and not a
// stale ID. GetSystem, GetShip and GetRep below follow the same pattern.
int GetBase(uint clientID, uint& baseID) {
  const sim::ClientState* c = playing(clientID);
  baseID = c ? c->baseID : 0;
  return c ? 0 : 1;
}

int GetSystem(uint clientID, uint& systemID) {
  const sim::ClientState* c = playing(clientID);
  systemID = c ? c->systemID : 0;
  return c ? 0 : 1;
}

int GetShip(uint clientID, uint& shipID) {
  const sim::ClientState* c = playing(clientID);
  shipID = c ? c->shipID : 0;
  return c ? 0 : 1;
}

int GetRep(uint clientID, int& reputation) {
  const sim::ClientState* c = playing(clientID);
  reputation = c ? c->reputation : 0;
  return c ? 0 : 1;
}

// The dialog becomes a transcript entry for this client. A client that is not playing gets 1 and
// leaves no entry.
int PopUpDialog(uint clientID, const FmtStr& caption, const FmtStr& message, uint buttons) {
  if (!playing(clientID)) return 1;
  sim::transcript().add("dialog " + std::to_string(clientID),
                        "caption " + sim::describe(caption) + " message " + sim::describe(message) +
                            " buttons " + std::to_string(buttons),
                        clientID);
  return 0;
}

int DisplayMissionMessage(uint clientID, const FmtStr& message, MissionMessageType type, bool flag) {
  if (!playing(clientID)) return 1;
  sim::transcript().add("mission " + std::to_string(clientID),
                        sim::describe(message) + " type " + std::to_string(static_cast<int>(type)) +
                            " flag " + (flag ? "1" : "0"),
                        clientID);
  return 0;
}

}  // namespace pub::Player

// Asks only for a connection and an account, not for a character, so it also works before a
// character is chosen. The record keeps ownership of the returned account.
CAccount* PlayerDB::FindAccountFromClientID(uint clientID) {
  const sim::ClientState* c = sim::connectedClient(clientID);
  if (!c || c->account.empty()) return nullptr;
  sim::AccountRecord* record = sim::account(c->account);
  return record ? record->record.get() : nullptr;
}

// The pointer leads into the client's own string, so it holds only while that name is unchanged.
// The fault point comes before the lookup and is reached even for clients that are not playing.
const wchar_t* PlayerDB::GetActiveCharacterName(uint clientID) {
  sim::faultPoint("GetActiveCharacterName");
  const sim::ClientState* c = playing(clientID);
  return c ? c->character.c_str() : nullptr;
}

// Logged-in clients in the order of their IDs.
PlayerData* PlayerDB::traverse_active(PlayerData* previous) {
  // The walk keeps no cursor of its own and resumes after the ID in the previous record: nullptr
  // starts at client 1, a record with iOnlineID 3 continues at 4.
  uint from = previous ? previous->iOnlineID + 1 : 1;
  for (uint id = from; id <= MAX_CLIENT_ID; ++id) {
    sim::ClientState& c = sim::world().clients[id];
    if (!c.connected || c.account.empty()) continue;
    // The record is rebuilt from the current state on each visit and kept in the client, so the
    // pointer stays usable after the return. A later visit to the same client overwrites it.
    c.playerData = {id, c.systemID, c.shipID, c.baseID};
    return &c.playerData;
  }
  return nullptr;
}
