// The game world read from the install tree, the way the game server reads it
// and independently of any plugin: systems and bases from universe.ini, the
// objects of every system file, reputation groups from initialworld.ini, goods
// with prices and the bases' price factors. Paths are relative to the working
// directory, the server's EXE folder.
#pragma once

namespace sim {

// Fills the world's universe, objects, groups, goods and the host's base list.
// Files that cannot be opened leave their part empty.
void loadGameWorld();

}  // namespace sim
