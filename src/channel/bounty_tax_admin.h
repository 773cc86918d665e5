// The admin commands on bounties and area taxes.
#pragma once

#include "common/admin_reply.h"

// "vexa bounty list" lists every open bounty (any admin); "vexa bounty NAME
// clear" removes the character's bounty without refunding it (needs the
// change right).
void bountyAdminCommand(AdminReply& reply, AdminArguments arguments);

// "vexa tax SYSTEM CREDITS": stores the area tax of the system named by its
// nickname (any letter case). Needs the change right.
void taxAdminCommand(AdminReply& reply, AdminArguments arguments);
