/*
 * Formats a wall-clock time as UTC text with milliseconds.
 */
#include "sdk/common/wall_clock.hpp"

#include <cstdio>
#include <ctime>

namespace fw::sdk {

std::string isoUtc(WallTime time) {
  using namespace std::chrono;
  const auto millis = floor<milliseconds>(time.time_since_epoch()).count();
  // Rounds down before 1970 too, so milliPart stays within 0 to 999: -1 ms gives second -1 and 999
  // ms, written as 23:59:59.999.
  const auto secondsPart = static_cast<std::time_t>(millis >= 0 ? millis / 1000 : (millis - 999) / 1000);
  const int milliPart = static_cast<int>(millis - static_cast<long long>(secondsPart) * 1000);
  std::tm utc{};
  gmtime_r(&secondsPart, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, milliPart);
  return text;
}

}  // namespace fw::sdk
