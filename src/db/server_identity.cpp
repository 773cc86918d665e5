/*
 * Takes the name from the setting, or else joins machine and folder, cutting either to 255 bytes.
 */
#include "db/server_identity.h"

#include "db/settings.h"
#include "platform/os.h"

std::string serverIdentity() {
  constexpr std::size_t kLongest = 255;  // the column's width
  if (!SQLServerIdentity.empty()) return SQLServerIdentity.substr(0, kLongest);
  char machine[256] = {};
  DWORD size = sizeof machine;
  if (!GetComputerNameA(machine, &size)) machine[0] = '\0';
  char folder[1024] = {};
  // For a path too long for the buffer the call returns the size needed, so the folder stays
  // empty.
  if (GetCurrentDirectoryA(sizeof folder, folder) >= sizeof folder) folder[0] = '\0';
  return (std::string(machine) + ":" + folder).substr(0, kLongest);
}
