// Writing a key pair on Windows: the private key file readable by its owner only, the public
// key file with the folder's usual security.
#include <windows.h>

#include "platform/program_dir.h"
#include "platform/windows/owner_only_security.h"
#include "platform/windows/temporary_file.h"
#include "platform/windows/windows_handle.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/key_pair_files.h"

namespace velmora_cfg {

namespace {
using platform::windows::Handle;
using platform::windows::WidePath;

enum class Access { OwnerOnly, Folder };

bool Fail(const std::string& path, const char* what, DWORD error) {
    Complain(path, std::string(what) + ": " + platform::windows::SystemErrorText(error));
    return false;
}

// Security for a new key file: owner-only for the private key, never falling back to the
// folder's; nullptr (the folder's) for the public key. False, with the last error, when
// owner-only security could not be built.
bool SecurityFor(Access access, platform::windows::OwnerOnlySecurity& ownerOnly,
                 SECURITY_ATTRIBUTES*& security) {
    security = access == Access::OwnerOnly ? ownerOnly.attributes() : nullptr;
    return access != Access::OwnerOnly || security != nullptr;
}

bool CreateNewKeyFile(const std::string& path, std::string_view bytes, Access access) {
    const std::wstring name = WidePath(path);
    platform::windows::OwnerOnlySecurity ownerOnly;
    SECURITY_ATTRIBUTES* security = nullptr;
    Handle file;
    if (SecurityFor(access, ownerOnly, security))
        file = Handle(CreateFileW(name.c_str(), GENERIC_WRITE, 0, security, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            Complain(path, "exists already; it is never replaced without --force");
        else
            Fail(path, "cannot create the key file", error);
        return false;
    }
    if (platform::windows::WriteAllAndFlush(file.get(), bytes) && file.Close()) return true;
    const DWORD error = GetLastError();
    file.Close();
    DeleteFileW(name.c_str());
    return Fail(path, "cannot write the key file", error);
}

// The new file for path, complete and flushed beside it with the given access, ready to be
// moved over path.
bool WriteTemporary(const std::string& path, std::string_view bytes, Access access,
                    std::wstring& temporary) {
    platform::windows::OwnerOnlySecurity ownerOnly;
    SECURITY_ATTRIBUTES* security = nullptr;
    Handle file;
    if (SecurityFor(access, ownerOnly, security))
        file = platform::windows::CreateTemporaryBeside(WidePath(path), temporary, security);
    if (!file.valid())
        return Fail(path, "cannot create a temporary file beside the key file", GetLastError());
    if (platform::windows::WriteAllAndFlush(file.get(), bytes) && file.Close()) return true;
    const DWORD error = GetLastError();
    file.Close();
    DeleteFileW(temporary.c_str());
    return Fail(path, "cannot write the key file", error);
}

// The moved file keeps its own security: the private key stays owner-only whatever the file
// it replaces allowed.
bool MoveOver(const std::wstring& temporary, const std::string& path) {
    const DWORD error = platform::windows::MoveOver(temporary, WidePath(path));
    SetLastError(error);
    return error == ERROR_SUCCESS;
}

// Gives the file at path a second name beside it (a copy where the volume has no hard links),
// so that it can be put back when the pair cannot be completed. kept stays empty when there is
// no file at path.
bool KeepOldFile(const std::string& path, std::wstring& kept) {
    kept.clear();
    const std::wstring name = WidePath(path);
    if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || Fail(path, "cannot look at the key file", error);
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::wstring candidate = name + L".old-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(attempt);
        // A hard link is the same file, with the same owner-only security.
        if (CreateHardLinkW(candidate.c_str(), name.c_str(), nullptr) ||
            (GetLastError() != ERROR_ALREADY_EXISTS &&
             CopyFileW(name.c_str(), candidate.c_str(), TRUE))) {
            kept = std::move(candidate);
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return Fail(path, "cannot keep the old key file while it is replaced; nothing was changed",
                GetLastError());
}

// Undoes the replacement of path: the kept file takes its name again, or, when there was none,
// the new file goes.
bool PutBack(const std::string& path, const std::wstring& kept) {
    const bool undone = kept.empty() ? DeleteFileW(WidePath(path).c_str()) : MoveOver(kept, path);
    if (!undone)
        Fail(path,
             kept.empty() ? "cannot remove the new key file"
                          : "cannot put the old key file back; it is kept beside it",
             GetLastError());
    return undone;
}
}  // namespace

KeyPairPaths KeyPairPathsIn(const std::string& directory) {
    const std::string prefix = platform::WithTrailingSeparator(directory);
    return {prefix + "vm-private.key", prefix + "vm-public.key"};
}

bool CreateKeyPairFiles(const KeyPairPaths& paths, std::string_view privateKey,
                        std::string_view publicKey) {
    if (!CreateNewKeyFile(paths.privateKey, privateKey, Access::OwnerOnly)) return false;
    if (CreateNewKeyFile(paths.publicKey, publicKey, Access::Folder)) return true;
    // Half a pair is worse than none: take back what this call created, and only that.
    DeleteFileW(WidePath(paths.privateKey).c_str());
    return false;
}

bool ReplaceKeyPairFiles(const KeyPairPaths& paths, std::string_view privateKey,
                         std::string_view publicKey) {
    std::wstring privateTemporary, publicTemporary, oldPrivateKey;
    if (!WriteTemporary(paths.privateKey, privateKey, Access::OwnerOnly, privateTemporary))
        return false;
    if (!WriteTemporary(paths.publicKey, publicKey, Access::Folder, publicTemporary)) {
        DeleteFileW(privateTemporary.c_str());
        return false;
    }
    if (!KeepOldFile(paths.privateKey, oldPrivateKey)) {
        DeleteFileW(privateTemporary.c_str());
        DeleteFileW(publicTemporary.c_str());
        return false;
    }
    if (!MoveOver(privateTemporary, paths.privateKey)) {
        Fail(paths.privateKey, "cannot replace the key file", GetLastError());
        DeleteFileW(privateTemporary.c_str());
        DeleteFileW(publicTemporary.c_str());
        if (!oldPrivateKey.empty()) DeleteFileW(oldPrivateKey.c_str());
        return false;
    }
    if (!MoveOver(publicTemporary, paths.publicKey)) {
        // A new private key beside the old public key pairs with nothing: undo the first step.
        const DWORD error = GetLastError();
        DeleteFileW(publicTemporary.c_str());
        const bool restored = PutBack(paths.privateKey, oldPrivateKey);
        Fail(paths.publicKey, "cannot replace the key file", error);
        if (restored) Complain(paths.privateKey, "left as it was");
        return false;
    }
    if (!oldPrivateKey.empty()) DeleteFileW(oldPrivateKey.c_str());
    return true;
}

}  // namespace velmora_cfg
