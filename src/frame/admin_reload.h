// "vexa reload": the host's rehash for this plugin alone.
#pragma once

#include "common/admin_reply.h"

// Loads the settings again exactly as a rehash does (the same console lines),
// then "OK". Needs the change right; "ERR usage: ..." when words follow.
void reloadCommand(AdminReply& reply, AdminArguments arguments);
