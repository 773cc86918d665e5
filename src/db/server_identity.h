// The name this game server's queued writes are counted under in the
// database (vexa_applied_writes).
#pragma once

#include <string>

// SQLServerIdentity, or when it is empty the machine's name and the server's
// working folder ("MACHINE:C:\Freelancer\EXE"); at most 255 bytes. Two
// servers on one database differ unless one install was copied to a machine
// of the same name: then SQLServerIdentity must tell them apart.
std::string serverIdentity();
