/*
 * Gives a file picked on this desktop the path the Windows workstations use for it. The file's
 * mounted volume is located among the roots, and the path inside that volume is placed on a drive
 * letter. The letter comes from the volume itself, from an earlier answer, or from a choice
 * dialog. Answers live in one process-wide store, so a volume is asked about again only after a
 * cancel.
 */
#include "dialogs/windows_path_browse.h"

#include <wx/arrstr.h>
#include <wx/choicdlg.h>

#include "platform/locale_text.h"
#include "platform/messages.h"

namespace {

// Asks which drive the volume is on the workstations: C: to Z:, C: first. 0 when cancelled.
char AskDriveLetter(wxWindow* owner, const WindowsVolume& volume) {
    wxArrayString drives;
    for (char letter = 'C'; letter <= 'Z'; ++letter) drives.Add(wxString(letter) + ":");
    const wxString question = wxString::Format(
        "Which drive is the volume mounted on %s (%s) on the Windows "
        "workstations?\nThe path rule names the file on that drive.",
        platform::LocaleToWide(volume.mountPoint), platform::LocaleToWide(volume.source));
    wxSingleChoiceDialog dialog(owner, question, "Drive Letter", drives);
    dialog.SetSelection(0);
    if (dialog.ShowModal() != wxID_OK || dialog.GetSelection() < 0) return 0;
    // The list runs in order from C:, so selection 0 gives 'C' and selection 3 gives 'F'.
    return static_cast<char>('C' + dialog.GetSelection());
}

char DriveLetterOf(wxWindow* owner, const WindowsVolume& volume) {
    if (volume.namedDrive) return volume.namedDrive;
    if (const char remembered = RememberedDriveLetters().Find(volume)) return remembered;
    const char chosen = AskDriveLetter(owner, volume);
    // A cancel (0) is not remembered, so the next Browse asks again.
    if (chosen) RememberedDriveLetters().Remember(volume, chosen);
    return chosen;
}

}  // namespace

std::optional<std::wstring> WindowsPathOfChosenFile(wxWindow* owner, const std::wstring& chosen,
                                                    const WindowsVolumeRoots& roots) {
    const VolumeLocation location = LocateOnWindowsVolume(platform::WideToLocale(chosen), roots);
    if (!location.found) {
        platform::ShowMessage(chosen + L" " + platform::LocaleToWide(location.reason),
                              platform::MsgButtons::Ok, platform::MsgIcon::Stop);
        return std::nullopt;
    }
    const char drive = DriveLetterOf(owner, location.volume);
    // A zero letter means the drive question was cancelled, so nothing is returned and no message
    // is shown.
    if (!drive) return std::nullopt;
    return WindowsPathOnDrive(location.pathInVolume, drive);
}

DriveLetterChoices& RememberedDriveLetters() {
    static DriveLetterChoices choices;
    return choices;
}
