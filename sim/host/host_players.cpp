// The host's queries about players, accounts, groups, cash and character
// files. A character is named by its name or by "id " and a client ID.
#include <cwctype>
#include <optional>
#include <string>

#include "game/world.h"
#include "output/text.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "platform/host.h"
#include "util/utf8.h"

namespace {

// The client of a reference "id <client>", or nothing for a character name.
std::optional<uint> clientOfReference(const std::wstring& reference) {
  if (reference.size() < 4 || reference.compare(0, 3, L"id ") != 0) return std::nullopt;
  uint value = 0;
  for (std::size_t i = 3; i < reference.size(); ++i) {
    if (reference[i] < L'0' || reference[i] > L'9' || value > 100000) return std::nullopt;
    value = value * 10 + static_cast<uint>(reference[i] - L'0');
  }
  return value;
}

sim::CharacterRecord* characterOf(const std::wstring& reference) {
  if (auto clientID = clientOfReference(reference)) return sim::activeCharacter(*clientID);
  return sim::character(reference);
}

// Equal texts when A-Z and a-z count the same; makes no copies, since the
// server asks this for every client on every name lookup.
bool sameIgnoringAsciiCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
    if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
    if (x != y) return false;
  }
  return true;
}

// The client playing a character now, 0 when nobody does.
uint clientPlaying(const sim::CharacterRecord& record) {
  auto plays = [&record](uint id) {
    const sim::ClientState& c = sim::world().clients[id];
    return c.connected && !c.character.empty() && sameIgnoringAsciiCase(c.character, record.name);
  };
  // The client found last time usually still plays it; otherwise look at all.
  if (record.playingHint >= 1 && record.playingHint <= MAX_CLIENT_ID && plays(record.playingHint))
    return record.playingHint;
  for (uint id = 1; id <= MAX_CLIENT_ID; ++id) {
    if (plays(id)) {
      record.playingHint = id;
      return id;
    }
  }
  return 0;
}

}  // namespace

HK_ERROR HkGetCharFileName(const std::wstring& charName, std::wstring& fileName) {
  const sim::CharacterRecord* record = characterOf(charName);
  if (!record) return HKE_CHAR_DOES_NOT_EXIST;
  fileName = stows(record->fileName);
  return HKE_OK;
}

std::wstring HkGetAccountDirName(const CAccount* account) {
  return account ? account->wszAccountDir : L"";
}

HK_ERROR HkGetPlayerInfo(const std::wstring& charName, HKPLAYERINFO& info, bool alsoCharMenu) {
  uint clientID = 0;
  if (auto id = clientOfReference(charName)) {
    clientID = *id;
  } else {
    const sim::CharacterRecord* record = sim::character(charName);
    if (!record) return HKE_CHAR_DOES_NOT_EXIST;
    clientID = clientPlaying(*record);
  }
  const sim::ClientState* c = sim::connectedClient(clientID);
  if (!c) return HKE_PLAYER_NOT_LOGGED_IN;
  if (c->character.empty() && !alsoCharMenu) return HKE_NO_CHAR_SELECTED;
  info = HKPLAYERINFO{};
  info.iClientID = clientID;
  if (const sim::CharacterRecord* record = sim::activeCharacter(clientID)) {
    info.wscCharname = record->name;
    info.iCash = record->cash;
  }
  info.iBaseID = c->baseID;
  info.wscBase = c->baseID ? stows(sim::baseName(c->baseID)) : L"";
  info.iSystem = c->systemID;
  info.wscSystem = c->systemID ? stows(sim::systemName(c->systemID)) : L"";
  info.iShip = c->shipID;
  return HKE_OK;
}

uint HkGetClientIDByShip(uint shipID) {
  const sim::ShipState* s = sim::ship(shipID);
  return s ? s->owner : 0;
}

bool HkIsValidClientID(uint clientID) {
  return sim::connectedClient(clientID) != nullptr;
}

bool HkIsInCharSelectMenu(uint clientID) {
  const sim::ClientState* c = sim::connectedClient(clientID);
  return c && c->character.empty();
}

// A player in no group is reported as a group of one, himself.
HK_ERROR HkGetGroupMembers(const std::wstring& charName, std::list<GROUP_MEMBER>& members) {
  const sim::CharacterRecord* record = characterOf(charName);
  if (!record) return HKE_CHAR_DOES_NOT_EXIST;
  const uint clientID = clientPlaying(*record);
  const sim::ClientState* c = sim::connectedClient(clientID);
  if (!c) return HKE_PLAYER_NOT_LOGGED_IN;
  members.clear();
  if (c->group.empty()) {
    members.push_back({clientID, c->character});
    return HKE_OK;
  }
  for (uint member : c->group) {
    const sim::ClientState* m = sim::connectedClient(member);
    if (m) members.push_back({member, m->character});
  }
  return HKE_OK;
}

HK_ERROR HkGetCash(const std::wstring& charName, int& cash) {
  const sim::CharacterRecord* record = characterOf(charName);
  if (!record) return HKE_CHAR_DOES_NOT_EXIST;
  cash = record->cash;
  return HKE_OK;
}

HK_ERROR HkAddCash(const std::wstring& charName, int amount) {
  sim::CharacterRecord* record = characterOf(charName);
  if (!record) return HKE_CHAR_DOES_NOT_EXIST;
  // The game keeps cash in 32 bits; a sum past that wraps as it does there.
  record->cash = static_cast<int>(static_cast<uint32_t>(record->cash) + static_cast<uint32_t>(amount));
  sim::transcript().add("cash", toUtf8(record->name) + " " + (amount >= 0 ? "+" : "") +
                                    std::to_string(amount) + " = " + std::to_string(record->cash));
  return HKE_OK;
}

HK_ERROR HkFLIniGet(const std::wstring& charName, const std::wstring& key, std::wstring& value) {
  const sim::CharacterRecord* record = characterOf(charName);
  if (!record) return HKE_CHAR_DOES_NOT_EXIST;
  const std::string wanted = sim::asciiLower(wstos(key));
  if (wanted == "money") {
    value = std::to_wstring(record->cash);
    return HKE_OK;
  }
  for (const auto& line : record->fileKeys) {
    if (sim::asciiLower(line.key) == wanted) {
      value = stows(line.value);
      return HKE_OK;
    }
  }
  return HKE_UNKNOWN_ERROR;
}

std::wstring HkGetBaseNickByID(uint baseID) {
  const sim::BaseRecord* base = sim::baseByID(baseID);
  return base ? stows(base->info->nickname) : L"";
}
