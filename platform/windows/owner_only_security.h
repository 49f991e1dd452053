#pragma once
// Security for files only their owner may read, such as a private key: one entry granting the
// current user full access, and nothing inherited from the folder.
#include <windows.h>

namespace platform::windows {

class OwnerOnlySecurity {
public:
    OwnerOnlySecurity();
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;
    ~OwnerOnlySecurity();

    // For CreateFileW; nullptr when the descriptor could not be built (GetLastError says why).
    SECURITY_ATTRIBUTES* attributes() { return descriptor_ ? &attributes_ : nullptr; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace platform::windows
