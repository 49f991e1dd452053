// Windows keeps no advisory lock that survives the edit's own save: a byte-range lock needs a
// handle open on the file, and a file with a handle open cannot be replaced by a rename where
// the file system lacks POSIX rename semantics. The lock is a named mutex instead, one for each
// file, named after the file's full path: edits on this computer that name the file alike take
// turns, and nothing is left beside the file.
#include <cstdint>
#include <cwctype>
#include <string>
#include <utility>

#include "platform/file_lock.h"
#include "platform/hex.h"
#include "platform/windows/windows_handle.h"

namespace platform {
namespace {
// FNV-1a over the path as the file system compares names (without regard to case): a short,
// valid object name, the same in every process. Two paths of the same digest only take turns.
uint64_t NameDigest(const std::wstring& path) {
    uint64_t digest = 14695981039346656037ull;
    for (const wchar_t c : path) {
        digest ^= static_cast<uint64_t>(std::towupper(c));
        digest *= 1099511628211ull;
    }
    return digest;
}
}  // namespace

struct EditLock::Hold {
    explicit Hold(windows::Handle owned) : mutex(std::move(owned)) {}
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { ReleaseMutex(mutex.get()); }
    windows::Handle mutex;
};

EditLock::EditLock() = default;
EditLock::EditLock(EditLock&& other) noexcept = default;
EditLock& EditLock::operator=(EditLock&& other) noexcept = default;
EditLock::~EditLock() = default;

EditLock EditLock::Take(const std::string& path) {
    // Named after the full path, not after what the file's handle says: the edit before this one
    // may be replacing the file right now (Wine replaces it in two steps), and a lock that needed
    // the file to be there would then not be taken at all.
    const std::wstring wide = windows::WidePath(path);
    const DWORD units = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (units == 0) return {};
    std::wstring full(units, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), units, full.data(), nullptr);
    if (written == 0 || written >= units) return {};
    full.resize(written);
    const uint64_t digest = NameDigest(full);
    const std::string digits = HexText(reinterpret_cast<const uint8_t*>(&digest), sizeof digest);
    // Every session of the computer where the system allows it (a scheduled task and an
    // administrator's shell), else this session.
    windows::Handle mutex;
    for (const wchar_t* space : {L"Global", L"Local"}) {
        const std::wstring name =
            std::wstring(space) + L"\\Velmora.Edit." + std::wstring(digits.begin(), digits.end());
        mutex = windows::Handle(CreateMutexW(nullptr, FALSE, name.c_str()));
        if (mutex.valid()) break;
    }
    if (!mutex.valid()) return {};
    // An edit killed while it held the mutex leaves it abandoned: this one takes it over.
    const DWORD waited = WaitForSingleObject(mutex.get(), INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return {};
    EditLock lock;
    lock.hold_ = std::make_unique<Hold>(std::move(mutex));
    return lock;
}

}  // namespace platform
