// The simulated server that the fuzz targets drive: a private, writable copy
// of the sample install tree, the plugin registered in-process and started as
// the host starts it, and a cast of players in every state a sender can be in.
// The plugin's database is a loopback port where nothing listens, so every
// store operation fails at once, or, with VEXA_FUZZ_DB=1 and the VEXA_DB_*
// variables of scripts/db.sh, a fresh schema on that server.
#pragma once

#include <filesystem>
#include <string>

#include "platform/host.h"

namespace fuzz {

// The cast of a fresh world (client IDs).
inline constexpr uint kDocked = 1;       // Alice, docked at her start base, with cash
inline constexpr uint kInSpace = 2;      // Bob, in space, targeting Carol, grouped with her, with cash
inline constexpr uint kTarget = 3;       // Carol, in space next to Bob
inline constexpr uint kChoosing = 4;     // Dave's account, no character selected
inline constexpr uint kUnconnected = 5;  // a valid ID without a client
inline constexpr uint kPlayers = 4;      // clients 1 to 4 are connected

// Copies the tree, registers and starts the plugin (settings, game data) and
// builds the first world. Runs once per process; later calls do nothing.
void startOnce();

// Empties the plugin's in-memory registries (missions, waypoints, pending
// messages, NPCs, timers), lets everybody leave, removes what the last input
// made in space and brings the cast back: the same world for every input.
void freshWorld();

// Removes the NPC ships and solars made since, their reputations and the
// server's records of what the plugin created.
void clearSpace();

// Ends the process with the console line of the error when a callback caught
// an error that is no expected store error: a fault of the plugin is a finding.
void failOnUnexpectedError();

// The root of the private tree (EXE and DATA below it).
const std::filesystem::path& treeRoot();

// Writes `bytes` to a file of the private tree (a path relative to the root).
void writeTreeFile(const std::string& relativePath, const std::string& bytes);
// The bytes of a file of the private tree.
std::string readTreeFile(const std::string& relativePath);

}  // namespace fuzz
