// What the plugin takes from the operating system and the C runtime of the
// server process. The names that exist on Windows are used as they are there;
// the few extras live in namespace os.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // rand/srand: the server's C runtime (see below)
#include <ctime>

using HMODULE = void*;
// 32-bit on the server's platform.
using DWORD = unsigned long;

// Flag of LoadLibraryExA: map the library as data, run none of its code.
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 2;

#ifdef _WIN32
// On Windows these are the system's own functions of kernel32.dll and
// user32.dll, with their linkage and calling convention; BOOL results are int.
// (No Windows header is included: plugin code sees only these names.)
#define VEXA_SYSTEM_FUNCTION extern "C" __declspec(dllimport) __stdcall
using SystemBool = int;
#else
// Elsewhere the host executable supplies them.
#define VEXA_SYSTEM_FUNCTION
using SystemBool = bool;
#endif

// Loads a library by a Windows path relative to the working directory.
VEXA_SYSTEM_FUNCTION HMODULE LoadLibraryExA(const char* fileName, void* file, DWORD flags);
// Copies string `id` of the library's string table into `buffer` (at most
// bufferMax - 1 characters and a terminating zero); returns the length, 0 when
// the string does not exist.
VEXA_SYSTEM_FUNCTION int LoadStringW(HMODULE module, unsigned int id, wchar_t* buffer, int bufferMax);
VEXA_SYSTEM_FUNCTION SystemBool FreeLibrary(HMODULE module);
// The handle of an already loaded module ("server.dll", "common.dll").
VEXA_SYSTEM_FUNCTION HMODULE GetModuleHandleA(const char* moduleName);
// Creates a folder; false when it exists already or cannot be made.
VEXA_SYSTEM_FUNCTION SystemBool CreateDirectoryA(const char* path, void* security);
// Writes the current directory (no trailing separator); returns its length.
VEXA_SYSTEM_FUNCTION DWORD GetCurrentDirectoryA(DWORD bufferLength, char* buffer);
// Writes the machine's name and its length (without the terminating zero)
// into `size`, which holds the buffer's size on entry; false when it does not fit.
VEXA_SYSTEM_FUNCTION SystemBool GetComputerNameA(char* buffer, DWORD* size);

// rand() and srand() are those of the server's C runtime: an LCG with
//   state = state * 214013 + 2531011, rand() = (state >> 16) & 0x7FFF,
// so rand() lies in 0..32767. On Windows they are the runtime's own; on Linux
// the host executable supplies them with exactly these semantics (they take
// precedence over the C library's).
inline constexpr int CRT_RAND_MAX = 0x7FFF;

namespace os {

// One value from the system's non-deterministic random source.
uint32_t randomDeviceValue();
// Up to `count` values of the same source into `values`, in the order single
// calls would give them; returns how many (at least one when count > 0). A
// source that replays a fixed sequence gives one at a time, so that no value
// waits in a caller's buffer while the sequence is changed.
std::size_t randomDeviceValues(uint32_t* values, std::size_t count);

// The calendar time in seconds since 1970.
std::time_t now();

// The process's monotonic clock in nanoseconds.
int64_t monotonicNanos();

// Opens a file by a Windows path (either separator, any letter case),
// relative to the working directory; like fopen otherwise.
std::FILE* openFile(const char* path, const char* mode);

// A file open for appending raw bytes: no buffer of the C runtime, no text
// mode; one process appends at a time. Whoever opened it closes it.
struct AppendFile;
// Opens a file by a Windows path (as openFile) for appending at its end,
// creating it when missing (durably: its name outlives a crash of the system
// too); nullptr when it cannot be opened.
AppendFile* openAppendFile(const char* path);
// Closes a file of openAppendFile; nullptr is ignored.
void closeAppendFile(AppendFile* file);
// Writes the bytes at the file's end with one system call (more only when the
// system takes fewer at a time); true when all were written. Once it returns
// they outlive a crash of the process, not one of the system.
bool appendToFile(AppendFile* file, const void* bytes, std::size_t size);
// Makes everything written to the file durable: on the disk when it returns.
bool syncFile(AppendFile* file);
// Cuts the file to its first `size` bytes; the next append follows them.
bool truncateFile(AppendFile* file, uint64_t size);
// Renames the file `from` to `to` (Windows paths), replacing a file `to` at
// once: a crash leaves the one or the other, whole. The rename is durable when
// it returns. Neither file may be open.
bool replaceFile(const char* from, const char* to);
// Deletes a file by a Windows path; false when there is none or it stays.
bool removeFile(const char* path);

// Code addresses as the 32-bit game modules hold them. On the 32-bit server
// these are plain casts; elsewhere the host maps functions to 32-bit tokens.
uint32_t codeAddress(const void* function);
// The function whose 32-bit code address is `address`, or nullptr.
void* codeAtAddress(uint32_t address);
// A function of a game module at a fixed offset of its image.
void* codeAtOffset(HMODULE module, uint32_t offset);

}  // namespace os
