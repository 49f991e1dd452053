#pragma once
// What a new document records about when and by whom it was made.
#include <ctime>
#include <string>

namespace platform {
// The user's long date in the user's language, e.g. "Saturday, December 12, 2026".
std::wstring LongDateText(const std::tm& local);
// The long date as the C locale writes it, "Saturday, December 12, 2026": plain ASCII, for a
// file whose code page lacks the letters of the user's language.
std::wstring CLocaleLongDateText(const std::tm& local);
// The time of day on a 24-hour clock, "%H:%M:%S".
std::wstring Time24Text(const std::tm& local);
// "host\login" (short host name, a backslash, the login name); "name_here" when unknown.
std::wstring AccountName();
// The current local time.
std::tm LocalNow();
}  // namespace platform
