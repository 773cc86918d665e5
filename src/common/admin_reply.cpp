/*
 * Answers admin commands and holds the checks they share on rights, database state and character
 * names. Every answer passes through line, which logs it with the admin's name and then prints it.
 * A check that refuses has already sent its ERR line, so its caller should return without a
 * further ok or error.
 */
#include "common/admin_reply.h"

#include "common/player.h"
#include "db/settings.h"
#include "db/write_behind.h"
#include "util/console.h"
#include "util/operator_text.h"

void AdminReply::line(const std::wstring& text) {
  // The prefix alone picks the log level, so a text passed straight to line with "ERR " in front
  // also counts as a failure.
  const bool failed = text.starts_with(L"ERR ");
  logLineOnly(failed ? LogLevel::warning : LogLevel::info, L"admin reply to " + adminName() + L": " + text);
  cmds_.Print(escapeControls(text) + L"\n");
}

void AdminReply::ok() {
  line(L"OK");
}

void AdminReply::error(const std::wstring& text) {
  line(L"ERR " + text);
}

void AdminReply::databaseError() {
  error(databaseReady ? L"database error" : L"no database is configured (no complete [SQL] section)");
}

bool AdminReply::requireChangeRight() {
  if (cmds_.rights == RIGHT_SUPERADMIN) return true;
  error(L"No permission");
  return false;
}

void AdminReply::fromMemory() {
  line(L"from memory: the database does not answer");
}

std::wstring AdminReply::adminName() const {
  const std::wstring name = cmds_.GetAdminName();
  return name.empty() ? L"console" : name;
}

bool databaseKnownAway() {
  return writeBehindActive() && writeBehindWaitsForDatabase();
}

bool answersFromMemory() {
  return databaseReady && writeBehindActive();
}

std::optional<std::string> findCharacterFile(AdminReply& reply, const std::wstring& name) {
  std::string fileName = name.empty() ? std::string() : characterFileOf(name);
  if (fileName.empty()) {
    reply.error(L"character not found");
    return std::nullopt;
  }
  return fileName;
}
