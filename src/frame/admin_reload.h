// "vexa reload": the host's rehash for this plugin alone.
#pragma once

#include "common/admin_reply.h"

// Loads the settings again exactly as a rehash does (the same console lines),
// answers each of the load's findings about the file (frame/setting_notes.h)
// in the console's order, then "OK". Needs the change right; "ERR usage: ..."
// when words follow.
void reloadCommand(AdminReply& reply, AdminArguments arguments);
