#include "db/write_batches.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <variant>

#include "db/store_operation.h"
#include "db/store_writes.h"

namespace {

// The rows a kind's write touches: those of `table` whose key is the write's
// first value (the charfile), or, unkeyed, rows of `table` no other write
// touches but its own kind (ledger lines, only ever added). `adds`: it only
// adds to columns of its row (inserted as zeros where missing), so that
// another such write on the same row may run before or after it. `rows`:
// its statement takes several rows.
struct Footprint {
  WriteKind kind;
  const char* table;
  bool keyed;
  bool adds;
  bool rows;
};

constexpr Footprint kFootprints[] = {
    {WriteKind::pveKill, "mp_kills", true, true, true},
    {WriteKind::pvpKill, "mp_kills", true, true, true},
    {WriteKind::pvpDeath, "mp_kills", true, true, true},
    {WriteKind::pveDeath, "mp_kills", true, true, true},
    {WriteKind::xpGain, "mp_kills", true, true, true},
    {WriteKind::xpLoss, "mp_kills", true, false, false},  // its amount is in the update clause
    {WriteKind::xpSet, "mp_kills", true, false, true},
    {WriteKind::tradeMission, "vexa_active_missions", true, false, true},
    {WriteKind::tradeMissionCleared, "vexa_active_missions", true, false, false},
    {WriteKind::pveMission, "vexa_active_missions", true, false, true},
    {WriteKind::pveMissionCleared, "vexa_active_missions", true, false, false},
    {WriteKind::missionsDeleted, "vexa_active_missions", true, false, false},
    {WriteKind::ledgerLines, "vexa_ledger", false, false, false},
};

const Footprint* footprintOf(WriteKind kind) {
  for (const Footprint& footprint : kFootprints)
    if (footprint.kind == kind) return &footprint;
  return nullptr;
}

// A single-row statement cut around its value list: "INSERT ... VALUES",
// "(?, ...)", " ON DUPLICATE KEY ...".
struct RowParts {
  std::string head, row, tail;
  std::size_t parameters = 0;  // the row's ?
};

RowParts rowPartsOf(WriteKind kind) {
  const WriteStatement* entry = writeStatementOf(kind);
  if (!entry || !entry->statement)
    throw std::logic_error(std::string("no single statement for ") + writeKindName(kind));
  const std::string text = entry->statement;
  const std::size_t values = text.find(" VALUES (");
  const std::size_t open = values == std::string::npos ? values : values + 8;
  const std::size_t close = open == std::string::npos ? open : text.find(')', open);
  if (close == std::string::npos) throw std::logic_error(std::string("no value list in ") + text);
  RowParts parts{text.substr(0, open), text.substr(open, close + 1 - open), text.substr(close + 1), 0};
  parts.parameters = static_cast<std::size_t>(std::count(parts.row.begin(), parts.row.end(), '?'));
  return parts;
}

const RowParts& rowParts(WriteKind kind) {
  static const auto parts = [] {
    std::vector<std::optional<RowParts>> byKind(kLastWriteKind + 1);
    for (const Footprint& footprint : kFootprints)
      if (footprint.rows) byKind[static_cast<std::size_t>(footprint.kind)] = rowPartsOf(footprint.kind);
    return byKind;
  }();
  const auto index = static_cast<std::size_t>(kind);
  if (index >= parts.size() || !parts[index])
    throw std::logic_error(std::string("one row only: ") + writeKindName(kind));
  return *parts[index];
}

// The key of a keyed write as any collation of its table may compare it:
// ASCII letters in one case and trailing spaces cut. A key with any other
// character stands for every such key (the collation may make them equal).
std::string comparedKey(const std::string& key) {
  std::string compared;
  for (unsigned char c : key) {
    if (c < 0x20 || c >= 0x7F) return "\x7F";
    compared += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  while (!compared.empty() && compared.back() == ' ') compared.pop_back();
  return compared;
}

// What groupWrites knows of one write: its footprint and key; no footprint
// for a write that every other must stay behind or ahead of.
struct Touch {
  const Footprint* footprint = nullptr;
  std::string key;
  bool joins = false;  // may share a statement with writes of its kind
};

Touch touchOf(const WriteRecord& record) {
  Touch touch;
  const Footprint* footprint = footprintOf(record.kind);
  if (!footprint) return touch;
  if (footprint->keyed) {
    if (record.values.empty() || !std::holds_alternative<std::string>(record.values.front())) return touch;
    touch.key = comparedKey(std::get<std::string>(record.values.front()));
  }
  touch.footprint = footprint;
  touch.joins = footprint->rows && record.values.size() == rowParts(record.kind).parameters;
  return touch;
}

// True when the two writes leave the same rows whichever runs first.
bool commute(const Touch& a, const Touch& b) {
  if (!a.footprint || !b.footprint) return false;
  if (std::strcmp(a.footprint->table, b.footprint->table) != 0) return true;
  if (!a.footprint->keyed || !b.footprint->keyed) return false;
  if (a.key != b.key) return true;
  return a.footprint->adds && b.footprint->adds;
}

}  // namespace

bool takesSeveralRows(WriteKind kind) {
  const Footprint* footprint = footprintOf(kind);
  return footprint && footprint->rows;
}

std::string severalRowsStatement(WriteKind kind, std::size_t rows) {
  const RowParts& parts = rowParts(kind);
  std::string text = parts.head;
  text.reserve(parts.head.size() + rows * (parts.row.size() + 2) + parts.tail.size());
  for (std::size_t i = 0; i < rows; ++i) {
    if (i) text += ", ";
    text += parts.row;
  }
  return text + parts.tail;
}

std::vector<WriteGroup> groupWrites(std::span<const WriteRecord* const> batch, std::size_t rowsPerStatement) {
  std::vector<Touch> touches;
  touches.reserve(batch.size());
  for (const WriteRecord* record : batch) touches.push_back(touchOf(*record));
  std::vector<WriteGroup> groups;
  std::vector<std::size_t> groupOf(batch.size());
  std::vector<std::size_t> openGroup(kLastWriteKind + 1, SIZE_MAX);  // by kind: the group a write may join
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const Touch& touch = touches[i];
    const auto kind = static_cast<std::size_t>(batch[i]->kind);
    if (touch.joins && kind < openGroup.size() && openGroup[kind] != SIZE_MAX) {
      const std::size_t g = openGroup[kind];
      // It moves ahead to the group's first write, past every write since
      // that is not in the group.
      bool passes = true;
      for (std::size_t j = groups[g].members.front() + 1; j < i && passes; ++j)
        passes = groupOf[j] == g || commute(touch, touches[j]);
      if (passes && groups[g].members.size() < rowsPerStatement) {
        groups[g].members.push_back(i);
        groupOf[i] = g;
        continue;
      }
    }
    groupOf[i] = groups.size();
    if (touch.joins && kind < openGroup.size()) openGroup[kind] = groups.size();
    groups.push_back({batch[i]->kind, {i}});
  }
  return groups;
}

void applyGroup(const StoreSession& db, std::span<const WriteRecord* const> batch, const WriteGroup& group) {
  if (group.members.size() == 1) {
    applyWrite(db, *batch[group.members.front()]);
    return;
  }
  std::vector<DbParam> values;
  for (std::size_t member : group.members)
    values.insert(values.end(), batch[member]->values.begin(), batch[member]->values.end());
  db.update(severalRowsStatement(group.kind, group.members.size()).c_str(), values);
}
