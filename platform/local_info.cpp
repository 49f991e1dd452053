#include "platform/local_info.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>

namespace platform {
namespace {
std::string Format(const char* format, const std::tm& local) {
    char buffer[64];
    const size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, length);  // a failed formatting leaves its part empty
}
}  // namespace

std::string LongDateText(const std::tm& local) { return Format("%A, %B %-d, %Y", local); }

std::string Time24Text(const std::tm& local) { return Format("%H:%M:%S", local); }

std::string AccountName() {
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0) return "name_here";
    std::string shortHost(host);
    shortHost = shortHost.substr(0, shortHost.find('.'));

    std::string login;
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) login = entry->pw_name;
    if (shortHost.empty() || login.empty()) return "name_here";
    return shortHost + "\\" + login;
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
}  // namespace platform
