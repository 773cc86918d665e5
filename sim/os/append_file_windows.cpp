// Files for appending raw bytes on Windows: CreateFileW, WriteFile,
// FlushFileBuffers and SetEndOfFile; a replacement is MoveFileExW, written
// through to the disk. The file pointer stays at the file's end: it is put
// there when the file is opened, every write moves it along, and a cut puts
// it at the new end.
//
// platform/os.h is not included: its declarations of kernel32's functions are
// the plugin's own, which <windows.h> declares with other types. The
// functions here have the signatures of os.h (the unit tests call each one).
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

struct AppendFile {
  HANDLE handle;
};

}  // namespace os

namespace {

// The path in UTF-16, from the narrow text the other calls take (the
// system's code page, as CreateDirectoryA reads it).
std::wstring widePath(const char* path) {
  const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

bool movePointer(HANDLE handle, int64_t offset, DWORD from) {
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  return SetFilePointerEx(handle, distance, nullptr, from) != 0;
}

}  // namespace

namespace os {

AppendFile* openAppendFile(const char* path) {
  if (path == nullptr) return nullptr;
  const std::wstring wide = widePath(path);
  if (wide.empty()) return nullptr;
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!movePointer(handle, 0, FILE_END)) {
    CloseHandle(handle);
    return nullptr;
  }
  return new AppendFile{handle};
}

void closeAppendFile(AppendFile* file) {
  if (file == nullptr) return;
  CloseHandle(file->handle);
  delete file;
}

bool appendToFile(AppendFile* file, const void* bytes, std::size_t size) {
  const auto* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(file->handle, next, chunk, &written, nullptr) || written == 0) return false;
    next += written;
    size -= written;
  }
  return true;
}

bool syncFile(AppendFile* file) {
  return FlushFileBuffers(file->handle) != 0;
}

bool truncateFile(AppendFile* file, uint64_t size) {
  return movePointer(file->handle, static_cast<int64_t>(size), FILE_BEGIN) && SetEndOfFile(file->handle) != 0;
}

bool replaceFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return false;
  const std::wstring source = widePath(from);
  const std::wstring target = widePath(to);
  if (source.empty() || target.empty()) return false;
  return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool removeFile(const char* path) {
  if (path == nullptr) return false;
  const std::wstring wide = widePath(path);
  return !wide.empty() && DeleteFileW(wide.c_str()) != 0;
}

}  // namespace os
