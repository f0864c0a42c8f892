#include "host/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace novek::host {

namespace {

// The local broken-down time and the milliseconds of the current second.
bool now_local(std::tm& tm, int& millis) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  if (millis < 0) millis += 1000;
  return localtime_r(&t, &tm) != nullptr;
}

}  // namespace

std::string local_date_mdy() {
  std::tm tm{};
  int ms = 0;
  if (!now_local(tm, ms)) return "\?\?/\?\?/\?\?";
  char buf[40];  // room for any int values, so the edit is never cut
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
  return buf;
}

void local_date_time(std::string& date, std::string& time) {
  std::tm tm{};
  int ms = 0;
  if (!now_local(tm, ms)) {
    date = "        ";
    time = "          ";
    return;
  }
  char d[48], t[48];  // room for any int values, so the edit is never cut
  std::snprintf(d, sizeof d, "%04d%02d%02d", (tm.tm_year + 1900) % 10000, tm.tm_mon + 1, tm.tm_mday);
  std::snprintf(t, sizeof t, "%02d%02d%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  date = d;
  time = t;
}

int32_t hundredths_since_midnight() {
  std::tm tm{};
  int ms = 0;
  if (!now_local(tm, ms)) return 0;
  return static_cast<int32_t>(((tm.tm_hour * 60 + tm.tm_min) * 60 + tm.tm_sec) * 100 + ms / 10);
}

void reseed_random() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

}  // namespace novek::host
