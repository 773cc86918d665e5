/*
 * Matches a typed admin line against one static table and calls the handler of the row it names.
 * The same table feeds the help text and the lines added to the host's help, so a new command
 * needs just a row and a handler. dispatchAdminCommand tests the first word through
 * isAdminCommandLine, splits the line with words and passes on what follows the command name. No
 * state is kept between lines.
 */
#include "frame/admin_commands.h"

#include <vector>

#include "channel/bounty_tax_admin.h"
#include "frame/admin_reload.h"
#include "frame/admin_status.h"
#include "missions/mission_admin.h"
#include "progression/character_admin.h"
#include "progression/ledger_command.h"
#include "util/console.h"

namespace {

// Declared ahead of the table because the table points to it and its body walks the table.
void helpCommand(AdminReply& reply, AdminArguments);

// "vexa NAME ARGUMENTS"
std::wstring synopsis(const AdminCommand& row) {
  std::wstring text = std::wstring(L"vexa ") + row.name;
  if (*row.arguments) text += std::wstring(L" ") + row.arguments;
  return text;
}

const AdminCommand kAdminCommands[] = {
    {L"help", L"", L"lists these commands with their arguments", helpCommand},
    {L"status", L"", L"the plugin, its settings, the database and its registries at a glance", statusCommand},
    {L"char", L"NAME",
     L"type, XP, skills, kills and deaths, active missions, bounty, account, Discord link, stored credits",
     charAdminCommand},
    {L"xp", L"NAME N|+N|-N", L"sets or changes the XP (never below 0)", xpAdminCommand},
    {L"skill", L"NAME PVE1..PVE4 LEVEL", L"sets a skill level (0-10, or 0/1 for PVE2 and PVE4) without XP",
     skillAdminCommand},
    {L"mission", L"NAME clear", L"clears the character's active missions, online or not",
     missionAdminCommand},
    {L"bounty", L"list | NAME clear", L"lists the open bounties; removes one (no refund)",
     bountyAdminCommand},
    {L"tax", L"SYSTEM CREDITS", L"sets a system's area tax (SYSTEM by nickname)", taxAdminCommand},
    {L"ledger", L"NAME [N]", L"the last N (default 20) ledger lines of a character", ledgerCommand},
    {L"reload", L"", L"the same as the host's rehash for this plugin alone", reloadCommand},
};

void helpCommand(AdminReply& reply, AdminArguments) {
  for (const AdminCommand& row : kAdminCommands) reply.line(synopsis(row) + L": " + row.does);
  reply.ok();
}

// The words of a line, split at blanks.
std::vector<std::wstring> words(const std::wstring& line) {
  std::vector<std::wstring> found;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t begin = line.find_first_not_of(L' ', at);
    if (begin == std::wstring::npos) break;
    // For the last word find gives npos, which min cuts to the line's length. "vexa  xp" yields
    // begin 0, end 4, then begin 6, end 8: the double blank adds no empty word.
    const std::size_t end = std::min(line.find(L' ', begin), line.size());
    found.push_back(line.substr(begin, end - begin));
    at = end;
  }
  return found;
}

}  // namespace

std::span<const AdminCommand> adminCommands() {
  return kAdminCommands;
}

bool isAdminCommandLine(const std::wstring& line) {
  const std::vector<std::wstring> typed = words(line);
  return !typed.empty() && ToLower(typed[0]) == L"vexa";
}

bool dispatchAdminCommand(CCmds& cmds, const std::wstring& line) {
  if (!isAdminCommandLine(line)) return false;
  const std::vector<std::wstring> typed = words(line);
  AdminReply reply(cmds);
  // Logged before the name is looked up, so unknown and failing commands leave a trace too.
  logLineOnly(LogLevel::info, L"admin command of " + reply.adminName() + L": " + line);
  if (typed.size() == 1) {
    helpCommand(reply, {});
    return true;
  }
  const std::wstring name = ToLower(typed[1]);
  for (const AdminCommand& row : kAdminCommands) {
    if (name != row.name) continue;
    // At least two words are present here, so subspan(2) is valid, and empty for a bare name. The
    // arguments view the strings in `typed`, which end with this function.
    row.handler(reply, AdminArguments(typed).subspan(2));
    return true;
  }
  reply.error(L"unknown command vexa " + typed[1] + L", vexa help lists the commands");
  return true;
}

void addAdminHelp(CCmds& cmds) {
  for (const AdminCommand& row : kAdminCommands) cmds.Print(synopsis(row) + L"\n");
}
