/*
 * Does the same library calls with the Win32 loader, carrying module handles as plain pointers and
 * putting a failed load into words from the system's own message table.
 */
#include <windows.h>

#include <algorithm>

#include "os/shared_library.h"

namespace sim {
namespace {

// The system's paths take backslashes only.
std::string systemPath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string lastErrorText() {
  const DWORD code = GetLastError();
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through this
  // argument, hence the cast; LocalFree gives it back after the copy.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length ? std::string(text, length) : "error " + std::to_string(code);
  LocalFree(text);
  // System messages end in a line break, which would split the one-line error.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message;
}

}  // namespace

const char* const kLibrarySuffix = ".dll";

void* openLibrary(const std::string& path, std::string& error) {
  HMODULE library = LoadLibraryA(systemPath(path).c_str());
  if (!library) error = path + ": " + lastErrorText();
  return reinterpret_cast<void*>(library);
}

void* loadedLibrary(const std::string& path) {
  // GetModuleHandle adds no load, so nothing has to be given back here.
  return reinterpret_cast<void*>(GetModuleHandleA(systemPath(path).c_str()));
}

void* librarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) {
  FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace sim
