// Navigation points that players of a group share through their launchers:
// the registry, the text of message 119, the timer that repeats it and "/wps".
#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game.h"

// One marked point.
struct WaypointEntry {
  Vector position;
  uint systemId = 0;
  uint clientId = 0;
  std::wstring label;  // the marking player's character name
};

// Every marked point of the server, in insertion order; a player's entries
// are always replaced together.
extern std::list<WaypointEntry> waypointEntries;

// Back to the state at load: no point is marked.
void resetWaypoints();

// A point as a launcher sends it: position and system.
struct WaypointPoint {
  Vector position;
  uint systemId = 0;
};

// Replaces all entries of the client with the first waypointCapacity() of
// `points`, appended at the end.
void setClientWaypoints(uint clientID, const std::vector<WaypointPoint>& points, const std::wstring& label);
// Drops all entries of the client.
void clearClientWaypoints(uint clientID);
// The client's points in registry order.
std::vector<WaypointPoint> clientWaypoints(uint clientID);
// The entries of every member of the client's group, member by member in the
// host's order.
std::vector<WaypointEntry> groupWaypoints(uint clientID);
// True when the client's group has two or more members and one has points.
bool groupHasWaypoints(uint clientID);

// Parses the body of request 119: records "x,y,z\n<system>" separated by ";",
// at most `limit` of them (the records after those are not read). Nothing
// when a record read is empty or does not hold numbers where they belong (a
// coordinate as readLauncherCoordinate reads it); an empty body is an empty
// list.
std::optional<std::vector<WaypointPoint>> parseWaypointBody(std::string_view body, std::size_t limit);
// The text of message 119: "x,y,z;system;label;" per entry, "%f" positions;
// a ";" or "," or line end in a label becomes "_".
std::string formatGroupWaypoints(const std::vector<WaypointEntry>& entries);

// Request 119: stores the client's first waypointCapacity() points and sends
// the group's points; a body that cannot be read, or a client without a
// selected character, changes nothing and sends nothing.
void handleWaypointRequest(uint clientID, std::string_view body);
// Sends message 119 with the group's points, when there are any.
void sendGroupWaypoints(uint clientID);
// Timer: sends the group's points to every player in game whose group has
// any, with the debug line "Update Waypoints<client>" only while debug lines
// reach the console. The message of each member list is made once and kept
// until the registry changes.
void updateWaypoints();
// "/wps": lists the client's own points.
bool waypointsCommand(uint clientID, const std::wstring& typed, const std::wstring& arguments,
                      const wchar_t* usage);
// Host callback 147: forgets the client's points and tells his launcher.
void resetClientWaypoints(uint clientID);
