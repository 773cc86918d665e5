// What the process writes to its standard error appears as transcript lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

#include "game/world.h"
#include "os/stderr_capture.h"
#include "output/transcript.h"

namespace {

std::vector<std::string> stderrLines() {
  std::vector<std::string> lines;
  for (const sim::Event* e : sim::transcript().eventsFrom(0, "stderr")) lines.push_back(e->text);
  return lines;
}

TEST(StderrCapture, LinesOfBothStreamsInOrderAndUnfinishedLinesAtTheEnd) {
  sim::reset();
  {
    sim::StderrCapture capture;
    std::fprintf(stderr, "Invalid bounty amount format\n");
    // The two umlaut bytes are single-byte characters; the transcript must hold them as UTF-8.
    std::cerr << "Die Listen m\xFC"
              << "ssen gleich gro\xDF sein.\n";
    std::fprintf(stderr, "half a line");
    // drain() passes on finished lines only and keeps "half a line" back. The text that follows
    // joins it, and the end of the capture hands the line over although no newline came.
    capture.drain();
    EXPECT_EQ(stderrLines(), (std::vector<std::string>{"Invalid bounty amount format",
                                                       "Die Listen müssen gleich groß sein."}));
    std::fprintf(stderr, ", finished later");
  }
  EXPECT_EQ(stderrLines().back(), "half a line, finished later");
}

}  // namespace
