// Reading one key file with the Windows file API.
#include <windows.h>

#include <cstring>

#include "keys/key_state.h"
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

uint32_t LoadKeyFromLocation(uint8_t* buffer, uint32_t bufferSize, uint32_t& length,
                             const std::string& directory, KeyKind kind) {
    length = 0;
    const QuietMediaErrors quiet;
    const std::string path =
        directory + (kind == KeyKind::Private ? "vm-private.key" : "vm-public.key");
    platform::windows::Handle file(CreateFileW(platform::windows::WidePath(path).c_str(),
                                               GENERIC_READ, FILE_SHARE_READ, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        TraceOpenFailure(code, path, kind);
        return code;
    }
    // Only a file on a disk is a key file: a pipe or a device would block or never end.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        TraceOpenFailure(ERROR_ACCESS_DENIED, path, kind);
        return ERROR_ACCESS_DENIED;
    }
    DWORD read = 0;
    const bool readOk = ReadFile(file.get(), buffer, bufferSize, &read, nullptr);
    const DWORD readError = readOk ? ERROR_SUCCESS : GetLastError();
    // A file that fills the buffer may go on beyond it: never take a key that may be cut short.
    if (readOk && read < bufferSize) {
        length = read;
        Trace("%s  Loaded key \"%s\" (%lu bytes)\n", kind == KeyKind::Private ? "\n" : "",
              path.c_str(), static_cast<unsigned long>(read));
        return 0;
    }
    std::memset(buffer, 0, read);  // what was read of a refused file is not a key
    Trace("\n  LoadKeyFromLocation(): ReadFile( \"%s\" ) failed; gle = %lu, n = %lu/%lu\n",
          path.c_str(), static_cast<unsigned long>(readError), static_cast<unsigned long>(read),
          static_cast<unsigned long>(bufferSize));
    if (readError != ERROR_SUCCESS) return readError;
    return read == bufferSize ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_FUNCTION;
}
