// The data check as one self-contained HTML page: the map of systems and
// jump links coloured by the findings (laid out by Graphviz's neato), a chart
// of trade rewards by jumps (drawn by gnuplot) and the findings as a table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "board_summary.h"
#include "finding.h"

namespace check {

// The map as DOT: one node per system of the catalogue, filled by its worst
// finding, and one edge per pair of systems that a link joins.
std::string mapGraph(const std::vector<Finding>& findings);

// Writes the page, its chart drawn by the program `gnuplot`. False, with the
// reason in `error`, when it cannot be written; when neato or gnuplot cannot
// be run the page says so in place of the map or the chart and `error` tells
// why, but the page is written.
bool writeHtmlPage(const std::filesystem::path& file, const std::vector<Finding>& findings,
                   const BoardSummary& summary, const std::string& gnuplot, std::string& error);

}  // namespace check
