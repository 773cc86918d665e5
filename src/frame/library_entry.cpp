// The load-time entry of the loadable plugin: runs the start-up when the host
// loads the library, before it calls anything. On Windows this is the
// library-attach notification itself (the runtime has constructed every
// container of the plugin before it calls DllMain); elsewhere a load-time
// constructor, linked last, stands in for it.
#include "frame/startup.h"

#ifdef _WIN32
extern "C" __stdcall int DllMain(void* /*instance*/, unsigned long reason, void* /*reserved*/) {
  return startUp(static_cast<int>(reason)) ? 1 : 0;
}
#else
namespace {
__attribute__((constructor)) void onLibraryLoad() { startUp(kProcessAttach); }
}  // namespace
#endif
