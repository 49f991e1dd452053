#include <windows.h>
#define SECURITY_WIN32
#include <secext.h>

#include "platform/local_info.h"

namespace platform {
namespace {
SYSTEMTIME SystemTimeOf(const std::tm& local) {
    SYSTEMTIME time{};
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
std::string Text(const char* buffer, int written) {
    return written > 1 ? std::string(buffer, static_cast<size_t>(written - 1)) : std::string();
}
}  // namespace

std::string LongDateText(const std::tm& local) {
    const SYSTEMTIME time = SystemTimeOf(local);
    char buffer[64];
    return Text(buffer, GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &time, nullptr, buffer,
                                       sizeof buffer));
}

std::string Time24Text(const std::tm& local) {
    const SYSTEMTIME time = SystemTimeOf(local);
    char buffer[64];
    return Text(buffer, GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT, &time, nullptr,
                                       buffer, sizeof buffer));
}

std::string AccountName() {
    // The security-accounts-manager form: the domain (the computer's name outside a domain),
    // a backslash and the user's name.
    char name[256];
    ULONG size = sizeof name;
    if (GetUserNameExA(NameSamCompatible, name, &size) && size > 0) return std::string(name, size);
    return "name_here";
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
    local.tm_isdst = -1;
    return local;
}
}  // namespace platform
