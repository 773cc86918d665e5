/*
 * Builds the HTML page from a finished Economy and the list of flags. reportCharts turns the
 * hourly and daily figures into three chart descriptions; writeReportPage has them drawn as SVG
 * before it opens the output, then writes flags, charts and tables from top to bottom. Charts find
 * their places by index, so the order in reportCharts and the chartOr calls must change together.
 * Text from the ledger and the flags goes through htmlEscaped on its way into the page, while the
 * SVG goes in as it is.
 */
#include "html_report.h"

#include <fstream>
#include <sstream>

#include "plot/html_text.h"
#include "text_report.h"

namespace report {

namespace {

// The colours of the sources, in the order of Source.
const char* const kColours[kSourceCount] = {"#6fa8dc", "#93c47d", "#f6b26b", "#e06666", "#8e7cc3",
                                            "#999999", "#76a5af", "#ffd966", "#c27ba0"};

// `paid` chooses both the list of sources and the array the credits are read from. Labels and
// values come from the same walk over byHour, so the nth value of a series belongs to the nth
// hour.
plot::Chart hourChart(const Economy& economy, const char* name, bool paid, const char* yLabel) {
  plot::Chart chart;
  chart.name = name;
  chart.xLabel = "hour (the server's local time)";
  chart.yLabel = yLabel;
  // Drops the first five characters, which shortens the axis labels: a key 2024-03-05 14 becomes
  // 03-05 14h. substr throws std::out_of_range for a key of fewer than five characters.
  for (const auto& [hour, amounts] : economy.byHour) chart.categories.push_back(hour.substr(5) + "h");
  const auto add = [&](Source source) {
    // The enum value is the index of the colour. A source added to the enum needs a colour too:
    // with kSourceCount raised alone, its slot would be a null pointer.
    plot::Series series{sourceName(source), kColours[static_cast<int>(source)], {}};
    for (const auto& [hour, amounts] : economy.byHour)
      series.values.push_back(
          static_cast<double>((paid ? amounts.paid : amounts.taken)[static_cast<int>(source)].credits));
    chart.series.push_back(series);
  };
  if (paid)
    for (Source s : kPaying) add(s);
  else
    for (Source s : kTaking) add(s);
  return chart;
}

// The first row becomes the header. Cells are escaped here, so callers pass plain text; `id` is
// written as it is and must be a plain attribute value.
std::string htmlTable(const std::vector<std::vector<std::string>>& rows, const char* id) {
  std::ostringstream html;
  html << "<table id=\"" << id << "\">\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    html << "<tr>";
    for (const std::string& cell : rows[r])
      html << (r == 0 ? "<th>" : "<td>") << plot::htmlEscaped(cell) << (r == 0 ? "</th>" : "</td>");
    html << "</tr>\n";
  }
  html << "</table>\n";
  return html.str();
}

// Takes a fraction, not a percentage: 0.256 gives 25.6%. snprintf cuts off what does not fit in
// the 16 bytes.
std::string percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100);
  return text;
}

}  // namespace

// writeReportPage relies on this order: 0 is credits paid, 1 credits taken, 2 the money lines.
std::vector<plot::Chart> reportCharts(const Economy& economy) {
  std::vector<plot::Chart> charts{hourChart(economy, "paid", true, "credits paid"),
                                  hourChart(economy, "taken", false, "credits taken")};
  plot::Chart money;
  money.name = "money";
  money.style = plot::ChartStyle::lines;
  money.xLabel = "day";
  money.yLabel = "credits";
  plot::Series net{"paid minus taken", "#e06666", {}},
      total{"in the game since the first day", "#6fa8dc", {}};
  for (const DayMoney& d : economy.days) {
    money.categories.push_back(d.day);
    net.values.push_back(static_cast<double>(d.net));
    total.values.push_back(static_cast<double>(d.total));
  }
  // The series are copied into the chart here, so this has to follow the loop that fills them.
  money.series = {net, total};
  charts.push_back(money);
  return charts;
}

