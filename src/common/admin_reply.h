// What an admin command has at hand: the person who typed it, the host's
// convention for ending a command ("OK", or "ERR " and what went wrong), and
// the one rule on rights (commands that change anything need super-admin).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/host.h"

class AdminReply {
 public:
  explicit AdminReply(CCmds& cmds) : cmds_(cmds) {}

  // One line to whoever typed the command (the line end is added).
  void line(const std::wstring& text);
  // Ends the command as done: the line "OK".
  void ok();
  // Ends the command as failed: the line "ERR " followed by `text`.
  void error(const std::wstring& text);
  // Ends a command whose database work failed: "ERR database error", or,
  // while no database is configured, "ERR no database is configured (no
  // complete [SQL] section)".
  void databaseError();
  // True when the person may change things (the host's super-admin right);
  // otherwise ends the command with "ERR No permission" and is false.
  bool requireChangeRight();
  // Says that the answer comes from memory, as write-behind mode answers the
  // commands that only read while the database does not: the line "from
  // memory: the database does not answer".
  void fromMemory();
  // The name of whoever typed the command, as the ledger names him: the
  // host's name of the admin, "console" for the host's console.
  std::wstring adminName() const;

 private:
  CCmds& cmds_;
};

// The words after "vexa" and the command's name, as typed (split at blanks).
using AdminArguments = std::span<const std::wstring>;

// An admin command: reads its arguments and ends with ok() or error().
using AdminHandler = void (*)(AdminReply& reply, AdminArguments arguments);

// True in write-behind mode while its worker waits for a database that does
// not answer: a read would fail at once, and the commands that only read
// answer from memory without trying.
bool databaseKnownAway();

// True when a read that failed is answered from memory instead: in
// write-behind mode with a database configured.
bool answersFromMemory();

// The character file of the character called `name`, as the host knows it;
// nothing, after ending the command with "ERR character not found", when no
// character has that name.
std::optional<std::string> findCharacterFile(AdminReply& reply, const std::wstring& name);
