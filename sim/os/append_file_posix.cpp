// Files for appending raw bytes on POSIX: a descriptor opened with O_APPEND,
// write(2), fsync(2) and ftruncate(2); a replacement is rename(2) followed by
// an fsync of the folder that holds the new name, as is the creation of a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "os/files.h"
#include "platform/os.h"

struct os::AppendFile {
  int descriptor;
};

namespace {

// Opens a path, again when a signal cut the call short.
int openRetrying(const std::string& path, int flags) {
  int descriptor;
  do descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

int syncRetrying(int descriptor) {
  int result;
  do result = ::fsync(descriptor);
  while (result != 0 && errno == EINTR);
  return result;
}

// Makes the entries of the folder that holds `path` durable.
bool syncFolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int descriptor = openRetrying(folder, O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return false;
  const int result = syncRetrying(descriptor);
  ::close(descriptor);
  return result == 0;
}

}  // namespace

os::AppendFile* os::openAppendFile(const char* path) {
  if (path == nullptr) return nullptr;
  const std::string resolved = sim::resolveWindowsPath(path);
  int descriptor = openRetrying(resolved, O_WRONLY | O_APPEND | O_CREAT | O_EXCL);
  if (descriptor >= 0) {
    // A new file is in its folder for good once the folder is synced.
    if (!syncFolderOf(resolved)) {
      ::close(descriptor);
      return nullptr;
    }
  } else if (errno == EEXIST) {
    // A folder is refused (EISDIR), as on Windows.
    descriptor = openRetrying(resolved, O_WRONLY | O_APPEND);
  }
  if (descriptor < 0) return nullptr;
  return new AppendFile{descriptor};
}

void os::closeAppendFile(AppendFile* file) {
  if (file == nullptr) return;
  ::close(file->descriptor);
  delete file;
}

bool os::appendToFile(AppendFile* file, const void* bytes, std::size_t size) {
  const auto* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t written = ::write(file->descriptor, next, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool os::syncFile(AppendFile* file) {
  return syncRetrying(file->descriptor) == 0;
}

bool os::truncateFile(AppendFile* file, uint64_t size) {
  int result;
  do result = ::ftruncate(file->descriptor, static_cast<off_t>(size));
  while (result != 0 && errno == EINTR);
  return result == 0;
}

bool os::replaceFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return false;
  const std::string target = sim::resolveWindowsPath(to);
  if (::rename(sim::resolveWindowsPath(from).c_str(), target.c_str()) != 0) return false;
  // The rename is durable once the folder's entries are.
  return syncFolderOf(target);
}

bool os::removeFile(const char* path) {
  if (path == nullptr) return false;
  const std::string resolved = sim::resolveWindowsPath(path);
  struct stat info;
  if (::lstat(resolved.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return ::unlink(resolved.c_str()) == 0;
}
