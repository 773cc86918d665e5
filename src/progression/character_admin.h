// The admin commands on one character: "vexa char" shows what the plugin
// knows of it, "vexa xp" and "vexa skill" change its XP and skill levels.
#pragma once

#include "common/admin_reply.h"

// "vexa char NAME": type, XP, skill levels, counters, active missions,
// bounty, account, Discord link and stored credits. Any admin may read it.
void charAdminCommand(AdminReply& reply, AdminArguments arguments);

// "vexa xp NAME N|+N|-N": sets the XP to N, or changes it by N (never below
// 0), and prints the new value. Needs the change right.
void xpAdminCommand(AdminReply& reply, AdminArguments arguments);

// "vexa skill NAME PVE1..PVE4 LEVEL": sets one level without spending XP
// (0 to 10, or 0/1 for the on/off skills). Needs the change right.
void skillAdminCommand(AdminReply& reply, AdminArguments arguments);
