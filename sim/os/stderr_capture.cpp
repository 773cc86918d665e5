/*
 * Points descriptor 2 at a temporary file and reads that file back as transcript events. The
 * constructor duplicates the old descriptor before it redirects; drain() reads on from readOffset_
 * and keeps an unfinished line in pending_; the destructor drains the rest before it restores the
 * old descriptor. If the descriptor cannot be duplicated or no file opens, nothing is redirected
 * and original() is stderr itself.
 */
#include "os/stderr_capture.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <iostream>

#include "output/text.h"
#include "output/transcript.h"

namespace sim {
namespace {

#ifdef _WIN32
// On Windows a descriptor's duplicates share its file position, and there is
// no positioned read: the temporary file is opened twice, once for the stream
// and once for reading back. It goes away with its last handle.
std::FILE* openCapture(int& writeFd) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"vxe", 0, name)) return nullptr;
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  // DELETE_ON_CLOSE requires every other open of the file to share deletion, so both opens pass
  // the same share flags; otherwise the second would fail.
  HANDLE writer = CreateFileW(name, GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (writer == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE reader = CreateFileW(name, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (reader == INVALID_HANDLE_VALUE) {
    CloseHandle(writer);
    return nullptr;
  }
  writeFd = _open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_WRONLY | _O_TEXT);
  const int readFd = _open_osfhandle(reinterpret_cast<intptr_t>(reader), _O_RDONLY | _O_BINARY);
  return _fdopen(readFd, "rb");
}

// Reads what the stream wrote from `offset` on.
long readAt(std::FILE* capture, char* buffer, std::size_t size, long offset) {
  std::clearerr(capture);
  if (std::fseek(capture, offset, SEEK_SET) != 0) return -1;
  return static_cast<long>(std::fread(buffer, 1, size, capture));
}
#else
std::FILE* openCapture(int& writeFd) {
  std::FILE* capture = std::tmpfile();
  if (capture) writeFd = fileno(capture);
  return capture;
}

long readAt(std::FILE* capture, char* buffer, std::size_t size, long offset) {
  // pread leaves the file position alone. Descriptor 2 writes through that same position, so an
  // ordinary seek and read would move where the next message lands.
  return static_cast<long>(pread(fileno(capture), buffer, size, offset));
}
#endif

}  // namespace

StderrCapture::StderrCapture() {
  // Text still buffered belongs to the old stream; flushed after the redirection, it would land in
  // the capture.
  std::fflush(stderr);
  savedFd_ = dup(fileno(stderr));
  int writeFd = -1;
  capture_ = openCapture(writeFd);
  if (savedFd_ < 0 || !capture_) {
    original_ = stderr;
    return;
  }
  original_ = fdopen(savedFd_, "w");
#ifdef _WIN32
  setvbuf(original_, nullptr, _IONBF, 0);  // the runtime has no line buffering
  dup2(writeFd, fileno(stderr));
  close(writeFd);  // descriptor 2 holds the stream's handle now
#else
  setvbuf(original_, nullptr, _IOLBF, 0);
  dup2(writeFd, fileno(stderr));
#endif
}

StderrCapture::~StderrCapture() {
  drain(true);
  if (savedFd_ >= 0 && capture_) {
    std::fflush(stderr);
    dup2(savedFd_, fileno(stderr));
    // Closing this stream also closes savedFd_, so it has to come after the dup2 that restores it.
    std::fclose(original_);
    std::fclose(capture_);
  }
}

void StderrCapture::drain(bool all) {
  if (!capture_) return;
  std::cerr.flush();
  std::fflush(stderr);
  char buffer[4096];
  for (;;) {
    const long n = readAt(capture_, buffer, sizeof buffer, readOffset_);
    if (n <= 0) break;
    readOffset_ += n;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
  // With "a\nb" pending, "a" becomes an event and "b" stays for the next call, or is recorded at
  // once when `all` is set.
  std::size_t start = 0;
  for (std::size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = pending_.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    transcript().add("stderr", utf8From1252(line));
  }
  pending_.erase(0, start);
  if (all && !pending_.empty()) {
    transcript().add("stderr", utf8From1252(pending_));
    pending_.clear();
  }
}

}  // namespace sim
