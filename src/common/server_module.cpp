/*
 * Looks server.dll up while hModServer is null, so a failed lookup is retried.
 */
#include "common/server_module.h"

#include "platform/os.h"

HMODULE serverModuleHandle() {
  if (!hModServer) hModServer = GetModuleHandleA("server.dll");
  return hModServer;
}
