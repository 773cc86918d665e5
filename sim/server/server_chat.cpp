// Chat: what a client submits goes to the plugins first (1), a "/" line then
// to the user-command handlers (187), and what nobody consumed is delivered.
#include <string>

#include "formats/launcher_bytes.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "output/text.h"
#include "output/transcript.h"
#include "server/server.h"
#include "util/utf8.h"

namespace sim {
namespace {

// Player chat is UTF-16 text; the launcher's channels carry raw bytes.
bool isPlayerChat(uint recipient) {
  return recipient < launcher::kMessageRecipient;
}

// Reads little-endian pairs of bytes; an odd last byte is dropped. A high surrogate followed by a
// low one becomes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
// surrogate without its partner is kept as it is.
std::wstring decodeUtf16(const std::string& bytes) {
  std::wstring text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    uint32_t unit = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      const uint32_t low =
          static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    text += static_cast<wchar_t>(unit);
  }
  return text;
}

}  // namespace

// The client is checked before any callback is raised. Each way out after that runs the deferred
// work, so what a plugin put off happens whether or not it consumed the message.
void submitChat(uint clientID, const std::string& bytes, uint recipient) {
  ClientState& c = requireClient(clientID);
  const auto size = static_cast<unsigned long>(bytes.size());
  const bool consumed = pluginHost().raise<void (*)(uint, unsigned long, const void*, uint, int)>(
      PLUGIN_HkIServerImpl_SubmitChat, clientID, size, static_cast<const void*>(bytes.data()), recipient, 0);
  if (consumed) {
    runDeferred();
    return;
  }
  Event event;
  event.tag = "deliver " + std::to_string(clientID) + " " + recipientName(recipient);
  event.client = clientID;
  event.channel = recipient;
  // The event keeps the exact bytes besides the readable text made below.
  event.bytes.assign(bytes.begin(), bytes.end());
  if (isPlayerChat(recipient)) {
    const std::wstring text = decodeUtf16(bytes);
    if (!text.empty() && text[0] == L'/') {
      // Raised only for player chat, never for the launcher's channels. A "/" line that no handler
      // takes is delivered like other chat.
      if (pluginHost().raise<bool (*)(uint, const std::wstring&)>(PLUGIN_UserCmd_Process, clientID, text)) {
        runDeferred();
        return;
      }
    }
    // A client without a selected character has no name to show, so "?" stands in for it.
    event.text = (c.character.empty() ? std::string("?") : toUtf8(c.character)) + ": " + toUtf8(text);
  } else {
    event.text = hexBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }
  transcript().add(std::move(event));
  runDeferred();
}

void say(uint clientID, const std::wstring& text, uint recipient) {
  // Encoded to the form that decodeUtf16 reads back, so typed text takes the same path as
  // submitted bytes.
  submitChat(clientID, utf16leBytes(text), recipient);
}

void launcherRequest(uint clientID, unsigned char payload, const std::string& text) {
  submitChat(clientID, launcher::requestBytes(payload, text), launcher::kMessageRecipient);
}

// The launcher's acknowledgement: the PayloadID, three zero bytes and a zero
// word.
void launcherAck(uint clientID, unsigned char payload) {
  submitChat(clientID, launcher::ackBytes(payload), launcher::kAckRecipient);
}

}  // namespace sim
