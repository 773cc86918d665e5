/*
 * Loads, looks up and releases plugin libraries with the dlopen family, passing its handles on
 * unchanged.
 */
#include <dlfcn.h>

#include "os/shared_library.h"

namespace sim {

const char* const kLibrarySuffix = ".so";

void* openLibrary(const std::string& path, std::string& error) {
  // RTLD_NOW makes an unresolved symbol fail the load here instead of at a later call.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) error = dlerror();
  return library;
}

void* loadedLibrary(const std::string& path) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  // RTLD_NOLOAD still counts a load of its own.
  if (library) dlclose(library);
  return library;
}

void* librarySymbol(void* library, const char* name) {
  return dlsym(library, name);
}

void closeLibrary(void* library) {
  dlclose(library);
}

}  // namespace sim
