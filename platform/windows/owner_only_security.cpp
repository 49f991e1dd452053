/*
 * Builds a security descriptor from an SDDL string that grants full access to the current user's
 * SID alone, and points attributes_ at it. When the SID cannot be read or the string cannot be
 * converted, descriptor_ stays null and attributes_ is left as it was. The destructor frees the
 * descriptor.
 */
#include "platform/windows/owner_only_security.h"

#include <sddl.h>

#include <string>
#include <vector>

#include "platform/windows/windows_handle.h"

namespace platform::windows {
namespace {
// The current user's security identifier in its text form ("S-1-5-21-..."); "" when unknown.
std::wstring CurrentUserSid() {
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return {};
    const Handle token(rawToken);
    DWORD size = 0;
    // The first call only reports the buffer size it needs.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    // A size of zero means the first call reported nothing usable.
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return {};
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return {};
    std::wstring sid(text);
    // The SID text was allocated by the conversion, so it is freed once copied.
    LocalFree(text);
    return sid;
}
}  // namespace

OwnerOnlySecurity::OwnerOnlySecurity() {
    const std::wstring sid = CurrentUserSid();
    if (sid.empty()) return;
    // A protected list (P): nothing inherited; one entry: full access (FA) for the user.
    const std::wstring sddl = L"D:P(A;;FA;;;" + sid + L")";
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor_, nullptr)) {
        // Reset to null so that the destructor frees nothing.
        descriptor_ = nullptr;
        return;
    }
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
    // Handles created with these attributes are not inherited by child processes.
    attributes_.bInheritHandle = FALSE;
}

OwnerOnlySecurity::~OwnerOnlySecurity() {
    if (descriptor_) LocalFree(descriptor_);
}

}  // namespace platform::windows