bool writeReportPage(const std::filesystem::path& file, const Economy& economy,
                     const std::vector<Flag>& flags, const std::string& gnuplot, std::string& error) {
  std::vector<std::string> svgs;
  for (const plot::Chart& chart : reportCharts(economy)) {
    std::string chartError;
    // With no rows gnuplot is not run, yet an empty string still takes the chart's slot, so that
    // svgs keeps the indices of reportCharts.
    svgs.push_back(economy.rows == 0 ? std::string() : plot::chartSvg(chart, gnuplot, chartError));
    // Touched only when a chart fails, so a later success does not clear it; after several
    // failures the last message remains.
    if (!chartError.empty()) error = chartError;
  }
  // Reads `error` at the time of the call, so it must run after the drawing loop. An empty SVG is
  // replaced by a paragraph with the reason.
  const auto chartOr = [&](std::size_t i, const char* id) {
    std::string html = "<div class=\"chart\" id=\"" + std::string(id) + "\">\n";
    if (!svgs[i].empty())
      html += svgs[i];
    else
      html += "<p class=\"no-chart\">" +
              plot::htmlEscaped(economy.rows == 0 ? "No ledger rows in the period."
                                                  : error + "; the tables below are complete.") +
              "</p>\n";
    return html + "</div>\n";
  };
  // Binary mode keeps the newlines as written on platforms that would translate them.
  std::ofstream out(file, std::ios::binary);
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>vexa-report</title>\n"
         "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:1em}"
         "td,th{border:1px solid #ccc;padding:3px 6px;text-align:right;font-size:13px}"
         "td:first-child,th:first-child{text-align:left}.flag{border-left:4px solid #b00;padding-left:.8em;"
         "margin:1em 0}.flag h3{margin:.2em 0;color:#b00}.flag "
         "pre{font-size:12px;background:#f6f6f6;padding:4px}"
         "</style>\n</head>\n<body>\n<h1>vexa-report</h1>\n";
  out << "<p>" << economy.rows << " ledger rows"
      << (economy.rows
              ? " from " + plot::htmlEscaped(economy.first) + " to " + plot::htmlEscaped(economy.last)
              : std::string())
      << ", " << economy.earners.size() << " characters paid, " << flags.size() << " flags.</p>\n";

  out << "<h2>Flags</h2>\n";
  if (flags.empty()) out << "<p>Nothing flagged.</p>\n";
  for (const Flag& flag : flags) {
    std::string names;
    // The separator goes in only once a name is there, so two names read as A and B.
    for (const std::string& name : flag.names) names += (names.empty() ? "" : " and ") + name;
    out << "<div class=\"flag\"><h3>" << plot::htmlEscaped(flag.what) << ": " << plot::htmlEscaped(names)
        << "</h3>\n<p>" << plot::htmlEscaped(flag.evidence) << "</p>\n<p><em>Suggests:</em> "
        << plot::htmlEscaped(flag.suggests) << "</p>\n<pre>";
    for (const LedgerRow& row : flag.lines) out << plot::htmlEscaped(ledgerLine(row)) << "\n";
    out << "</pre></div>\n";
  }

  out << "<h2>Credits paid per hour, by source</h2>\n" << chartOr(0, "paid-chart");
  out << "<h2>Credits taken per hour</h2>\n" << chartOr(1, "taken-chart");
  out << "<h2>Money supply per day</h2>\n" << chartOr(2, "money-chart");
  std::vector<std::vector<std::string>> days{
      {"day", "paid", "taken", "net", "in the game since the first day"}};
  for (const DayMoney& d : economy.days)
    days.push_back({d.day, std::to_string(d.paid), std::to_string(d.taken), std::to_string(d.net),
                    std::to_string(d.total)});
  out << htmlTable(days, "money");

  out << "<h2>Top earners</h2>\n";
  std::vector<std::vector<std::string>> earners{{"character", "credits", "share", "XP", "sources"}};
  // The front of the list is taken in the order it has; nothing is sorted here. std::min keeps the
  // loop inside a list shorter than kTopEarners.
  for (std::size_t i = 0; i < std::min(kTopEarners, economy.earners.size()); ++i) {
    const Earner& e = economy.earners[i];
    std::string sources;
    // Sources without credits are left out, and the others show amounts, such as trade missions
    // 1200, NPC kills 300. When none is left the cell gets a dash.
    for (Source s : kPaying)
      if (const int64_t c = e.credits[static_cast<int>(s)]; c != 0)
        sources += (sources.empty() ? "" : ", ") + std::string(sourceName(s)) + " " + std::to_string(c);
    earners.push_back({e.charname, std::to_string(e.paid.credits), percent(e.share),
                       std::to_string(e.paid.xp), sources.empty() ? "-" : sources});
  }
  out << htmlTable(earners, "earners");

  // Two passes over the same code: 1 for credits, then 0 for XP. Header and cells both run through
  // kPaying and then kTaking, which keeps a number under its source.
  for (int credits = 1; credits >= 0; --credits) {
    out << "<h2>" << (credits ? "Credits" : "XP") << " per hour, by source</h2>\n";
    std::vector<std::vector<std::string>> rows{{"hour"}};
    for (Source s : kPaying) rows[0].push_back(sourceName(s));
    for (Source s : kTaking) rows[0].push_back(std::string("taken: ") + sourceName(s));
    for (const auto& [hour, amounts] : economy.byHour) {
      std::vector<std::string> row{hour + ":00"};
      for (Source s : kPaying) {
        const Amounts& a = amounts.paid[static_cast<int>(s)];
        row.push_back(std::to_string(credits ? a.credits : a.xp));
      }
      for (Source s : kTaking) {
        const Amounts& a = amounts.taken[static_cast<int>(s)];
        row.push_back(std::to_string(credits ? a.credits : a.xp));
      }
      rows.push_back(row);
    }
    out << htmlTable(rows, credits ? "credits-per-hour" : "xp-per-hour");
  }
  out << "</body>\n</html>\n";
  // A stream's error bits stay set, so a failure noticed in an earlier write also gives false
  // here.
  return static_cast<bool>(out);
}

}  // namespace report
