/*
 * Keeps the events in order and hands each to the sink if one is set. Both add() forms, console()
 * and flushConsole() end in record(), which counts plugin errors and stores the event. With a sink
 * the text is made at once; without one, deferred texts wait until a reader asks.
 */
#include "output/transcript.h"

#include <cstdio>
#include <utility>

#include "platform/host.h"

namespace sim {

std::string Event::line() const {
  return "[" + tag + "] " + text;
}

void Transcript::record(Event event) {
  if (event.tag == "console" && event.text.rfind(kPluginErrorPrefix, 0) == 0) {
    ++pluginErrors_;
    lastPluginError_ = event.text;
  }
  events_.push_back(std::move(event));
  if (!sink) return;
  makeTexts();
  sink(events_.back());
}

void Transcript::makeTexts() const {
  for (; textDone_ < events_.size(); ++textDone_) {
    Event& event = events_[textDone_];
    if (!event.makeText) continue;
    event.makeText(event);
    // Clearing the function marks the text as made; textDone_ then keeps later calls from walking
    // over the event again.
    event.makeText = nullptr;
  }
}

const std::vector<Event>& Transcript::events() const {
  makeTexts();
  return events_;
}

void Transcript::add(Event event) {
  record(std::move(event));
}

void Transcript::add(std::string tag, std::string text, unsigned client) {
  Event event;
  event.tag = std::move(tag);
  event.text = std::move(text);
  event.client = client;
  add(std::move(event));
}

void Transcript::console(const std::string& utf8) {
  consoleText_ += utf8;
  for (char c : utf8) {
    if (c == '\n') {
      Event event;
      event.tag = "console";
      event.text = std::move(pendingConsole_);
      // A moved-from string has no guaranteed content, so it is emptied before the next line
      // collects in it.
      pendingConsole_.clear();
      record(std::move(event));
    } else {
      pendingConsole_ += c;
    }
  }
}

void Transcript::flushConsole() {
  if (pendingConsole_.empty()) return;
  Event event;
  event.tag = "console";
  event.text = std::move(pendingConsole_);
  pendingConsole_.clear();
  record(std::move(event));
}

std::vector<std::string> Transcript::linesFrom(std::size_t from) const {
  makeTexts();
  std::vector<std::string> lines;
  for (std::size_t i = from; i < events_.size(); ++i) lines.push_back(events_[i].line());
  return lines;
}

// The pointers lead into events_ and hold only until the next event is recorded or the transcript
// is cleared.
std::vector<const Event*> Transcript::eventsFrom(std::size_t from, const std::string& tag) const {
  makeTexts();
  std::vector<const Event*> found;
  for (std::size_t i = from; i < events_.size(); ++i)
    if (events_[i].tag == tag) found.push_back(&events_[i]);
  return found;
}

void Transcript::clear() {
  events_.clear();
  // This index counts into events_; left at its old value, it would make new events skip the
  // making of their text.
  textDone_ = 0;
  consoleText_.clear();
  pendingConsole_.clear();
}

void Transcript::reset() {
  clear();
  pluginErrors_ = 0;
  lastPluginError_.clear();
}

Transcript& transcript() {
  static Transcript instance;
  return instance;
}

std::string recipientName(unsigned recipient) {
  switch (recipient) {
    case 0x10000:
      return "universe";
    case 0x10001:
      return "system";
    case 0x10002:
      return "local";
    case 0x10003:
      return "group";
    default:
      break;
  }
  if (recipient >= 1 && recipient <= MAX_CLIENT_ID) return std::to_string(recipient);
  char buffer[16];
  // Any other ID is printed in hexadecimal, 0 as "0x0" and 0x20000 as "0x20000".
  std::snprintf(buffer, sizeof buffer, "0x%X", recipient);
  return buffer;
}

}  // namespace sim
