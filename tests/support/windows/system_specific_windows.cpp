// What differs between systems in the tests' handling of files: access rights, locks, links.
#include <windows.h>
// after windows.h
#include <sddl.h>

#include <vector>

#include "tests/support/test_support.h"

namespace testing_support {

namespace {
std::wstring AccessListOf(const std::filesystem::path& path) {
    DWORD size = 0;
    GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<unsigned char> descriptor(size);
    wchar_t* text = nullptr;
    if (size == 0 ||
        !GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size,
                          &size) ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        return {};
    std::wstring list = text;
    LocalFree(text);
    return list;
}

std::wstring CurrentUserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    wchar_t* text = nullptr;
    ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text);
    std::wstring sid = text ? text : L"";
    LocalFree(text);
    return sid;
}
}  // namespace

// Every entry of the access list is for the current user or for the system itself. Windows
// keeps the one entry the key file was created with; Wine keeps what the file's Unix mode can
// say, which adds the system.
bool OnlyOwnerMayAccess(const std::filesystem::path& path) {
    const std::wstring list = AccessListOf(path);
    const std::wstring user = CurrentUserSid();
    bool userMayAccess = false;
    for (size_t open = list.find(L'('); open != std::wstring::npos;
         open = list.find(L'(', open + 1)) {
        const size_t close = list.find(L')', open);
        const std::wstring entry = list.substr(open + 1, close - open - 1);
        const std::wstring trustee = entry.substr(entry.rfind(L';') + 1);
        if (entry.rfind(L"A;", 0) != 0) continue;  // only what allows counts
        if (trustee == user)
            userMayAccess = true;
        else if (trustee != L"SY")
            return false;
    }
    return userMayAccess;
}

std::string PosixReason(int) { return ""; }

std::string MissingFileReason() {
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   ERROR_FILE_NOT_FOUND, 0, text, sizeof text, nullptr);
    std::string reason = text;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

std::string FixedCreationTimeText() {
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 12;
    time.wDayOfWeek = 6;
    time.wDay = 12;
    time.wHour = 9;
    time.wMinute = 5;
    time.wSecond = 7;
    char date[64] = {}, clock[64] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &time, nullptr, date, sizeof date);
    GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT, &time, nullptr, clock,
                   sizeof clock);
    return std::string(date) + " " + clock;
}

bool OwnerMayReadAndWrite(const std::filesystem::path& path) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

void LetOthersRead(const std::filesystem::path& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const std::wstring sddl = L"D:(A;;FA;;;" + CurrentUserSid() + L")(A;;FR;;;WD)";
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return;
    SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
}

std::string PathNobodyMayWrite(const TempDir& dir) {
    // A read-only file is refused to every account: replacing it is never allowed.
    const std::filesystem::path file = dir / "read-only.cfg";
    WriteFileBytes(file, "kept");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    return file.string();
}

HeldAsASaveHoldsIt::HeldAsASaveHoldsIt(const std::filesystem::path& path)
    : handle_(reinterpret_cast<intptr_t>(
          CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr))) {
    held_ = reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE;
}

HeldAsASaveHoldsIt::~HeldAsASaveHoldsIt() {
    if (held_) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

namespace {
bool InformationOf(const std::filesystem::path& path, BY_HANDLE_FILE_INFORMATION& information) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool got = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    return got;
}
}  // namespace

bool SameFile(const std::filesystem::path& one, const std::filesystem::path& other) {
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    return InformationOf(one, first) && InformationOf(other, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

unsigned NamesOfFile(const std::filesystem::path& path) {
    BY_HANDLE_FILE_INFORMATION information{};
    return InformationOf(path, information) ? information.nNumberOfLinks : 0;
}

}  // namespace testing_support
