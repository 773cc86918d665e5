/*
 * Turns a chart into a gnuplot script and, through outputOf, into SVG text. The script carries its
 * own data as an inline block, one row per category, which the plot commands read by column
 * number: column 1 is the category's index and series k is column k + 2. Labels, ticks and notes
 * use that same index as their x position, so the block and the plot commands must change
 * together.
 */
#include "chart.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "run_program.h"

namespace plot {

namespace {

// A text as a gnuplot string in double quotes: "\n" is kept as its escape,
// quotes and backslashes are escaped, other control characters dropped.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else if (static_cast<unsigned char>(c) >= 0x20)
      out += c;
  }
  return out + "\"";
}

// Six significant digits: 1234567 is written as 1.23457e+06, which gnuplot reads as a number.
std::string value(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

}  // namespace

std::string gnuplotScript(const Chart& chart) {
  std::ostringstream s;
  s << "set terminal svg size " << chart.width << "," << chart.height << " noenhanced font \"sans,11\" name "
    << quoted(chart.name) << "\n";
  s << "set output\nset encoding utf8\n";
  s << "$data << EOD\n";
  // A series shorter than the category list is filled up with 0, because a missing column would
  // shift the later series to the left.
  for (std::size_t i = 0; i < chart.categories.size(); ++i) {
    s << i;
    for (const Series& series : chart.series)
      s << " " << value(i < series.values.size() ? series.values[i] : 0);
    s << "\n";
  }
  s << "EOD\n";
  s << "set xlabel " << quoted(chart.xLabel) << "\nset ylabel " << quoted(chart.yLabel) << "\n";
  s << "set xtics (";
  // Places each label at its row's index, giving for example ("Mon" 0, "Tue" 1).
  for (std::size_t i = 0; i < chart.categories.size(); ++i)
    s << (i ? ", " : "") << quoted(chart.categories[i]) << " " << i;
  s << ")\n";
  if (chart.categories.size() > 12) s << "set xtics rotate by -45\n";
  // Leaves a margin beyond half a box (0.35) on both sides: 12 categories give -0.6 to 11.6.
  s << "set xrange [-0.6:" << value(static_cast<double>(chart.categories.size()) - 0.4) << "]\n";
  // Whole numbers on the y axis, at least up to 5.
  double highest = 0;
  for (const Series& series : chart.series)
    for (double v : series.values) highest = std::max(highest, v);
  s << "set yrange [0:" << (highest < 5 ? "5" : "*")
    << "]\nset format y \"%.0f\"\nset grid ytics\nset key outside right top\n";
  s << "set style fill solid 0.85 border rgb \"#333333\"\nset boxwidth 0.7\n";
  for (const Note& note : chart.notes)
    s << "set label " << quoted(note.text) << " at " << note.category << ", graph 0.03 center tc rgb "
      << quoted(note.colour) << "\n";
  s << "plot ";
  const std::size_t n = chart.series.size();
  if (chart.style == ChartStyle::stackedBars) {
    // Each bar drawn as the sum of its series up to it, the largest first.
    for (std::size_t k = n; k-- > 0;) {
      // For k = 2 this gives $2+$3+$4. The tallest sum is drawn first and the shorter ones over
      // it, so each colour stays visible only in its own part of the bar.
      std::string sum;
      for (std::size_t j = 0; j <= k; ++j) sum += (j ? "+$" : "$") + std::to_string(j + 2);
      s << "$data using 1:(" << sum << ") with boxes lc rgb " << quoted(chart.series[k].colour) << " title "
        << quoted(chart.series[k].name) << (k ? ", " : "\n");
    }
  } else if (chart.style == ChartStyle::lines) {
    for (std::size_t k = 0; k < n; ++k)
      s << "$data using 1:" << k + 2 << " with linespoints lw 2 pt 7 lc rgb "
        << quoted(chart.series[k].colour) << " title " << quoted(chart.series[k].name)
        << (k + 1 < n ? ", " : "\n");
  } else {
    // Column 2 is the bar's height; columns 3 and 4 are the low and high ends of the line drawn on
    // it.
    s << "$data using 1:2 with boxes lc rgb " << quoted(n > 0 ? chart.series[0].colour : "#6fa8dc")
      << " title " << quoted(n > 0 ? chart.series[0].name : "") << ", $data using 1:2:3:4 with yerrorbars"
      << " lc rgb \"#000000\" pt -1 lw 1.5 title "
      << quoted(n > 2 ? chart.series[1].name + " to " + chart.series[2].name : "") << "\n";
  }
  return s.str();
}

std::string chartSvg(const Chart& chart, const std::string& gnuplot, std::string& error) {
  bool ran = false;
  const std::string out = outputOf({gnuplot}, gnuplotScript(chart), ran);
  // Drops what gnuplot prints before the element, such as the XML declaration, so that the result
  // can stand inside an HTML page.
  const std::size_t start = out.find("<svg");
  if (!ran || start == std::string::npos) {
    error = "the charts need gnuplot, which could not be run (\"" + gnuplot + "\"); install gnuplot-nox";
    return {};
  }
  return out.substr(start);
}

}  // namespace plot
