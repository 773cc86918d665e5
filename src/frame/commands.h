// The chat commands of the plugin and their dispatch.
#pragma once

#include <span>
#include <string>

#include "platform/host.h"

// A command handler: (client, the whole typed line, the argument text, the
// row's usage text) -> true when handled.
using UserCommandHandler = bool (*)(uint clientID, const std::wstring& typed, const std::wstring& arguments,
                                    const wchar_t* usage);

// One row of the command table.
struct UserCommand {
  const wchar_t* command;  // lower case, with the leading "/"
  UserCommandHandler handler;
  const wchar_t* usage;
  bool needsEnabled;  // answers "VEXA-SERVER is disabled." while the plugin is off
};

// The command table, tried in order.
extern const UserCommand userCommands[11];

// Finds the row of `table` for a typed line and runs it: a row matches when the
// lower-cased line begins with its command and the command ends the line or is
// followed by a blank; the argument text is everything after that one blank,
// as typed. True (return code 2) once a row handled the line; false (return
// code 0) when no row did.
bool dispatchCommand(std::span<const UserCommand> table, uint clientID, const std::wstring& typed);

// dispatchCommand over the plugin's own command table.
bool dispatchUserCommand(uint clientID, const std::wstring& typed);

// Prints the notice that the plugin is switched off.
void showDisabled(uint clientID);
