// The simulated game server's own handling of what clients do, raising the
// host's callbacks at the points where the real host raises them. Each
// operation throws ActionError when the action cannot happen (unknown client,
// not docked, ...), before any callback is raised.
#pragma once

#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/game.h"

namespace sim {

struct ActionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// After the plugins are loaded: the settings callback (191), then the server
// starts (140).
void startServer();
// The server stops and starts again: every client is disconnected (147),
// the ships and created solars of space are gone, the plugin libraries are
// unloaded and loaded again (their load-time start-up runs again), then the
// server starts as after the first load. Files and the database stay.
void restartServer();
// The server ends as the host ends it: every plugin library is unloaded
// (dlclose, FreeLibrary), so that its unload-time stop runs while the host is
// still there, and what it printed is shown. The plugins hook no callback of
// the host's shutdown; the connected clients are not disconnected one by one.
void endServer();
// The host has the plugins load their settings again (191).
void reloadSettings();

// A client connects (21, 147) and logs in with an account, made when new (45).
void login(uint clientID, const std::string& accountName);
// A new character of the client's account (type: the reputation group, such as
// PLAYER_PVE); its file is written as the game writes it, then 61.
void createCharacter(uint clientID, const std::wstring& name, const std::string& type);
// The client deletes a character at the character selection (64); the
// server deletes it (its file, its place on the account) when it is one of
// the client's account, unless a plugin stopped it, and then 65 follows
// whatever the server did. A name of no character names the file the name
// would get.
void deleteCharacter(uint clientID, const std::wstring& name);
// The client selects a character (15, 16) and enters its base (18).
void selectCharacter(uint clientID, const std::wstring& name);
// The client leaves the server (147).
void disconnect(uint clientID, const std::string& reason);

// Docks at a base or other object by nickname (through the dock patch, if any).
void dock(uint clientID, const std::string& target);
// Leaves the base (81) and launches into space next to its dock object.
void launch(uint clientID);
void jump(uint clientID, const std::string& systemNickname);
void fly(uint clientID, const Vector& position);
// Puts a player down on a base and raises 18.
void landOnBase(uint clientID, uint baseID);
void setTarget(uint clientID, uint objectID);
// The listed clients form one group; a single client leaves his group.
void formGroup(const std::vector<uint>& members);
// Places an NPC ship in space; returns its object ID.
uint placeNpc(uint systemID, const Vector& position, const std::string& faction);
// A ship vanishes without being destroyed.
void removeShip(uint shipID);
// A solar made by CreateSolar vanishes (the system files' objects stay).
void removeSolar(uint solarID);
// Destroys a ship (156); a player's ship is replaced by a landing at his base.
void destroyShip(uint shipID, uint inflictorID, DamageCause cause);

// A chat message a client submits (1; a "/" line then 187).
void submitChat(uint clientID, const std::string& bytes, uint recipient);
// A typed chat line (the game carries it as UTF-16).
void say(uint clientID, const std::wstring& text, uint recipient);
// A launcher request on 0x20000: the payload byte then the text.
void launcherRequest(uint clientID, unsigned char payload, const std::string& text);
// The launcher's acknowledgement on 0x20001.
void launcherAck(uint clientID, unsigned char payload);

void buy(uint clientID, const std::string& good, int count);
void sell(uint clientID, const std::string& good, int count);
void setCash(uint clientID, int amount);

// Advances the simulated time, running a server tick (0) every 100 ms.
void advanceTime(mstime milliseconds);
// Runs the work that the plugin's calls left for after the current action.
void runDeferred();

// The client that must exist and be connected / have a selected character.
struct ClientState& requireClient(uint clientID);
struct ClientState& requirePlayer(uint clientID);

}  // namespace sim
