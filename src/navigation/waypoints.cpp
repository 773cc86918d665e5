#include "navigation/waypoints.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_map>

#include "channel/client_channel.h"
#include "channel/launcher_numbers.h"
#include "channel/launcher_text.h"
#include "channel/layout.h"
#include "common/guards.h"
#include "common/player.h"
#include "common/plugin_state.h"
#include "util/console.h"
#include "util/text_format.h"

std::list<WaypointEntry> waypointEntries;

namespace {

// A decimal unsigned 32-bit number: leading blanks, then digits.
std::optional<uint> readSystemId(const std::string& text) {
  std::size_t start = text.find_first_not_of(" \t\r\n\v\f");
  if (start == std::string::npos) return std::nullopt;
  const char first = text[start];
  if (!(first >= '0' && first <= '9') && first != '+') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str() + start, &end, 10);
  if (end == text.c_str() + start || errno == ERANGE || value > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint>(value);
}

// The printf form "%f": fixed, six decimals (to_chars writes exactly that).
void appendFloat(std::string& text, float value) {
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 6);
  text.append(buffer, written.ptr);
}

std::string formatFloat(float value) {
  std::string text;
  appendFloat(text, value);
  return text;
}

std::wstring formatFloatWide(float value) {
  return stows(formatFloat(value));
}

// Message 119 separates fields and entries by ";", and the coordinates of a
// position by ",".
constexpr std::string_view kGroupWaypointSeparators = ";,";

// One entry of message 119: "x,y,z;system;label;".
void appendEntry(std::string& text, const WaypointEntry& entry) {
  appendFloat(text, entry.position.x);
  text += ',';
  appendFloat(text, entry.position.y);
  text += ',';
  appendFloat(text, entry.position.z);
  text += ';';
  text += std::to_string(entry.systemId);
  text += ';';
  text += launcherValue(wstos(entry.label), kGroupWaypointSeparators);
  text += ';';
}

// Counts the changes of the registry.
unsigned registryVersion = 0;

// The most member lists whose message is kept: more than a full server's
// groups, so that only a server whose groups keep changing meets it.
constexpr std::size_t kKeptMessages = 1024;

// Message 119 (PayloadID and text) for each member list, built at the first
// timer run that needs it and kept from run to run until the registry
// changes; each client's entries in registry order for building them.
class GroupMessages {
 public:
  // The bytes of message 119 for a group of two or more members of whom one
  // has points; empty for any other group.
  const std::string& messageFor(const std::list<GROUP_MEMBER>& members) {
    static const std::string kNone;
    if (members.size() < 2) return kNone;
    refresh();
    key_.clear();
    for (const GROUP_MEMBER& member : members) key_.push_back(member.iClientID);
    if (auto found = messages_.find(key_); found != messages_.end()) return found->second;
    if (messages_.size() >= kKeptMessages) messages_.clear();
    std::string text;
    for (uint client : key_)
      if (auto entries = byClient_.find(client); entries != byClient_.end())
        for (const WaypointEntry* entry : entries->second) appendEntry(text, *entry);
    std::string& message = messages_[key_];
    if (!text.empty()) message = encodePayload(kPayloadWaypoints, text);
    return message;
  }
  // Every client with points, in no particular order.
  std::vector<uint> holders() {
    refresh();
    std::vector<uint> clients;
    for (const auto& [client, entries] : byClient_) clients.push_back(client);
    return clients;
  }

 private:
  void refresh() {
    if (version_ == registryVersion) return;
    version_ = registryVersion;
    byClient_.clear();
    messages_.clear();
    for (const WaypointEntry& entry : waypointEntries) byClient_[entry.clientId].push_back(&entry);
  }

  unsigned version_ = registryVersion - 1;
  std::unordered_map<uint, std::vector<const WaypointEntry*>> byClient_;
  std::map<std::vector<uint>, std::string> messages_;
  std::vector<uint> key_;  // the member list being looked up
};

GroupMessages groupMessages;

// The groups that get points: those of two or more members of whom one has
// points, each as the host lists it, and each member's group by client.
struct PointGroups {
  std::vector<std::list<GROUP_MEMBER>> lists;
  std::vector<int> byClient = std::vector<int>(MAX_CLIENT_ID + 1, -1);  // -1: none
};

// The host lists a group alike for each of its members, and a group gets
// points only through a member who has some: the host is asked once for each
// such group, not once for every player. Nothing when the group of one with
// points cannot be asked (he is choosing a character, or gone).
std::optional<PointGroups> groupsWithPoints() {
  PointGroups groups;
  for (uint holder : groupMessages.holders()) {
    if (holder <= MAX_CLIENT_ID && groups.byClient[holder] >= 0) continue;
    std::list<GROUP_MEMBER> members = groupOf(holder);
    if (members.empty()) return std::nullopt;
    if (members.size() < 2) continue;
    for (const GROUP_MEMBER& member : members)
      if (member.iClientID <= MAX_CLIENT_ID)
        groups.byClient[member.iClientID] = static_cast<int>(groups.lists.size());
    groups.lists.push_back(std::move(members));
  }
  return groups;
}

}  // namespace

void setClientWaypoints(uint clientID, const std::vector<WaypointPoint>& points, const std::wstring& label) {
  clearClientWaypoints(clientID);
  const std::size_t kept = std::min<std::size_t>(points.size(), waypointCapacity());
  for (std::size_t i = 0; i < kept; ++i)
    waypointEntries.push_back({points[i].position, points[i].systemId, clientID, label});
  ++registryVersion;
}

