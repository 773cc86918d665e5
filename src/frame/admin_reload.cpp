/*
 * Reloads the settings at an admin's word; both checks come first, so a refused call leaves the
 * settings untouched.
 */
#include "frame/admin_reload.h"

#include "frame/setting_notes.h"
#include "frame/settings.h"

void reloadCommand(AdminReply& reply, AdminArguments arguments) {
  if (!arguments.empty()) return reply.error(L"usage: vexa reload");
  if (!reply.requireChangeRight()) return;
  loadSettings();
  for (const std::wstring& finding : settingFindings()) reply.line(finding);
  reply.ok();
}
