#pragma once
// Browse for a path rule on a Linux desktop. A path rule names a file on the Windows
// workstations, so the file picked here must lie on a mounted Windows volume, and its path is
// given as the workstations see it. The volume's drive letter comes from its label, else from
// the user, who is asked once per mount while the program runs.
#include <optional>
#include <string>

#include "rules/windows_volume_path.h"

class wxWindow;

// The Windows path of chosen (a path of this desktop). Nothing after a message saying why the
// file cannot be named for the workstations, or when the user cancels the drive question.
std::optional<std::wstring> WindowsPathOfChosenFile(wxWindow* owner, const std::wstring& chosen,
                                                    const WindowsVolumeRoots& roots);

// The drive letters the user gave volumes in this process.
DriveLetterChoices& RememberedDriveLetters();
