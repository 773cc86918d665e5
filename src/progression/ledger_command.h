// vexa ledger NAME [N]: the last ledger lines of a character, for any admin.
#pragma once

#include "common/admin_reply.h"

// The most lines one vexa ledger prints.
inline constexpr int kMostLedgerLines = 200;

// Prints the character's last N (default 20, at most kMostLedgerLines) ledger
// lines, oldest first: time, kind, credits, XP and detail each.
void ledgerCommand(AdminReply& reply, AdminArguments arguments);
