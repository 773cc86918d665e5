#include "game/world.h"

#include <cstdlib>
#include <stdexcept>

#include "game/modules.h"
#include "game/resource_text.h"
#include "output/text.h"
#include "output/transcript.h"

CLIENT_INFO ClientInfo[MAX_CLIENT_ID + 1];
std::list<BASE_INFO> lstBases;

namespace sim {
namespace {
std::unique_ptr<World>& instance() {
  static std::unique_ptr<World> w = std::make_unique<World>();
  return w;
}
}  // namespace

World& world() {
  return *instance();
}

void reset() {
  instance() = std::make_unique<World>();
  for (auto& info : ClientInfo) info = CLIENT_INFO{};
  lstBases.clear();
  transcript().reset();
  resetModules();
  forgetResourceLibraries();
  srand(1);
}

const std::vector<std::string>& faultableFunctions() {
  static const std::vector<std::string> names = {"GetActiveCharacterName"};
  return names;
}

void faultPoint(const std::string& function) {
  auto it = world().faults.find(function);
  if (it == world().faults.end() || it->second.every == 0) return;
  if (++it->second.calls % it->second.every == 0) throw std::runtime_error("simulated fault in " + function);
}

ClientState* client(uint clientID) {
  if (clientID < 1 || clientID > MAX_CLIENT_ID) return nullptr;
  return &world().clients[clientID];
}

ClientState* connectedClient(uint clientID) {
  ClientState* c = client(clientID);
  return c && c->connected ? c : nullptr;
}

CharacterRecord* character(const std::wstring& name) {
  auto& all = world().characters;
  auto it = all.find(asciiLower(name));
  return it == all.end() ? nullptr : &it->second;
}

CharacterRecord* activeCharacter(uint clientID) {
  ClientState* c = connectedClient(clientID);
  return c && !c->character.empty() ? character(c->character) : nullptr;
}

AccountRecord* account(const std::string& dirName) {
  auto& all = world().accounts;
  auto it = all.find(asciiLower(dirName));
  return it == all.end() ? nullptr : &it->second;
}

ShipState* ship(uint objectID) {
  auto& all = world().ships;
  auto it = all.find(objectID);
  return it == all.end() ? nullptr : &it->second;
}

SolarState* solar(uint objectID) {
  auto& all = world().solars;
  auto it = all.find(objectID);
  return it == all.end() ? nullptr : &it->second;
}

ReputationState* reputation(int id) {
  auto& all = world().reputations;
  auto it = all.find(id);
  return it == all.end() ? nullptr : &it->second;
}

const ReputationGroup* groupByID(uint id) {
  for (const auto& g : world().groups)
    if (g.id == id) return &g;
  return nullptr;
}

const ReputationGroup* groupByNickname(const std::string& nickname) {
  const std::string wanted = asciiLower(nickname);
  for (const auto& g : world().groups)
    if (asciiLower(g.nickname) == wanted) return &g;
  return nullptr;
}

const BaseRecord* baseByID(uint baseID) {
  for (const auto& b : world().bases)
    if (b.info->iBaseID == baseID) return &b;
  return nullptr;
}

const BaseRecord* baseByNickname(const std::string& nickname) {
  const std::string wanted = asciiLower(nickname);
  for (const auto& b : world().bases)
    if (asciiLower(b.info->nickname) == wanted) return &b;
  return nullptr;
}

const SystemRecord* systemByID(uint systemID) {
  for (const auto& s : world().systems)
    if (s.info->id == systemID) return &s;
  return nullptr;
}

const SystemRecord* systemByNickname(const std::string& nickname) {
  const std::string wanted = asciiLower(nickname);
  for (const auto& s : world().systems)
    if (asciiLower(s.info->nickname) == wanted) return &s;
  return nullptr;
}

std::string systemName(uint systemID) {
  const SystemRecord* s = systemByID(systemID);
  return s ? s->info->nickname : std::to_string(systemID);
}

std::string baseName(uint baseID) {
  const BaseRecord* b = baseByID(baseID);
  return b ? b->info->nickname : std::to_string(baseID);
}

uint newObjectID() {
  return world().nextObjectID++;
}
int newReputation() {
  return world().nextReputation++;
}

}  // namespace sim
