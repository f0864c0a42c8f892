// Local date, time of day and the timer behind the elapsed-time clock.
#pragma once

#include <cstdint>
#include <string>

namespace novek::host {

// The local date as "MM/DD/YY" (month, day, two-digit year).
std::string local_date_mdy();

// The local date as "CCYYMMDD" and the time of day as "hhmmss.sss".
void local_date_time(std::string& date, std::string& time);

// Hundredths of a second since local midnight.
int32_t hundredths_since_midnight();

// Reseeds the C library's random-number generator from the clock.
void reseed_random();

}  // namespace novek::host
