// What the host shows: console text, lines in a player's chat, and raw chat
// messages sent to a client (the launcher's channel among them).
#include <cstdarg>
#include <cwchar>
#include <string>
#include <vector>

#include "formats/launcher_bytes.h"
#include "game/world.h"
#include "output/text.h"
#include "output/transcript.h"
#include "platform/host.h"
#include "util/utf8.h"

namespace {

std::string clientTag(const char* kind, uint clientID) {
  const bool online = sim::connectedClient(clientID) != nullptr;
  return std::string(online ? kind : "lost") + " " + std::to_string(clientID);
}

// A raw chat message as the transcript shows it: a launcher payload or
// acknowledgement decoded, anything else in hexadecimal. The tag names the
// kind unless the client was gone when it was sent.
void chatMessageText(sim::Event& event) {
  const char* data = reinterpret_cast<const char*>(event.bytes.data());
  const std::string_view message(data, event.bytes.size());
  const auto payload =
      event.channel == sim::launcher::kMessageRecipient ? sim::launcher::readMessage(message) : std::nullopt;
  const auto ack =
      event.channel == sim::launcher::kAckRecipient ? sim::launcher::readAck(message) : std::nullopt;
  const char* kind = "send";
  if (payload) {
    kind = "launcher";
    event.text = std::to_string(payload->payloadID) + " " + sim::quoted1252(payload->text);
  } else if (ack) {
    kind = "ack";
    event.text = std::to_string(ack->payloadID) + " " + sim::quoted1252(ack->text);
    if (!ack->zeroHeader)
      event.text += " header " + sim::hexBytes(event.bytes.data(), sim::launcher::kAckHeaderBytes);
  } else {
    event.text = "to " + sim::recipientName(event.channel) + ": " +
                 sim::hexBytes(event.bytes.data(), event.bytes.size());
  }
  if (event.tag.empty()) event.tag = std::string(kind) + " " + std::to_string(event.client);
}

}  // namespace

void ConPrint(const wchar_t* format, ...) {
  std::vector<wchar_t> buffer(256);
  for (;;) {
    va_list args;
    va_start(args, format);
    const int written = std::vswprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (written >= 0) {
      ConPrint(std::wstring(buffer.data(), static_cast<std::size_t>(written)));
      return;
    }
    if (buffer.size() > (1u << 20)) {
      sim::transcript().add("error", "ConPrint: the format could not be printed");
      return;
    }
    buffer.resize(buffer.size() * 4);
  }
}

void ConPrint(const std::wstring& text) {
  sim::transcript().console(toUtf8(text));
}

void PrintUserCmdText(uint clientID, const std::wstring& text) {
  sim::transcript().add(clientTag("chat", clientID), toUtf8(text), clientID);
}

void CCmds::Print(const std::wstring& text) {
  DoPrint(text);
}

HK_ERROR HkFMsgSendChat(uint clientID, const char* data, uint size, uint channel) {
  sim::Event event;
  event.client = clientID;
  event.channel = channel;
  event.bytes.assign(data, data + size);
  if (!sim::connectedClient(clientID)) event.tag = clientTag("lost", clientID);
  event.makeText = &chatMessageText;
  sim::transcript().add(std::move(event));
  return sim::connectedClient(clientID) ? HKE_OK : HKE_INVALID_CLIENT_ID;
}
