// add-path: a path rule, through the console's path check. Its path is typed (the PATH operand),
// or the Windows path of a file picked on a Windows volume mounted on this desktop (--from-file,
// with --drive).
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "config/rule.h"
#include "platform/locale_text.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/edit_file.h"
#include "tools/velmora_cfg/rule_input.h"
#ifndef _WIN32
#include "rules/windows_volume_path.h"
#endif

namespace velmora_cfg {

namespace {

constexpr char kCommand[] = "add-path";

#ifndef _WIN32
// Where the mount table and the volumes' labels are read: the real system, or, for tests, the
// tree this variable names (laid out as under "/"). Deliberately not in the help.
WindowsVolumeRoots VolumeRoots() {
    const char* root = std::getenv("VELMORA_SYSTEM_ROOT");
    return root && *root ? WindowsVolumeRootsUnder(root) : WindowsVolumeRoots{};
}

// The drive of the volume's root: --drive, else the letter the volume names itself, else C:.
int TakeMountedFilePath(const Arguments& arguments, const std::string& localFile,
                        const std::optional<std::string>& drive, std::wstring& path) {
    char letter = drive ? DriveLetterIn(*drive) : 0;
    if (drive && !letter)
        return UsageError(kCommand,
                          "--drive takes a drive letter such as D:, not '" + *drive + "'");
    const std::string notChanged = "; " + arguments.Operand(0) + " was not changed";
    std::error_code error;
    if (!std::filesystem::exists(localFile, error)) {
        Complain(localFile, (error ? error.message() : "No such file or directory") + notChanged);
        return kRefused;
    }
    const VolumeLocation location = LocateOnWindowsVolume(localFile, VolumeRoots());
    if (!location.found) {
        Complain(localFile, location.reason + notChanged);
        return kRefused;
    }
    if (!letter) letter = location.volume.namedDrive ? location.volume.namedDrive : 'C';
    path = WindowsPathOnDrive(location.pathInVolume, letter);
    return kDone;
}
#else
// The file dialog of the console gives Windows paths here as they are, and so does this.
int TakeMountedFilePath(const Arguments&, const std::string& localFile,
                        const std::optional<std::string>& drive, std::wstring& path) {
    if (drive)
        return UsageError(kCommand,
                          "--drive names the drive of a Windows volume mounted on a Linux desktop");
    path = platform::LocaleToWide(std::filesystem::absolute(localFile).string());
    return kDone;
}
#endif

// kDone with path set; otherwise the exit code, after a message saying why (a path of this
// desktop's own file systems is refused with the reason).
int TakeRulePath(const Arguments& arguments, std::wstring& path) {
    const std::optional<std::string> localFile = arguments.Value("--from-file");
    const std::optional<std::string> drive = arguments.Value("--drive");
    const bool typed = arguments.Operands().size() == 2;
    if (!localFile) {
        if (drive) return UsageError(kCommand, "--drive goes with --from-file");
        if (!typed)
            return UsageError(kCommand, "expects FILE PATH, or FILE --from-file LOCAL-FILE");
        path = platform::LocaleToWide(arguments.Operand(1));
        return kDone;
    }
    if (typed) return UsageError(kCommand, "give PATH or --from-file, not both");
    if (localFile->empty()) return UsageError(kCommand, "--from-file needs a path");
    return TakeMountedFilePath(arguments, *localFile, drive, path);
}

}  // namespace

int RunAddPath(const Arguments& arguments) {
    CRule rule;
    rule.SetRuleType(RULE_TYPE_PATH);
    if (const int taken = TakeCommandLines("add-path", arguments, rule); taken != kDone)
        return taken;
    std::wstring path;
    if (const int taken = TakeRulePath(arguments, path); taken != kDone) return taken;
    if (!TakeCheckedPath(path, arguments.Has("--ownership-check"), arguments.Has("--recursive"),
                         arguments.Has("--yes"), arguments.Operand(0), rule)) {
        Complain(arguments.Operand(0), "the path rule was refused; the file was not changed");
        return kRefused;
    }
    return AppendRule(arguments, rule);
}

}  // namespace velmora_cfg
