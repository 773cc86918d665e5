// The game's forced landing: the server lands the player after the current
// action, as the game lands a ship some time after it was told to.
#include <string>

#include "game/world.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "server/server.h"

namespace {

bool playing(uint clientID) {
  const sim::ClientState* c = sim::connectedClient(clientID);
  return c && !c->character.empty();
}

}  // namespace

namespace pub::Player {

int ForceLand(uint clientID, uint baseID) {
  if (!playing(clientID) || !sim::baseByID(baseID)) return 1;
  sim::transcript().add("land " + std::to_string(clientID), sim::baseName(baseID), clientID);
  sim::world().deferred.push_back([clientID, baseID] {
    if (playing(clientID)) sim::landOnBase(clientID, baseID);
  });
  return 0;
}

}  // namespace pub::Player
