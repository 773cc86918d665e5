#include "util/log_file.h"

#include <algorithm>
#include <utility>

namespace {

// The size of the file at `path`, 0 when there is none.
uint64_t sizeOf(const std::string& path) {
  std::FILE* file = os::openFile(path.c_str(), "rb");
  if (!file) return 0;
  long size = 0;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  std::fclose(file);
  return size > 0 ? static_cast<uint64_t>(size) : 0;
}

}  // namespace

LogFile::LogFile(std::string path, uint64_t maxBytes, unsigned files)
    : path_(std::move(path)), maxBytes_(maxBytes), files_(std::max(files, 1u)) {}

LogFile::LogFile(std::string path, std::string folder)
    : path_(std::move(path)), folder_(std::move(folder)), rotated_(false), keptOpen_(false) {}

LogFile::~LogFile() {
  close();
}

void LogFile::setLimits(uint64_t maxBytes, unsigned files) {
  maxBytes_ = maxBytes;
  files_ = std::max(files, 1u);
}

void LogFile::close() {
  os::closeAppendFile(file_);
  file_ = nullptr;
}

bool LogFile::open() {
  if (file_) return true;
  if (!folder_.empty()) CreateDirectoryA(folder_.c_str(), nullptr);
  size_ = rotated_ ? sizeOf(path_) : 0;
  file_ = os::openAppendFile(path_.c_str());
  return file_ != nullptr;
}

void LogFile::rotate() {
  close();
  if (files_ == 1) {
    os::removeFile(path_.c_str());
    return;
  }
  const auto numbered = [this](unsigned n) { return path_ + "." + std::to_string(n); };
  os::removeFile(numbered(files_ - 1).c_str());
  for (unsigned n = files_ - 1; n > 1; --n) os::replaceFile(numbered(n - 1).c_str(), numbered(n).c_str());
  os::replaceFile(path_.c_str(), numbered(1).c_str());
}

bool LogFile::write(std::string_view lines) {
  fault_ = LogFileFault::notOpened;
  if (!open()) return false;
  if (rotated_ && size_ > 0 && size_ + lines.size() > maxBytes_) {
    rotate();
    if (!open()) return false;
  }
  const bool written = os::appendToFile(file_, lines.data(), lines.size());
  if (!written || !keptOpen_) close();
  fault_ = written ? LogFileFault::none : LogFileFault::notWritten;
  if (written) size_ += lines.size();
  return written;
}
