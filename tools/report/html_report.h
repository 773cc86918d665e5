// The report as one self-contained HTML page: the charts drawn by gnuplot
// (paid per hour by source, taken per hour, the money supply per day), the
// tables of the text and the flags.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "economy.h"
#include "flags.h"
#include "plot/chart.h"

namespace report {

// The charts of the page, as gnuplot draws them.
std::vector<plot::Chart> reportCharts(const Economy& economy);

// Writes the page with the program `gnuplot` drawing its charts. False, with
// the reason in `error`, when the file cannot be written; when gnuplot cannot
// be run the page says so in place of each chart, its tables are complete
// and `error` tells why, but the page is written.
bool writeReportPage(const std::filesystem::path& file, const Economy& economy,
                     const std::vector<Flag>& flags, const std::string& gnuplot, std::string& error);

}  // namespace report