void resetWaypoints() {
  ++registryVersion;
  waypointEntries.clear();
}

void clearClientWaypoints(uint clientID) {
  ++registryVersion;
  waypointEntries.remove_if([clientID](const WaypointEntry& entry) { return entry.clientId == clientID; });
}

std::vector<WaypointPoint> clientWaypoints(uint clientID) {
  std::vector<WaypointPoint> points;
  for (const WaypointEntry& entry : waypointEntries)
    if (entry.clientId == clientID) points.push_back({entry.position, entry.systemId});
  return points;
}

std::vector<WaypointEntry> groupWaypoints(uint clientID) {
  std::vector<WaypointEntry> entries;
  for (const GROUP_MEMBER& member : groupOf(clientID))
    for (const WaypointEntry& entry : waypointEntries)
      if (entry.clientId == member.iClientID) entries.push_back(entry);
  return entries;
}

bool groupHasWaypoints(uint clientID) {
  const std::list<GROUP_MEMBER> members = groupOf(clientID);
  if (members.size() < 2) return false;
  for (const GROUP_MEMBER& member : members)
    if (!clientWaypoints(member.iClientID).empty()) return true;
  return false;
}

std::optional<std::vector<WaypointPoint>> parseWaypointBody(std::string_view body, std::size_t limit) {
  std::vector<WaypointPoint> points;
  std::size_t start = 0;
  while (start < body.size() && points.size() < limit) {
    std::size_t stop = body.find(';', start);
    if (stop == std::string_view::npos) stop = body.size();
    const std::string record(body.substr(start, stop - start));
    start = stop + 1;
    const std::size_t comma1 = record.find(',');
    const std::size_t comma2 = comma1 == std::string::npos ? std::string::npos : record.find(',', comma1 + 1);
    if (comma2 == std::string::npos) return std::nullopt;
    const std::size_t lineFeed = record.find('\n', comma2 + 1);
    const std::string zText =
        record.substr(comma2 + 1, lineFeed == std::string::npos ? std::string::npos : lineFeed - comma2 - 1);
    const std::string systemText = lineFeed == std::string::npos ? "" : record.substr(lineFeed + 1);
    const auto x = readLauncherCoordinate(record.substr(0, comma1));
    const auto y = readLauncherCoordinate(record.substr(comma1 + 1, comma2 - comma1 - 1));
    const auto z = readLauncherCoordinate(zText);
    const auto system = readSystemId(systemText);
    if (!x || !y || !z || !system) return std::nullopt;
    points.push_back({{*x, *y, *z}, *system});
  }
  return points;
}

std::string formatGroupWaypoints(const std::vector<WaypointEntry>& entries) {
  std::string text;
  for (const WaypointEntry& entry : entries) appendEntry(text, entry);
  return text;
}

void handleWaypointRequest(uint clientID, std::string_view body) {
  // Every point carries the name of the character that marked it: a player
  // still choosing a character marks none.
  if (!isPlayerInGame(clientID, true)) return;
  // A flood of points is cut at the capacity before it is read: every member
  // of the group receives the list each second.
  const auto points = parseWaypointBody(body, waypointCapacity());
  if (!points) return;
  setClientWaypoints(clientID, *points, activeCharacterName(clientID));
  sendGroupWaypoints(clientID);
}

void sendGroupWaypoints(uint clientID) {
  const std::string text = formatGroupWaypoints(groupWaypoints(clientID));
  if (!text.empty()) sendPayload(clientID, kPayloadWaypoints, text);
}

void updateWaypoints() {
  if (waypointEntries.empty()) return;
  // Each player's line is made only to be shown: repeated every second for
  // every member, it would crowd everything else out of the log.
  const bool traced = consoleDebugShown();
  const std::optional<PointGroups> groups = groupsWithPoints();
  for (PlayerData* player = Players.traverse_active(nullptr); player;
       player = Players.traverse_active(player)) {
    const uint clientID = player->iOnlineID;
    std::list<GROUP_MEMBER> asked;
    const std::list<GROUP_MEMBER>* members = &asked;
    if (groups) {
      if (clientID > MAX_CLIENT_ID || groups->byClient[clientID] < 0) continue;
      members = &groups->lists[static_cast<std::size_t>(groups->byClient[clientID])];
    } else {
      if (!isPlayerInGame(clientID, true)) continue;
      asked = groupOf(clientID);
    }
    const std::string& message = groupMessages.messageFor(*members);
    // A player still choosing a character has no group points; the players
    // after him in the walk still get theirs.
    if (message.empty() || (groups && !isPlayerInGame(clientID, true))) continue;
    sendEncodedPayload(clientID, message);
    if (traced) consoleDebug(formatText(L"Update Waypoints{}\n", clientID));
  }
}

bool waypointsCommand(uint clientID, const std::wstring&, const std::wstring&, const wchar_t*) {
  const std::vector<WaypointPoint> points = clientWaypoints(clientID);
  if (points.empty()) {
    PrintUserCmdText(clientID, L"Keine Wegpunkte vorhanden.");
    return true;
  }
  for (const WaypointPoint& point : points) {
    PrintUserCmdText(
        clientID,
        formatText(L"Wegpunkt: Position({}, {}, {}), System: {}", formatFloatWide(point.position.x),
                   formatFloatWide(point.position.y), formatFloatWide(point.position.z), point.systemId));
  }
  return true;
}

void resetClientWaypoints(uint clientID) {
  pluginReturnCode = DEFAULT_RETURNCODE;
  clearClientWaypoints(clientID);
  sendPayload(clientID, kPayloadClearWaypoints, "");
}
