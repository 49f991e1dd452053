// What differs between systems in the tests' handling of files: access rights.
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

bool OnlyOwnerMayAccess(const std::filesystem::path& path) {
    return AccessListOf(path) == L"D:P(A;;FA;;;" + CurrentUserSid() + L")";
}

bool OwnerMayReadAndWrite(const std::filesystem::path& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    0, nullptr);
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

}  // namespace testing_support
