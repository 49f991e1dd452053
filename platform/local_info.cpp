/*
 * Formats the local time and the account for a new document. Results of the user's locale are
 * widened through LocaleToWide; the C-locale date is widened byte by byte.
 */
#include "platform/local_info.h"

#include <locale.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>

#include "platform/locale_text.h"

namespace platform {
namespace {
constexpr char kLongDate[] = "%A, %B %-d, %Y";

// A failed formatting leaves its part empty.
std::string Format(const char* format, const std::tm& local) {
    char buffer[128];
    return std::string(buffer, std::strftime(buffer, sizeof buffer, format, &local));
}
}  // namespace

std::wstring LongDateText(const std::tm& local) { return LocaleToWide(Format(kLongDate, local)); }

std::wstring CLocaleLongDateText(const std::tm& local) {
    // A locale of its own gives the C names whatever the process locale is, and is freed before
    // its ASCII bytes are widened one to one.
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c == static_cast<locale_t>(0)) return {};
    char buffer[128];
    const size_t length = strftime_l(buffer, sizeof buffer, kLongDate, &local, c);
    freelocale(c);
    return std::wstring(buffer, buffer + length);
}

std::wstring Time24Text(const std::tm& local) { return LocaleToWide(Format("%H:%M:%S", local)); }

std::wstring AccountName() {
    char host[HOST_NAME_MAX + 1] = {};
    // Passing one byte less than the buffer keeps its zeroed last byte, so the name always ends
    // even if gethostname truncates it.
    if (gethostname(host, sizeof host - 1) != 0) return L"name_here";
    std::string shortHost(host);
    // Cuts at the first dot; with no dot, find gives npos and substr keeps the whole name.
    shortHost = shortHost.substr(0, shortHost.find('.'));

    std::string login;
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) login = entry->pw_name;
    if (shortHost.empty() || login.empty()) return L"name_here";
    return LocaleToWide(shortHost + "\\" + login);
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
}  // namespace platform
