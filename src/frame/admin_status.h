// "vexa status": the running plugin at a glance, one fact per line.
#pragma once

#include "common/admin_reply.h"

// Enabled or not and why, the settings file, the database and whether it
// answers now, the sizes of the in-memory registries and the errors caught at
// the callback boundary; then "OK". Any admin may read it; "ERR usage: ..."
// when words follow.
void statusCommand(AdminReply& reply, AdminArguments arguments);
