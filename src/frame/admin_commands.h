// The admin commands of the plugin, all beginning with "vexa", and their
// dispatch from the host's admin command line (callbacks 188 and 189).
#pragma once

#include <span>
#include <string>

#include "common/admin_reply.h"
#include "platform/host.h"

// One row of the admin command table.
struct AdminCommand {
  const wchar_t* name;       // the word after "vexa", lower case
  const wchar_t* arguments;  // as "vexa help" shows them; empty when none
  const wchar_t* does;       // one line for "vexa help"
  AdminHandler handler;
};

// The admin command table, in the order "vexa help" lists it.
std::span<const AdminCommand> adminCommands();

// True when the line's first word is "vexa" (any letter case): the line is
// the plugin's.
bool isAdminCommandLine(const std::wstring& line);

// Runs an admin command line that begins with the word "vexa" (any letter
// case): the row named by the next word gets the words after it; "vexa" alone
// lists the commands. True when the line was the plugin's (also when it ended
// in "ERR ..."); false, with nothing printed, for any other line.
bool dispatchAdminCommand(CCmds& cmds, const std::wstring& line);

// Adds one line per admin command to the host's help.
void addAdminHelp(CCmds& cmds);
