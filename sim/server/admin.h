// The host's admin command line: a line typed by an admin goes to the plugins
// first (callback 189); a line no plugin takes is one of the host's own
// commands (help, rehash) or unknown. Replies appear in the transcript with
// the tag "admin".
#pragma once

#include <string>

#include "platform/host.h"

namespace sim {

// Runs one admin command line as an admin with `rights` (RIGHT_* bits) and
// the name `adminName` (CCmds::GetAdminName); an empty name is the console.
void runAdminLine(const std::wstring& line, uint rights, const std::wstring& adminName = L"");

}  // namespace sim
