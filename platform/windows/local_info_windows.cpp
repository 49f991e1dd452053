/*
 * Formats dates and times with the Windows date and time API, after turning a std::tm into a
 * SYSTEMTIME. It also reads the current local time into a std::tm and gets the user's account
 * name. Each formatter writes into a 128-character buffer, and a failure leaves its text empty.
 */
#include <windows.h>
#define SECURITY_WIN32
#include <secext.h>

#include "platform/local_info.h"

namespace platform {
namespace {
SYSTEMTIME SystemTimeOf(const std::tm& local) {
    SYSTEMTIME time{};
    // std::tm counts years from 1900 and months from 0, so tm_mon 11 becomes wMonth 12.
    // Milliseconds stay zero.
    time.wYear = static_cast<WORD>(local.tm_year + 1900);
    time.wMonth = static_cast<WORD>(local.tm_mon + 1);
    time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time.wDay = static_cast<WORD>(local.tm_mday);
    time.wHour = static_cast<WORD>(local.tm_hour);
    time.wMinute = static_cast<WORD>(local.tm_min);
    time.wSecond = static_cast<WORD>(local.tm_sec);
    return time;
}

// A formatting that fails leaves its part empty.
std::wstring Text(const wchar_t* buffer, int written) {
    // The count includes the terminating null, and a failure returns 0, so only counts above 1
    // give text.
    return written > 1 ? std::wstring(buffer, static_cast<size_t>(written - 1)) : std::wstring();
}
}  // namespace

std::wstring LongDateText(const std::tm& local) {
    const SYSTEMTIME time = SystemTimeOf(local);
    wchar_t buffer[128];
    // The buffer length is passed in characters, not bytes.
    return Text(buffer, GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &time, nullptr, buffer,
                                       sizeof buffer / sizeof buffer[0]));
}

std::wstring CLocaleLongDateText(const std::tm& local) {
    const SYSTEMTIME time = SystemTimeOf(local);
    wchar_t buffer[128];
    // The invariant locale with a fixed picture gives the same names whatever the user's region
    // settings.
    return Text(buffer, GetDateFormatW(LOCALE_INVARIANT, 0, &time, L"dddd, MMMM d, yyyy", buffer,
                                       sizeof buffer / sizeof buffer[0]));
}

std::wstring Time24Text(const std::tm& local) {
    const SYSTEMTIME time = SystemTimeOf(local);
    wchar_t buffer[128];
    // Gives the 24-hour clock even where the user's format uses 12 hours.
    return Text(buffer, GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT, &time, nullptr,
                                       buffer, sizeof buffer / sizeof buffer[0]));
}

std::wstring AccountName() {
    // The security-accounts-manager form: the domain (the computer's name outside a domain),
    // a backslash and the user's name.
    wchar_t name[256];
    ULONG size = sizeof name / sizeof name[0];
    // On success size holds the characters written, without the null.
    if (GetUserNameExW(NameSamCompatible, name, &size) && size > 0) return std::wstring(name, size);
    return L"name_here";
}

std::tm LocalNow() {
    SYSTEMTIME time{};
    GetLocalTime(&time);
    std::tm local{};
    local.tm_year = time.wYear - 1900;
    local.tm_mon = time.wMonth - 1;
    local.tm_mday = time.wDay;
    local.tm_wday = time.wDayOfWeek;
    local.tm_hour = time.wHour;
    local.tm_min = time.wMinute;
    local.tm_sec = time.wSecond;
    // SYSTEMTIME says nothing about daylight saving, so the flag is left for mktime to work out.
    local.tm_isdst = -1;
    return local;
}
}  // namespace platform
