#include "html_page.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "gamedata/universe.h"

namespace check {

namespace {

const char* const kProblemColour = "#e06666";
const char* const kNoteColour = "#f6b26b";
const char* const kCleanColour = "#93c47d";

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The SVG that neato makes of the graph, without the XML prolog; empty when
// neato cannot be run.
std::string laidOut(const std::string& graph, std::string& error) {
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("vexa-check-" + std::to_string(getpid()));
  const std::filesystem::path dot = base.string() + ".dot";
  const std::filesystem::path svg = base.string() + ".svg";
  std::ofstream(dot) << graph;
  const std::string command = "neato -Tsvg -o '" + svg.string() + "' '" + dot.string() + "'";
  const int status = std::system(command.c_str());
  std::string out = status == 0 ? readFile(svg) : std::string();
  std::error_code ignored;
  std::filesystem::remove(dot, ignored);
  std::filesystem::remove(svg, ignored);
  const std::size_t start = out.find("<svg");
  if (start == std::string::npos) {
    error = "neato (Graphviz) could not lay out the map; install graphviz";
    return {};
  }
  return out.substr(start);
}

std::string rewardChart(const BoardSummary& summary) {
  if (summary.rewardsByJumps.empty()) return "<p>No trade offers.</p>\n";
  int highest = 1;
  for (const auto& [jumps, rewards] : summary.rewardsByJumps) highest = std::max(highest, rewards.back());
  const int barWidth = 60, gap = 20, height = 240, left = 80, top = 20, bottom = top + height;
  // Wide enough for the label of the jumps' axis under a single bar.
  const int width =
      std::max(left + 160, left + static_cast<int>(summary.rewardsByJumps.size()) * (barWidth + gap) + gap);
  auto y = [&](int reward) {
    return bottom - static_cast<int>(static_cast<long long>(reward) * height / highest);
  };
  std::ostringstream svg;
  svg << "<svg id=\"rewards\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
      << bottom + 64 << "\">\n";
  svg << "<line x1=\"" << left << "\" y1=\"" << bottom << "\" x2=\"" << width << "\" y2=\"" << bottom
      << "\" stroke=\"black\"/>\n";
  svg << "<line x1=\"" << left << "\" y1=\"" << top << "\" x2=\"" << left << "\" y2=\"" << bottom
      << "\" stroke=\"black\"/>\n";
  svg << "<text x=\"" << left - 4 << "\" y=\"" << top + 4 << "\" font-size=\"12\" text-anchor=\"end\">"
      << highest << "</text>\n";
  svg << "<text x=\"" << left - 4 << "\" y=\"" << bottom + 4
      << "\" font-size=\"12\" text-anchor=\"end\">0</text>\n";
  svg << "<text id=\"y-axis-label\" transform=\"rotate(-90)\" x=\"" << -(top + height / 2)
      << "\" y=\"14\" font-size=\"12\" text-anchor=\"middle\">Reward (credits)</text>\n";
  svg << "<text id=\"x-axis-label\" x=\"" << (left + width) / 2 << "\" y=\"" << bottom + 56
      << "\" font-size=\"12\" text-anchor=\"middle\">Jumps of the offer</text>\n";
  int x = left + gap;
  for (const auto& [jumps, rewards] : summary.rewardsByJumps) {
    const int median = medianReward(rewards);
    const bool nothing = paysNothing(jumps, rewards);
    const int centre = x + barWidth / 2;
    svg << "<rect x=\"" << x << "\" y=\"" << y(median) << "\" width=\"" << barWidth << "\" height=\""
        << bottom - y(median) << "\" fill=\"#6fa8dc\"><title>" << jumps << " jumps: " << rewards.size()
        << " offers, median " << median << (nothing ? std::string(" (") + kPayNothing + ")" : std::string())
        << "</title></rect>\n";
    svg << "<line x1=\"" << centre << "\" y1=\"" << y(rewards.back()) << "\" x2=\"" << centre << "\" y2=\""
        << y(rewards.front()) << "\" stroke=\"black\"/>\n";
    if (nothing)
      svg << "<text x=\"" << centre << "\" y=\"" << bottom - 6
          << "\" font-size=\"11\" fill=\"#b00\" text-anchor=\"middle\">pay nothing</text>\n";
    svg << "<text x=\"" << centre << "\" y=\"" << bottom + 16 << "\" font-size=\"12\" text-anchor=\"middle\">"
        << jumps << " jumps</text>\n";
    svg << "<text x=\"" << centre << "\" y=\"" << bottom + 32 << "\" font-size=\"11\" text-anchor=\"middle\">"
        << rewards.size() << " offers</text>\n";
    x += barWidth + gap;
  }
  svg << "</svg>\n";
  return svg.str();
}

std::string findingsTable(const std::vector<Finding>& findings) {
  std::ostringstream html;
  html << "<table id=\"findings\">\n<tr><th>severity</th><th>file</th><th>where</th><th>what</th>"
          "<th>what it does to the plugin</th></tr>\n";
  for (const Finding& finding : findings) {
    html << "<tr class=\"" << (finding.severity == Severity::problem ? "problem" : "note") << "\"><td>"
         << (finding.severity == Severity::problem ? "problem" : "note") << "</td><td>"
         << escaped(finding.file) << "</td><td>" << escaped(finding.where) << "</td><td>"
         << escaped(finding.what) << "</td><td>" << escaped(finding.effect) << "</td></tr>\n";
  }
  html << "</table>\n";
  return html.str();
}

}  // namespace

std::string mapGraph(const std::vector<Finding>& findings) {
  std::map<std::string, Severity> worst;
  for (const Finding& finding : findings)
    for (const std::string* system : {&finding.system, &finding.otherSystem}) {
      if (system->empty()) continue;
      auto [it, added] = worst.emplace(*system, finding.severity);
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
  for (const SystemLink& link : systemLinks)
    if (link.first != link.second) edges.insert(std::minmax(link.first, link.second));
  for (const auto& [a, b] : edges) dot << "  \"" << a << "\" -- \"" << b << "\";\n";
  dot << "}\n";
  return dot.str();
}

bool writeHtmlPage(const std::filesystem::path& file, const std::vector<Finding>& findings,
                   const BoardSummary& summary, std::string& error) {
  const std::string map = laidOut(mapGraph(findings), error);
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
  out << "<div id=\"map\">\n" << (map.empty() ? "<p>" + escaped(error) + "</p>\n" : map) << "</div>\n";
  out << "<h2>Trade rewards by jumps</h2>\n<p>Bars: the median reward of the first-dock offers; lines: "
         "from the smallest to the largest.</p>\n"
      << rewardChart(summary);
  out << "<p>PvE offers not made for want of an enemy: " << summary.pveNotMade << " of " << summary.pveDraws
      << " draws.</p>\n";
  out << "<h2>Findings</h2>\n" << findingsTable(findings) << "</body>\n</html>\n";
  return static_cast<bool>(out);
}

}  // namespace check
