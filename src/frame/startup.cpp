#include "frame/startup.h"

#include <cstdlib>

#include "platform/host.h"

namespace {
bool started = false;  // the load-time work runs once per process
}

bool startUp(int reason) {
  srand(static_cast<unsigned>(os::now()));
  if (reason != kProcessAttach || started) return true;
  ConPrint(L"Starting >VEXA< Server\n");
  started = true;
  return true;
}
