#include "util/log_line.h"

#include <cstdint>

#include "util/operator_text.h"
#include "util/utf8.h"

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::error:
      return "error";
    case LogLevel::warning:
      return "warning";
    case LogLevel::info:
      return "info";
    case LogLevel::debug:
      return "debug";
  }
  return "?";
}

std::string utcTimeText(std::time_t when) {
  // Days to a civil date (the algorithm of H. Hinnant's "chrono-compatible
  // low-level date algorithms"): eras of 400 years starting on March 1st.
  const int64_t seconds = static_cast<int64_t>(when);
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  std::string text;
  const auto add = [&text](int64_t number, std::size_t width, char after) {
    std::string digits = std::to_string(number);
    if (digits.size() < width) text.append(width - digits.size(), '0');
    text += digits;
    if (after) text += after;
  };
  add(year, 4, '-');
  add(month, 2, '-');
  add(day, 2, 'T');
  add(rest / 3600, 2, ':');
  add(rest / 60 % 60, 2, ':');
  add(rest % 60, 2, 'Z');
  return text;
}

std::string logLine(std::time_t when, LogLevel level, std::wstring_view text) {
  std::string line = utcTimeText(when);
  line += ' ';
  const std::string name = logLevelName(level);
  line += name;
  line.append(name.size() < 8 ? 8 - name.size() : 1, ' ');
  line += toUtf8(escapeControls(text));
  line += '\n';
  return line;
}
