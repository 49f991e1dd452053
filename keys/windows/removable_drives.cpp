/*
 * Lists the roots of removable and CD-ROM drives for key discovery by asking a DriveQueries, which
 * tests can install in a process-wide slot; RemovableMediaRoots uses the installed queries when
 * their drive-list function is set, the system's otherwise.
 */
#include "keys/windows/removable_drives.h"

#include "keys/key_discovery.h"
#include "keys/removable_media.h"
#include "platform/locale_text.h"

namespace {
constexpr DWORD kDriveListCapacity = 256;

DriveQueries& InstalledQueries() {
    static DriveQueries queries;
    return queries;
}
}  // namespace

DriveQueries SystemDriveQueries() {
    return {[](DWORD length, wchar_t* buffer) { return GetLogicalDriveStringsW(length, buffer); },
            [](const wchar_t* root) { return GetDriveTypeW(root); }};
}

DriveQueries SetDriveQueries(DriveQueries queries) {
    DriveQueries previous = std::move(InstalledQueries());
    InstalledQueries() = std::move(queries);
    return previous;
}

std::vector<std::string> RemovableDriveRoots(const DriveQueries& queries) {
    std::vector<std::string> roots;
    wchar_t list[kDriveListCapacity] = {};
    const DWORD length = queries.logicalDriveStrings(kDriveListCapacity, list);
    // GetLogicalDriveStringsW returns the length it needs when the buffer is too small, so a
    // length at or over the capacity means a cut-off list and nothing is returned; zero is a
    // failure.
    if (length == 0 || length >= kDriveListCapacity || list[0] == L'\0') return roots;
    // "A:\<0>C:\<0>E:\<0><0>"
    for (const wchar_t* root = list; *root != L'\0' && root < list + length;
         root += std::wcslen(root) + 1) {
        // Each root ends at its own null; the walk stops at the empty string that ends the list,
        // or at length.
        const UINT type = queries.driveType(root);
        if (type == DRIVE_REMOVABLE || type == DRIVE_CDROM)
            roots.push_back(platform::WideToLocale(root));
    }
    return roots;
}

std::vector<std::string> RemovableMediaRoots(const KeyDiscoveryRoots&) {
    const DriveQueries& installed = InstalledQueries();
    return RemovableDriveRoots(installed.logicalDriveStrings ? installed : SystemDriveQueries());
}
