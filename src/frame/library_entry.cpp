// The load-time entry of the loadable plugin: runs the start-up when the host
// loads the library, before it calls anything, as the library-attach
// notification does on the server.
#include "frame/startup.h"

namespace {
__attribute__((constructor)) void onLibraryLoad() { startUp(kProcessAttach); }
}  // namespace
