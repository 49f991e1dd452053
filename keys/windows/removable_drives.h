#pragma once
// The removable and CD-ROM drives of Windows, where the administrator's private key travels.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The two questions key discovery asks the system about drives, in the form of
// GetLogicalDriveStringsW and GetDriveTypeW, so that tests can answer them instead.
struct DriveQueries {
    std::function<DWORD(DWORD bufferLength, wchar_t* buffer)> logicalDriveStrings;
    std::function<UINT(const wchar_t* root)> driveType;
};

// The system's own answers.
DriveQueries SystemDriveQueries();
// Puts queries in the place of the system's for key discovery (tests); an empty DriveQueries
// restores the system's. Returns the previous ones.
DriveQueries SetDriveQueries(DriveQueries queries);

// The roots ("E:\") of the removable and CD-ROM drives in the order the system lists them
// (drive-letter order). Fixed, network and RAM drives are left out; so is everything when the
// drive list does not fit in 256 characters or starts empty.
std::vector<std::string> RemovableDriveRoots(const DriveQueries& queries);
