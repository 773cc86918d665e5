// The load-time entry of the loadable plugin: runs the start-up when the host
// loads the library, before it calls anything. On Windows this is the
// library-attach notification itself (the runtime has constructed every
// container of the plugin before it calls DllMain); elsewhere a load-time
// constructor, linked last, stands in for it, and a destructor for the
// detach.
#include "frame/startup.h"

#ifdef _WIN32
extern "C" __stdcall int DllMain(void* /*instance*/, unsigned long reason, void* reserved) {
  // Detached by FreeLibrary (no `reserved`), not by the process's end.
  if (reason == 0 && reserved == nullptr) shutDown();
  return startUp(static_cast<int>(reason)) ? 1 : 0;
}
#else
namespace {
__attribute__((constructor)) void onLibraryLoad() {
  startUp(kProcessAttach);
}
__attribute__((destructor)) void onLibraryUnload() {
  shutDown();
}
}  // namespace
#endif
