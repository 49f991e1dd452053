#include "platform/windows/temporary_file.h"

#include <algorithm>
#include <random>

namespace platform::windows {

Handle CreateTemporaryBeside(const std::wstring& path, std::wstring& temporary,
                             SECURITY_ATTRIBUTES* security) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + L"." + std::to_wstring(random() % 1000000) + L".tmp";
        Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, security, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid() || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return Handle();
}

bool WriteAllAndFlush(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return FlushFileBuffers(file) != 0;
}

DWORD MoveOver(const std::wstring& temporary, const std::wstring& path) {
    if (MoveFileExW(temporary.c_str(), path.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ERROR_SUCCESS;
    return GetLastError();
}

}  // namespace platform::windows
