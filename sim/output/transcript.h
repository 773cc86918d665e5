// The observable output of the simulated server, in the order it happened: one
// event per line, each with a tag naming its kind and client and the exact
// text. vexa-sim prints it as it grows; tests inspect it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace sim {

struct Event {
  std::string tag;                   // "console", "chat 3", "launcher 3", ...
  std::string text;                  // UTF-8
  std::vector<unsigned char> bytes;  // the raw message where there is one
  unsigned client = 0;
  unsigned channel = 0;
  // Makes the text (and the tag, where it is empty) from the raw message; the
  // transcript calls it once, when the event is first printed or read.
  void (*makeText)(Event&) = nullptr;

  // "[tag] text", the form vexa-sim prints.
  std::string line() const;
};

// The start of the console line with which VEXA reports an error of its own
// that it caught at its callback boundary.
inline constexpr const char* kPluginErrorPrefix = "VEXA: error in ";

class Transcript {
 public:
  // Records one event. A console line is recorded when it is complete, so an
  // event raised while a console line is still open comes before that line.
  void add(Event event);
  void add(std::string tag, std::string text, unsigned client = 0);
  // Console text as ConPrint wrote it; every "\n" completes a console event.
  void console(const std::string& utf8);
  // Emits a console line that has no "\n" yet as its own event.
  void flushConsole();

  const std::vector<Event>& events() const;
  // Everything ConPrint wrote, exactly, as UTF-8.
  const std::string& consoleText() const { return consoleText_; }
  // The events from index `from` on, as printed lines.
  std::vector<std::string> linesFrom(std::size_t from) const;
  // The events from index `from` on with this tag.
  std::vector<const Event*> eventsFrom(std::size_t from, const std::string& tag) const;
  std::size_t size() const { return events_.size(); }
  // Forgets the events and the console text; the count of plugin errors stays.
  void clear();

  // Console lines that report a plugin error (kPluginErrorPrefix) since the last reset.
  std::size_t pluginErrors() const { return pluginErrors_; }
  // The last of those lines; empty before the first.
  const std::string& lastPluginError() const { return lastPluginError_; }
  // Empties everything, the count of plugin errors too.
  void reset();

  // Called with every new event (vexa-sim prints through it).
  std::function<void(const Event&)> sink;

 private:
  // Events from textDone_ on may still have to make their text.
  mutable std::vector<Event> events_;
  mutable std::size_t textDone_ = 0;
  std::string consoleText_;
  std::string pendingConsole_;
  std::size_t pluginErrors_ = 0;
  std::string lastPluginError_;

  void record(Event event);
  // Makes the text of every event that has none yet.
  void makeTexts() const;
};

// The transcript of the process.
Transcript& transcript();

// A chat recipient as the transcript names it: "universe", "system", "local",
// "group", a client's number, or the ID in hexadecimal.
std::string recipientName(unsigned recipient);

}  // namespace sim
