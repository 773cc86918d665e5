/*
 * Judges the events that followed one launcher message and adds the result to a tally. The first
 * byte of the message selects the acknowledgement number; a message on another channel, an empty
 * one or an unlisted kind must get no acknowledgement. Only after the right acknowledgement are
 * the replies counted, for the few requests whose number of replies is known beforehand.
 */
#include "launcher_check.h"

#include "output/text.h"

namespace {

constexpr unsigned kLauncherChannel = 0x20000;

// The PayloadID that a request kind is acknowledged with; 0 for unlisted kinds.
int payloadOf(char kind) {
  switch (kind) {
    case '4':
      return 52;
    case '6':
      return 54;
    case 'M':
      return 77;
    case 'V':
      return 86;
    case 'c':
      return 99;
    case 'w':
      return 119;
    case 'x':
      return 120;
    case 'z':
      return 122;
    default:
      return 0;
  }
}

// Matches the tag exactly and the text by its beginning; an empty start counts every event with
// the tag.
std::size_t countTagged(const std::vector<sim::Event>& events, const std::string& tag,
                        const std::string& start) {
  std::size_t n = 0;
  for (const sim::Event& e : events)
    if (e.tag == tag && e.text.rfind(start, 0) == 0) ++n;
  return n;
}

}  // namespace

void checkLauncherAnswer(LauncherTally& tally, unsigned client, unsigned recipient, const std::string& bytes,
                         bool selected, bool targetsPlayer, const std::vector<sim::Event>& events) {
  ++tally.requests;
  const std::string ackTag = "ack " + std::to_string(client);
  const std::string messageTag = "launcher " + std::to_string(client);
  const std::size_t acks = countTagged(events, ackTag, "");
  // The test for empty bytes must precede the read of bytes[0].
  const int payload = recipient == kLauncherChannel && !bytes.empty() ? payloadOf(bytes[0]) : 0;
  auto fail = [&](const std::string& what) {
    if (tally.violations.size() < 20)
      tally.violations.push_back(what + " for " + sim::quoted1252(bytes) + " from client " +
                                 std::to_string(client));
  };
  if (payload == 0) {
    if (acks != 0) fail("an acknowledgement");
    return;
  }
  // Only 'V' gets its text back: "Vabc" expects 86 and the quoted "abc", other kinds their number
  // and a quoted empty text.
  const std::string expected =
      std::to_string(payload) + " " + sim::quoted1252(bytes[0] == 'V' ? bytes.substr(1) : std::string());
  // The first count rules out extra acknowledgements, the second a single one with the wrong
  // content.
  if (acks != 1 || countTagged(events, ackTag, expected) != 1) {
    fail(std::to_string(acks) + " acknowledgements instead of one " + expected);
    return;
  }
  ++tally.acknowledged;
  // Replies fixed for every state: the mission list, the character sheet of a
  // playing character, the bounty answer for a player target.
  const std::string text = bytes.substr(1);
  std::size_t wanted = 0, got = 0;
  bool fixed = true;
  if (bytes[0] == 'M' && text.rfind("GET", 0) == 0) {
    wanted = 1;
    got = countTagged(events, messageTag, "77 ");
  } else if (bytes[0] == 'c' && text.rfind("LVLUP:", 0) != 0) {
    // Without a selected character the sheet must not be sent, so a reply then is a failure too.
    wanted = selected ? 1 : 0;
    got = countTagged(events, messageTag, "99 ");
  } else if (bytes[0] == '6' && text == "NEWTARGET") {
    wanted = targetsPlayer ? 1 : 0;
    got = countTagged(events, messageTag, "54 ");
  } else {
    fixed = false;
  }
  // Other requests count as acknowledged but not as answered.
  if (!fixed) return;
  if (got != wanted) {
    fail(std::to_string(got) + " replies instead of " + std::to_string(wanted));
    return;
  }
  ++tally.answered;
}
