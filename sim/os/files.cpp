// File access of the Windows platform: path resolution, opening files with the
// C runtime's text-mode line ends, folders and the working directory.
#include "os/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/os.h"

namespace sim {
namespace {

char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` that matches `name` in some letter case; the smallest
// in byte order when several do, so that the choice never depends on the
// order of the directory listing. Empty when there is none.
std::string findIgnoringCase(const std::string& folder, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "/" : folder.c_str()), ::closedir);
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view candidate = entry->d_name;
    if (!equalsIgnoringCase(candidate, name)) continue;
    if (best.empty() || candidate < best) best = candidate;
  }
  return best;
}

std::string currentDirectory() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

void appendComponent(std::string& path, const std::string& name) {
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
}

}  // namespace

std::string resolveWindowsPath(const std::string& windowsPath) {
  std::string path = windowsPath;
  std::replace(path.begin(), path.end(), '\\', '/');

  std::string resolved = path.starts_with('/') ? "/" : currentDirectory();
  // Once a component is missing, everything below it is missing too.
  bool missing = false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // Windows resolves ".." on the text of the path.
      std::size_t slash = resolved.find_last_of('/');
      resolved = slash == 0 || slash == std::string::npos ? "/" : resolved.substr(0, slash);
      continue;
    }
    if (!missing) {
      std::string exact = resolved;
      appendComponent(exact, name);
      if (exists(exact)) {
        resolved = exact;
        continue;
      }
      std::string found = findIgnoringCase(resolved, name);
      if (!found.empty()) {
        appendComponent(resolved, found);
        continue;
      }
      missing = true;
    }
    appendComponent(resolved, name);
  }
  return resolved;
}

namespace {

// A file in the C runtime's text mode: "\r\n" reads as "\n", and "\n" is
// written as "\r\n", as on the server's platform.
struct TextFile {
  std::FILE* file;
  bool pendingCR = false;  // a '\r' read at the end of the last chunk
};

ssize_t readText(void* cookie, char* buffer, size_t size) {
  auto* text = static_cast<TextFile*>(cookie);
  size_t produced = 0;
  while (produced < size) {
    int c = std::fgetc(text->file);
    if (c == EOF) {
      if (text->pendingCR) {
        buffer[produced++] = '\r';
        text->pendingCR = false;
      }
      break;
    }
    if (text->pendingCR) {
      text->pendingCR = false;
      if (c != '\n') buffer[produced++] = '\r';
      if (produced == size) {
        std::ungetc(c, text->file);
        break;
      }
    }
    if (c == '\r') {
      text->pendingCR = true;
      continue;
    }
    buffer[produced++] = static_cast<char>(c);
  }
  if (produced == 0 && std::ferror(text->file)) return -1;
  return static_cast<ssize_t>(produced);
}

ssize_t writeText(void* cookie, const char* buffer, size_t size) {
  auto* text = static_cast<TextFile*>(cookie);
  for (size_t i = 0; i < size; ++i) {
    if (buffer[i] == '\n' && std::fputc('\r', text->file) == EOF)
      return i == 0 ? -1 : static_cast<ssize_t>(i);
    if (std::fputc(buffer[i], text->file) == EOF) return i == 0 ? -1 : static_cast<ssize_t>(i);
  }
  return static_cast<ssize_t>(size);
}

int seekText(void* cookie, off64_t* offset, int whence) {
  auto* text = static_cast<TextFile*>(cookie);
  text->pendingCR = false;
  if (fseeko64(text->file, *offset, whence) != 0) return -1;
  *offset = ftello64(text->file);
  return 0;
}

int closeText(void* cookie) {
  auto* text = static_cast<TextFile*>(cookie);
  int result = std::fclose(text->file);
  delete text;
  return result;
}

}  // namespace
}  // namespace sim

std::FILE* os::openFile(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  // The C runtime's modes: r, w or a, then '+', 'b' (binary) or 't' (text,
  // the default) and flags that change nothing here.
  std::string_view flags = mode;
  if (flags.empty() || std::strchr("rwa", flags[0]) == nullptr) return nullptr;
  bool update = flags.find('+') != std::string_view::npos;
  bool binary = flags.find('b') != std::string_view::npos;
  std::string baseMode(1, flags[0]);
  if (update) baseMode += '+';
  baseMode += 'b';

  std::string resolved = sim::resolveWindowsPath(path);
  // Linux opens folders for reading; Windows does not.
  struct stat info;
  if (::stat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return nullptr;
  std::FILE* file = std::fopen(resolved.c_str(), baseMode.c_str());
  if (file == nullptr || binary) return file;

  auto* text = new sim::TextFile{file};
  cookie_io_functions_t functions{sim::readText, sim::writeText, sim::seekText, sim::closeText};
  std::string cookieMode(1, flags[0]);
  if (update) cookieMode += '+';
  std::FILE* stream = fopencookie(text, cookieMode.c_str(), functions);
  if (stream == nullptr) {
    std::fclose(file);
    delete text;
  }
  return stream;
}

bool CreateDirectoryA(const char* path, void* /*security*/) {
  if (path == nullptr) return false;
  return ::mkdir(sim::resolveWindowsPath(path).c_str(), 0777) == 0;
}

bool GetComputerNameA(char* buffer, DWORD* size) {
  char name[256] = {};
  if (buffer == nullptr || size == nullptr || ::gethostname(name, sizeof name - 1) != 0) return false;
  const std::size_t length = std::strlen(name);
  if (*size < length + 1) {
    *size = static_cast<DWORD>(length + 1);
    return false;
  }
  std::memcpy(buffer, name, length + 1);
  *size = static_cast<DWORD>(length);
  return true;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, char* buffer) {
  std::string directory = sim::currentDirectory();
  // Like Windows: when the buffer is too small, the size it needs (with the
  // terminating zero) is returned and nothing is written.
  if (buffer == nullptr || bufferLength < directory.size() + 1)
    return static_cast<DWORD>(directory.size() + 1);
  std::memcpy(buffer, directory.c_str(), directory.size() + 1);
  return static_cast<DWORD>(directory.size());
}
