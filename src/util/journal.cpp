/*
 * Keeps an append-only file of framed records. Opening reads the frames back up to the first bad
 * one and cuts off the rest, and later writes add whole frames at that end. The byte and record
 * counts describe the whole frames on the file and change only after an append, cut or replacement
 * has succeeded. Appending does not sync, so a caller that needs its records on the disk calls
 * sync() afterwards.
 */
#include "util/journal.h"

#include <cstdio>
#include <utility>

namespace {

// The file's bytes; nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path) {
  std::FILE* file = os::openFile(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char buffer[64 * 1024];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  // A read of 0 bytes means either the end or an error; only this check keeps a partly read file
  // from passing as a shorter one.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

// The frames of `records`; nothing when one is too long for a frame.
std::optional<std::string> framesOf(std::span<const std::string> records) {
  // Every size is checked before any frame is built, so one overlong record refuses the whole
  // batch.
  std::size_t size = 0;
  for (const std::string& record : records) {
    if (record.size() > kJournalMaxPayload) return std::nullopt;
    size += journalFrameSize(record.size());
  }
  std::string frames;
  frames.reserve(size);
  for (const std::string& record : records) appendJournalFrame(frames, record);
  return frames;
}

}  // namespace

std::string journalRewritePath(const std::string& path) {
  return path + ".new";
}

JournalOpening Journal::open(const std::string& path) {
  JournalOpening opening;
  os::removeFile(journalRewritePath(path).c_str());
  File file(os::openAppendFile(path.c_str()));
  if (!file) {
    opening.error = "cannot open " + path;
    return opening;
  }
  const std::optional<std::string> bytes = readWholeFile(path);
  if (!bytes) {
    opening.error = "cannot read " + path;
    return opening;
  }

  std::string_view rest = *bytes;
  while (!rest.empty()) {
    const JournalFrameRead frame = readJournalFrame(rest);
    if (frame.problem != JournalFrameProblem::none) {
      const uint64_t offset = bytes->size() - rest.size();
      opening.cutTail = JournalTail{offset, rest.size(), frame.problem};
      break;
    }
    opening.records.emplace_back(frame.payload);
    rest.remove_prefix(frame.size);
  }
  // The length of the whole frames: with 100 bytes and a bad frame at 80, `rest` keeps 20, so this
  // is 80.
  const uint64_t good = bytes->size() - rest.size();
  // Frames appended behind a damaged one would never be read back, as the loop above stops there.
  if (opening.cutTail && !(os::truncateFile(file.get(), good) && os::syncFile(file.get()))) {
    opening.error = "cannot cut the damaged end of " + path;
    return opening;
  }
  opening.journal = Journal(path, std::move(file), good, opening.records.size());
  return opening;
}

bool Journal::append(std::string_view record) {
  if (record.size() > kJournalMaxPayload) return false;
  std::string frame;
  frame.reserve(journalFrameSize(record.size()));
  appendJournalFrame(frame, record);
  return appendFrames(frame, 1);
}

bool Journal::append(std::span<const std::string> records) {
  if (records.empty()) return true;
  const std::optional<std::string> frames = framesOf(records);
  return frames && appendFrames(*frames, records.size());
}

bool Journal::appendFrames(const std::string& frames, uint64_t records) {
  if (!file_) return false;
  if (!os::appendToFile(file_.get(), frames.data(), frames.size())) {
    // Part of it may be on the file; the next record must follow the last whole one.
    if (!os::truncateFile(file_.get(), bytes_)) file_.reset();
    return false;
  }
  bytes_ += frames.size();
  records_ += records;
  return true;
}

bool Journal::sync() {
  return file_ && os::syncFile(file_.get());
}

void Journal::close() {
  sync();
  file_.reset();
}

bool Journal::clear() {
  if (!file_ || !os::truncateFile(file_.get(), 0)) return false;
  bytes_ = 0;
  records_ = 0;
  return true;
}

bool Journal::rewrite(std::span<const std::string> records) {
  const std::optional<std::string> frames = framesOf(records);
  if (!frames) return false;
  const std::string temporary = journalRewritePath(path_);
  File next(os::openAppendFile(temporary.c_str()));
  if (!next) return false;
  // The sync comes before the replacement, so the old journal gives way only to frames already
  // synced.
  const bool written = os::truncateFile(next.get(), 0) &&
                       os::appendToFile(next.get(), frames->data(), frames->size()) &&
                       os::syncFile(next.get());
  next.reset();
  if (!written) {
    os::removeFile(temporary.c_str());
    return false;
  }
  // Windows renames no file over one that is open.
  const bool hadFile = file_ != nullptr;
  file_.reset();
  if (!os::replaceFile(temporary.c_str(), path_.c_str())) {
    os::removeFile(temporary.c_str());
    // The old file is still in place and the counts were not touched, so appending can go on where
    // it stopped.
    if (hadFile) file_.reset(os::openAppendFile(path_.c_str()));
    return false;
  }
  bytes_ = frames->size();
  records_ = records.size();
  // If this fails, the new records are already in place, but later appends return false.
  file_.reset(os::openAppendFile(path_.c_str()));
  return file_ != nullptr;
}
