/*
 * Offers an admin's line to the plugins and, when none takes it, answers it as one of the host's
 * own commands. Plugins and host print through the same TranscriptAdmin, so their replies reach
 * the transcript in the order they were printed.
 */
#include "server/admin.h"

#include <cwctype>
#include <utility>

#include "host/plugin_host.h"
#include "output/transcript.h"
#include "server/server.h"
#include "util/utf8.h"

namespace sim {
namespace {

// An admin whose replies go to the transcript, one entry per line.
class TranscriptAdmin : public CCmds {
 public:
  TranscriptAdmin(uint granted, std::wstring name) : name_(std::move(name)) { rights = granted; }

  std::wstring GetAdminName() const override { return name_; }

  // Prints what is left of an unfinished line.
  ~TranscriptAdmin() override {
    if (!pending_.empty()) transcript().add("admin", toUtf8(pending_));
  }

 protected:
  // Text may arrive in pieces: "a\nb" adds the entry a and keeps b until a later line break or the
  // destructor.
  void DoPrint(const std::wstring& text) override {
    for (wchar_t c : text) {
      if (c == L'\n') {
        transcript().add("admin", toUtf8(pending_));
        pending_.clear();
      } else {
        pending_ += c;
      }
    }
  }

 private:
  std::wstring name_;
  std::wstring pending_;
};

// The host's own commands that the simulator knows.
const wchar_t* const kHostHelp[] = {
    L"help",
    L"rehash",
};

// Only spaces separate words, and case does not matter: "  Rehash now" gives "rehash". A blank
// line gives an empty word, which ends as an unknown command.
std::wstring firstWord(const std::wstring& line) {
  std::size_t begin = 0;
  while (begin < line.size() && line[begin] == L' ') ++begin;
  std::size_t end = begin;
  while (end < line.size() && line[end] != L' ') ++end;
  std::wstring word = line.substr(begin, end - begin);
  for (wchar_t& c : word) c = static_cast<wchar_t>(std::towlower(c));
  return word;
}

}  // namespace

void runAdminLine(const std::wstring& line, uint rights, const std::wstring& adminName) {
  TranscriptAdmin admin(rights, adminName);
  CCmds* cmds = &admin;
  // True means that a plugin took the line, so the host adds no reply of its own.
  if (pluginHost().raise<bool (*)(CCmds*, const std::wstring&)>(PLUGIN_ExecuteCommandString_Callback, cmds,
                                                                line))
    return;
  const std::wstring command = firstWord(line);
  if (command == L"help") {
    for (const wchar_t* text : kHostHelp) admin.Print(std::wstring(text) + L"\n");
    // The plugins add their help between the host's list and the closing OK.
    pluginHost().raise<void (*)(CCmds*)>(PLUGIN_CmdHelp_Callback, cmds);
    admin.Print(L"OK\n");
    return;
  }
  if (command == L"rehash") {
    reloadSettings();
    admin.Print(L"OK\n");
    return;
  }
  admin.Print(L"ERR unknown command\n");
}

}  // namespace sim
