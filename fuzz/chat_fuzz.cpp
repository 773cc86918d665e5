// Chat commands: arbitrary wide text typed by connected players (docked, in
// space, choosing a character) and by IDs without a client, through the
// host's chat (UTF-16, callback 1 then 187) or straight to the command
// callback, mixed with time passing and flying.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "fuzz_server.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "output/transcript.h"
#include "server/server.h"

namespace {

constexpr int kMaxActions = 48;

const uint kTypists[] = {fuzz::kDocked,   fuzz::kInSpace,     fuzz::kTarget,
                         fuzz::kChoosing, fuzz::kUnconnected, 0};

// A length byte, then that many 16-bit units (the server's wide characters;
// lone surrogates included).
std::wstring wideText(fuzz::Input& in, bool command) {
  std::wstring text = command ? L"/" : L"";
  const int units = in.byte();
  for (int i = 0; i < units && !in.empty(); ++i) {
    const uint16_t low = in.byte();
    text += static_cast<wchar_t>(low | (in.byte() << 8));
  }
  return text;
}

void type(uint who, const std::wstring& text, bool throughChat) {
  if (throughChat && sim::connectedClient(who)) {
    sim::say(who, text, 0x10001);
    return;
  }
  sim::pluginHost().raise<bool (*)(uint, const std::wstring&)>(PLUGIN_UserCmd_Process, who, text);
  sim::runDeferred();
}

void move(fuzz::Input& in) {
  const uint who = fuzz::kDocked + in.byte() % 3;
  try {
    switch (in.byte() % 3) {
      case 0:
        sim::launch(who);
        break;
      case 1:
        sim::dock(who, in.byte() % 2 ? "Li01_01_Base" : "Li01_02_Base");
        break;
      default:
        sim::fly(who, Vector{static_cast<float>(static_cast<int8_t>(in.byte())) * 100.0f, 0.0f,
                             static_cast<float>(static_cast<int8_t>(in.byte())) * 100.0f});
        break;
    }
  } catch (const sim::ActionError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::startOnce();
  fuzz::freshWorld();
  fuzz::Input in(data, size);
  for (int action = 0; action < kMaxActions && !in.empty(); ++action) {
    const uint8_t op = in.byte();
    if (op % 8 == 6) {
      sim::advanceTime(100u * (in.byte() % 64));
    } else if (op % 8 == 7) {
      move(in);
    } else {
      const uint who = kTypists[op / 8 % std::size(kTypists)];
      type(who, wideText(in, op & 0x01), op & 0x02);
    }
    sim::transcript().clear();
  }
  fuzz::failOnUnexpectedError();
  return 0;
}
