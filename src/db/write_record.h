// A store write as a value: which write it is (a kind named in its store's
// table of write statements), the values bound to that write's statements,
// and what it is about (the character, the credits and XP it moves), for the
// operator and for what a refusal must undo. A record holds no code, so it
// can be queued, counted, named and turned into bytes and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// One bound value, bound by its type: setString, setInt, setUInt, setInt64 or
// setDouble.
using DbParam = std::variant<std::string, int32_t, uint32_t, int64_t, double>;

// Every write of the store. The numbers are part of the byte layout: a kind
// keeps its number for good, and a new kind takes a new one.
enum class WriteKind : uint16_t {
  pveKill = 1,
  pvpKill = 2,
  pvpDeath = 3,
  pveDeath = 4,
  xpGain = 5,
  xpLoss = 6,
  skillRow = 7,
  skillPurchase = 8,
  xpSet = 9,
  skillLevelSet = 10,
  bountyOrder = 11,
  bountyPayout = 12,
  bountyCleared = 13,
  account = 14,
  registrationPin = 15,
  accountCharacters = 16,
  characterCredits = 17,
  areaTax = 18,
  ledgerLines = 19,
  tradeMission = 20,
  tradeMissionCleared = 21,
  pveMission = 22,
  pveMissionCleared = 23,
  missionsDeleted = 24,
  bountyClaim = 25,
  bountyClaimPaid = 26,
  // No write: what memory knew of a character, kept in the write journal
  // beside the writes so that a start without the database still knows it
  // (db/progress_note.h).
  progressNote = 27,
  characterDeleted = 28,
};

// The highest kind there is; a decoded number above it is no record.
inline constexpr uint16_t kLastWriteKind = static_cast<uint16_t>(WriteKind::characterDeleted);

// True for a record of the journal that is no write (never stored).
inline bool isJournalNote(WriteKind kind) {
  return kind == WriteKind::progressNote;
}

// What a write is about, for the operator's lines and for undoing a refusal.
struct WriteAbout {
  std::string charfile;       // the character whose rows it changes; "" for none
  std::string charname;       // that character's name (UTF-8); "" when not known
  int64_t credits = 0;        // the credits it stores for the character
  int64_t xp = 0;             // the XP it adds (negative: takes)
  std::string payerCharfile;  // who paid for it (a bounty's orderer); "" for none
  std::string payerName;
  bool operator==(const WriteAbout&) const = default;
};

// What a write about one character is about.
inline WriteAbout aboutCharacter(std::string charfile, std::string charname = {}, int64_t credits = 0,
                                 int64_t xp = 0) {
  return {std::move(charfile), std::move(charname), credits, xp, {}, {}};
}

struct WriteRecord {
  WriteKind kind = WriteKind::pveKill;
  std::vector<DbParam> values;  // the write's bound values, in its statements' order
  WriteAbout about;
  // Its place among the writes its server queued, which only grow (0 for a
  // write that was never queued): the database keeps the last one applied.
  uint64_t sequence = 0;
  bool operator==(const WriteRecord&) const = default;
};

// The record as bytes: the kind, the sequence number, what it is about, then
// each value with its type, every number little-endian (util/coding.h).
std::string encodeWriteRecord(const WriteRecord& record);

// The record encodeWriteRecord wrote; nothing for bytes that are no whole
// record (cut short, an unknown kind or value type, bytes left over).
std::optional<WriteRecord> decodeWriteRecord(std::string_view bytes);

// The write's name as the console gives it: "an XP gain", "a bounty order", ...
const char* writeKindName(WriteKind kind);

// The value at `index` as the type it was bound with; throws
// std::invalid_argument when it is missing or of another type (a record that
// does not match its kind).
const std::string& textValue(const WriteRecord& record, std::size_t index);
int32_t intValue(const WriteRecord& record, std::size_t index);
int64_t int64Value(const WriteRecord& record, std::size_t index);
uint32_t unsignedValue(const WriteRecord& record, std::size_t index);
