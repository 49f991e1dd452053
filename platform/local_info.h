#pragma once
// What a new document records about when and by whom it was made.
#include <ctime>
#include <string>

namespace platform {
// The user's long date, e.g. "Saturday, December 12, 2026", in the locale's character set.
std::string LongDateText(const std::tm& local);
// The time of day on a 24-hour clock, "%H:%M:%S".
std::string Time24Text(const std::tm& local);
// "host\login" (short host name, a backslash, the login name); "name_here" when unknown.
std::string AccountName();
// The current local time.
std::tm LocalNow();
}  // namespace platform
