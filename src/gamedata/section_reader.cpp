/*
 * Drives the INI reader through a file and hands each section to the callbacks of its handler. A
 * conversion error thrown by a callback ends only that section, and reading goes on with the next.
 */
#include "gamedata/section_reader.h"

#include <stdexcept>

#include "platform/host.h"
#include "util/console.h"
#include "util/text_format.h"

bool readSections(const std::string& path, const std::vector<SectionHandler>& handlers) {
  INI_Reader reader;
  if (!reader.open(path.c_str(), false)) return false;
  unsigned sectionNumber = 0;
  while (reader.read_header()) {
    ++sectionNumber;
    const SectionHandler* handler = nullptr;
    // The first handler with a matching header wins.
    for (const SectionHandler& h : handlers)
      if (reader.is_header(h.header)) {
        handler = &h;
        break;
      }
    if (handler == nullptr) continue;
    // `begin` and `end` may be null; `line` is called unchecked and must be set.
    if (handler->begin) handler->begin();
    bool failed = false;
    auto report = [&](const std::exception& error) {
      consoleWarning(formatText(L"Gamedata error: {}, section {} [{}], key {}: {}; section skipped\n",
                                stows(path), sectionNumber, stows(reader.get_header_ptr()),
                                stows(reader.get_name_ptr()), stows(error.what())));
      failed = true;
    };
    // Testing `failed` first leaves the remaining keys unread.
    while (!failed && reader.read_value()) {
      try {
        handler->line(reader);
      } catch (const std::invalid_argument& error) {
        report(error);
      } catch (const std::out_of_range& error) {
        report(error);
      }
    }
    if (!failed && handler->end) handler->end();
  }
  reader.close();
  return true;
}
