// Libraries loaded with their code into the process (plugins): dlopen on
// Linux, LoadLibrary on Windows. Handles are opaque.
#pragma once

#include <string>

namespace sim {

// The file name ending of such libraries on this platform (".so", ".dll").
extern const char* const kLibrarySuffix;

// Loads a library and runs its load-time start-up; nullptr, and the reason in
// `error`, when it cannot be loaded.
void* openLibrary(const std::string& path, std::string& error);
// The library of that path when it is loaded already, or nullptr; loads nothing.
void* loadedLibrary(const std::string& path);
// An exported function or variable of a loaded library, or nullptr.
void* librarySymbol(void* library, const char* name);
// Gives back one load of the library.
void closeLibrary(void* library);

}  // namespace sim
