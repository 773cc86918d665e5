#include "util/local_time.h"

std::string localTimeText(std::time_t when, const char* format) {
  char text[32] = {};
  std::tm local{};
  if (const std::tm* parts = std::localtime(&when)) local = *parts;
  std::strftime(text, sizeof text, format, &local);
  return text;
}
