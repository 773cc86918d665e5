/*
 * Builds the report page by turning findings into a DOT graph that neato draws as SVG, and the
 * board summary into a gnuplot chart and a plain table. Both pictures are made as strings before
 * the output file is opened and written from top to bottom. A picture that comes back empty is
 * replaced on the page by its error text, so a missing drawing program does not make the result
 * false. Text from findings and error messages is escaped on its way into the HTML, while the SVG
 * goes in as markup.
 */
#include "html_page.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "gamedata/universe.h"
#include "plot/chart.h"
#include "plot/html_text.h"
#include "plot/run_program.h"

namespace check {

namespace {

const char* const kProblemColour = "#e06666";
const char* const kNoteColour = "#f6b26b";
const char* const kCleanColour = "#93c47d";

// The SVG that neato makes of the graph, from "<svg" on; empty when neato
// cannot be run.
std::string laidOut(const std::string& graph, std::string& error) {
  bool ran = false;
  const std::string out = plot::outputOf({"neato", "-Tsvg"}, graph, ran);
  // Graphviz puts an XML declaration and a doctype before the svg element, which have no place
  // inside an HTML body; output without "<svg" counts as a failure even if the program ran.
  const std::size_t start = out.find("<svg");
  if (!ran || start == std::string::npos) {
    error = "neato (Graphviz) could not lay out the map; install graphviz";
    return {};
  }
  return out.substr(start);
}

// The reward chart: per jump count the median reward as a bar and a line
// from the smallest to the largest, the offers that pay nothing marked.
plot::Chart rewardChart(const BoardSummary& summary) {
  plot::Chart chart;
  chart.name = "rewards";
  chart.style = plot::ChartStyle::rangeBars;
  chart.xLabel = "Jumps of the offer";
  chart.yLabel = "Reward (credits)";
  // Each jump count adds 90 to a base of 140, with 420 as the least width: 3 groups give 410 and
  // so 420, 4 groups give 500.
  chart.width = std::max(420, 140 + 90 * static_cast<int>(summary.rewardsByJumps.size()));
  chart.height = 320;
  plot::Series median{"median", "#6fa8dc", {}}, smallest{"smallest", "", {}}, largest{"largest", "", {}};
  for (const auto& [jumps, rewards] : summary.rewardsByJumps) {
    // The note takes the index of the category pushed next, so this must come before the push:
    // with two categories already there it marks index 2, the third.
    if (paysNothing(jumps, rewards))
      chart.notes.push_back({chart.categories.size(), "pay nothing", "#bb0000"});
    chart.categories.push_back(std::to_string(jumps) + " jumps\n" + std::to_string(rewards.size()) +
                               " offers");
    median.values.push_back(medianReward(rewards));
    // The first and last rewards are taken as the smallest and largest, which needs each list
    // sorted in ascending order and not empty.
    smallest.values.push_back(rewards.front());
    largest.values.push_back(rewards.back());
  }
  chart.series = {median, smallest, largest};
  return chart;
}

// The chart's numbers as a table, which the page keeps without gnuplot too.
std::string rewardTable(const BoardSummary& summary) {
  if (summary.rewardsByJumps.empty()) return {};
  std::ostringstream html;
  html << "<table id=\"reward-table\">\n<tr><th>jumps</th><th>offers</th><th>smallest</th><th>median</th>"
          "<th>largest</th></tr>\n";
  for (const auto& [jumps, rewards] : summary.rewardsByJumps)
    html << "<tr><td>" << jumps << " jumps</td><td>" << rewards.size() << " offers</td><td>"
         << rewards.front() << "</td><td>" << medianReward(rewards) << "</td><td>" << rewards.back()
         << "</td></tr>\n";
  html << "</table>\n";
  return html.str();
}

// The fields are escaped because they can hold text from the data files, and the row's class lets
// the page's style colour the severity cell.
std::string findingsTable(const std::vector<Finding>& findings) {
  std::ostringstream html;
  html << "<table id=\"findings\">\n<tr><th>severity</th><th>file</th><th>where</th><th>what</th>"
          "<th>what it does to the plugin</th></tr>\n";
  for (const Finding& finding : findings) {
    html << "<tr class=\"" << (finding.severity == Severity::problem ? "problem" : "note") << "\"><td>"
         << (finding.severity == Severity::problem ? "problem" : "note") << "</td><td>"
         << plot::htmlEscaped(finding.file) << "</td><td>" << plot::htmlEscaped(finding.where) << "</td><td>"
         << plot::htmlEscaped(finding.what) << "</td><td>" << plot::htmlEscaped(finding.effect)
         << "</td></tr>\n";
  }
  html << "</table>\n";
  return html.str();
}

}  // namespace

// Keeps the worst severity per system over both system fields of the findings, so a finding about
// a pair colours both nodes. Findings that name no system leave the map as it is.
std::string mapGraph(const std::vector<Finding>& findings) {
  std::map<std::string, Severity> worst;
  for (const Finding& finding : findings)
    for (const std::string* system : {&finding.system, &finding.otherSystem}) {
      if (system->empty()) continue;
      auto [it, added] = worst.emplace(*system, finding.severity);
      // A problem overrides an earlier note but a note does not override a problem, so the order
      // of findings does not matter: note, problem, note ends as problem.
      if (!added && finding.severity == Severity::problem) it->second = Severity::problem;
    }
  std::set<std::string> systems;
  for (const auto& [id, system] : systemById) systems.insert(system.nickname);
  std::ostringstream dot;
  dot << "graph systems {\n  overlap=false;\n  splines=true;\n"
         "  node [shape=ellipse, style=filled, fontname=\"sans-serif\"];\n";
  for (const std::string& system : systems) {
    auto it = worst.find(system);
    const char* colour = it == worst.end()                 ? kCleanColour
                         : it->second == Severity::problem ? kProblemColour
                                                           : kNoteColour;
    dot << "  \"" << system << "\" [fillcolor=\"" << colour << "\"];\n";
  }
  std::set<std::pair<std::string, std::string>> edges;
  // minmax puts the two names in alphabetical order, so a link from A to B and one from B to A
  // become one edge; a link from a system to itself is dropped.
  for (const SystemLink& link : systemLinks)
    if (link.first != link.second) edges.insert(std::minmax(link.first, link.second));
  for (const auto& [a, b] : edges) dot << "  \"" << a << "\" -- \"" << b << "\";\n";
  dot << "}\n";
  return dot.str();
}

bool writeHtmlPage(const std::filesystem::path& file, const std::vector<Finding>& findings,
                   const BoardSummary& summary, const std::string& gnuplot, std::string& error) {
  const std::string map = laidOut(mapGraph(findings), error);
  std::string chartError;
  // Without offers the chart is skipped, so gnuplot is not run and chartError stays empty.
  const std::string chart = summary.rewardsByJumps.empty()
                                ? std::string()
                                : plot::chartSvg(rewardChart(summary), gnuplot, chartError);
  // The map's error wins and the chart's fills in only when there is none, so the caller gets one
  // reason even if both drawings failed, while the page shows each in its own place. The caller
  // must pass error in empty, as nothing here clears it.
  if (error.empty()) error = chartError;
  std::ofstream out(file, std::ios::binary);
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  int problems = 0;
  for (const Finding& finding : findings)
    if (finding.severity == Severity::problem) ++problems;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>vexa-check</title>\n"
         "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
         "td,th{border:1px solid #ccc;padding:3px 6px;text-align:left;font-size:13px}"
         "tr.problem td:first-child{color:#b00}tr.note td:first-child{color:#a60}"
         ".key span{display:inline-block;width:1em;height:1em;margin:0 .3em 0 1em;vertical-align:middle}"
         "</style>\n</head>\n<body>\n<h1>vexa-check</h1>\n<p>"
      << problems << " problems, " << findings.size() - problems << " notes.</p>\n";
  out << "<h2>Systems and jump links</h2>\n<p class=\"key\"><span style=\"background:" << kProblemColour
      << "\"></span>a problem<span style=\"background:" << kNoteColour
      << "\"></span>notes only<span style=\"background:" << kCleanColour << "\"></span>nothing found</p>\n";
  out << "<div id=\"map\">\n"
      << (map.empty() ? "<p>" + plot::htmlEscaped(error) + "</p>\n" : map) << "</div>\n";
  out << "<h2>Trade rewards by jumps</h2>\n<p>Bars: the median reward of the first-dock offers; lines: "
         "from the smallest to the largest.</p>\n<div id=\"rewards\">\n"
      << (summary.rewardsByJumps.empty() ? "<p>No trade offers.</p>\n"
          : chart.empty()                ? "<p>" + plot::htmlEscaped(chartError) + "</p>\n"
                                         : chart)
      << "</div>\n"
      << rewardTable(summary);
  out << "<p>PvE offers not made for want of an enemy: " << summary.pveNotMade << " of " << summary.pveDraws
      << " draws.</p>\n";
  out << "<h2>Findings</h2>\n" << findingsTable(findings) << "</body>\n</html>\n";
  return static_cast<bool>(out);
}

}  // namespace check
