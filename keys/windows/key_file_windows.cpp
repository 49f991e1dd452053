// Reading one key file with the Windows file API.
#include <windows.h>

#include <cstring>
#include <string>
#include <utility>

#include "keys/key_file.h"
#include "platform/trace.h"
#include "platform/windows/windows_handle.h"

namespace {

// An empty floppy or CD drive answers with an error code instead of a system dialog while
// this is in force.
class QuietMediaErrors {
public:
    QuietMediaErrors() {
        SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_);
    }
    QuietMediaErrors(const QuietMediaErrors&) = delete;
    QuietMediaErrors& operator=(const QuietMediaErrors&) = delete;
    ~QuietMediaErrors() { SetThreadErrorMode(previous_, nullptr); }

private:
    DWORD previous_ = 0;
};

KeyFileResult Failure(DWORD code, std::string path, std::string reason) {
    return {static_cast<KeyFileStatus>(code), std::move(path), std::move(reason)};
}

void TraceOpenFailure(DWORD code, const std::string& path, KeyKind kind) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
            Trace(": %s key not found.\n", kind == KeyKind::Private ? "Private" : "Public");
            break;
        case ERROR_PATH_NOT_FOUND:
            Trace(": Directory does not exist.\n");
            break;
        case ERROR_NOT_READY:
            Trace(": No media in this drive, or device not ready.\n");
            break;
        case ERROR_INVALID_FUNCTION:
            Trace(": Media not accessible.\n");
            break;
        default:
            Trace("\n  CreateFile( \"%s\" ) failed, gle = %lu\n", path.c_str(),
                  static_cast<unsigned long>(code));
    }
}

}  // namespace

KeyFileResult LoadKeyFromLocation(uint8_t* buffer, uint32_t bufferSize, uint32_t& length,
                                  const std::string& directory, KeyKind kind) {
    using platform::windows::SystemErrorText;
    length = 0;
    const QuietMediaErrors quiet;
    const std::string path =
        directory + (kind == KeyKind::Private ? "vm-private.key" : "vm-public.key");
    // Backup semantics open a directory too, so that one standing in the key's place is named
    // as such instead of a bare "Access is denied"; a file opens the same with or without them.
    platform::windows::Handle file(CreateFileW(
        platform::windows::WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        TraceOpenFailure(code, path, kind);
        return Failure(code, path, SystemErrorText(code));
    }
    // Only a file on a disk is a key file: a pipe or a device would block or never end.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        TraceOpenFailure(ERROR_ACCESS_DENIED, path, kind);
        return Failure(ERROR_ACCESS_DENIED, path, "it is not a regular file");
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(file.get(), &information) &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        TraceOpenFailure(ERROR_ACCESS_DENIED, path, kind);
        return Failure(ERROR_ACCESS_DENIED, path, "it is a directory");
    }
    DWORD read = 0;
    const bool readOk = ReadFile(file.get(), buffer, bufferSize, &read, nullptr);
    const DWORD readError = readOk ? ERROR_SUCCESS : GetLastError();
    // A file that fills the buffer may go on beyond it: never take a key that may be cut short.
    if (readOk && read < bufferSize) {
        length = read;
        Trace("%s  Loaded key \"%s\" (%lu bytes)\n", kind == KeyKind::Private ? "\n" : "",
              path.c_str(), static_cast<unsigned long>(read));
        return {KeyFileStatus::Read, path, ""};
    }
    std::memset(buffer, 0, read);  // what was read of a refused file is not a key
    Trace("\n  LoadKeyFromLocation(): ReadFile( \"%s\" ) failed; gle = %lu, n = %lu/%lu\n",
          path.c_str(), static_cast<unsigned long>(readError), static_cast<unsigned long>(read),
          static_cast<unsigned long>(bufferSize));
    if (readError != ERROR_SUCCESS) return Failure(readError, path, SystemErrorText(readError));
    if (read == bufferSize)
        return Failure(
            ERROR_INSUFFICIENT_BUFFER, path,
            "too large for a key file (" + std::to_string(bufferSize) + " bytes or more)");
    return Failure(ERROR_INVALID_FUNCTION, path, SystemErrorText(ERROR_INVALID_FUNCTION));
}
