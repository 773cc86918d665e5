// Charts drawn by gnuplot's SVG terminal, for the pages of the tools: bars
// stacked by series, lines, or bars with a range.
#pragma once

#include <string>
#include <vector>

namespace plot {

// A series of values, one per category of the chart.
struct Series {
  std::string name;    // the key's text
  std::string colour;  // "#rrggbb"
  std::vector<double> values;
};

enum class ChartStyle {
  stackedBars,  // the series stacked in one bar per category
  lines,        // one line with points per series
  rangeBars     // series 0 a bar, series 1 and 2 a line from low to high on it
};

// A note written in a category's place just above the axis ("pay nothing").
struct Note {
  std::size_t category = 0;
  std::string text, colour;
};

struct Chart {
  std::string name;  // the SVG's name (gnuplot's "name" of the terminal): letters, digits, _
  ChartStyle style = ChartStyle::stackedBars;
  std::vector<std::string> categories;  // the labels under the x axis ("\n" starts a line)
  std::vector<Series> series;
  std::string xLabel, yLabel;
  std::vector<Note> notes;
  int width = 860, height = 380;
};

// The gnuplot script that draws the chart as SVG on the standard output.
std::string gnuplotScript(const Chart& chart);

// The SVG that the program `gnuplot` draws of the chart, from "<svg" on;
// empty, with `error` saying so, when it cannot be run or draws nothing.
std::string chartSvg(const Chart& chart, const std::string& gnuplot, std::string& error);

}  // namespace plot
