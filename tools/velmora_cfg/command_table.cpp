// What velmora-cfg offers, and the help that describes it.
#include "tools/velmora_cfg/command_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace velmora_cfg {

namespace {
// Options that more than one command takes are defined once here. Takes() and CommandHelp() find
// them by name, so the shared help text below follows each of them into every command that lists
// it.
const OptionSpec kForce{"--force", nullptr};
const OptionSpec kPrivateKey{"--private-key", "PATH"};
const OptionSpec kPublicKey{"--public-key", "PATH"};
// The third field makes --command-line repeatable. Its values are kept in order, and CommandHelp
// marks it in the usage line as "[--command-line TEXT]...".
const OptionSpec kCommandLine{"--command-line", "TEXT", true};
const OptionSpec kJson{"--json", nullptr};
const OptionSpec kCodePage{"--codepage", "NNNN"};

// These help blocks are not written into any command's details. CommandHelp appends each one after
// the details when the command takes the matching option, so the text lives in one place however
// many commands share the option.
constexpr const char kKeyOptionsHelp[] =
    "  --public-key PATH    verify with this public key (raw DER RSAPublicKey) instead of\n"
    "                       vm-public.key beside the program or in /etc/velmora/\n";
constexpr const char kSigningKeyOptionsHelp[] =
    "  --private-key PATH   sign with this private key (raw DER RSAPrivateKey, at most 2047\n"
    "                       bytes); it must pair with the public key in use. Without it the\n"
    "                       console's search is made: vm-private.key beside the program, then\n"
    "                       on removable and optical media\n";
// Every command gets --codepage from WithCodePageOption, so CommandHelp appends this block to
// every command's help without checking.
constexpr const char kCodePageHelp[] =
    "  --codepage NNNN      the code page in which the workstations read configuration files\n"
    "                       (1252, 932, ...), over VELMORA_CODEPAGE and codepage=NNNN in\n"
    "                       /etc/velmora/velmora.conf; Windows-1252 without them\n";
constexpr const char kCommandLineHelp[] =
    "  --command-line TEXT  allow the application only with this command line (at most 512\n"
    "                       characters); repeat for more. Stored in the order the console\n"
    "                       keeps them (sorted, ignoring case)\n";
}  // namespace

// Keys on hardware tokens: every command that signs takes the token options, and so do keygen
// (which then makes the pair on the token) and fingerprint (whose KEYFILE they replace).
namespace {
// These three options are added to commands by WithTokenOptions rather than written into the
// table. A new command that signs needs only kPrivateKey in its entry to receive them.
const OptionSpec kPkcs11Module{"--pkcs11-module", "PATH"};
const OptionSpec kToken{"--token", "LABEL"};
const OptionSpec kPinFile{"--pin-file", "FILE"};

// CommandHelp keys this block on --token alone. That works because WithTokenOptions always adds
// --token together with --pkcs11-module, so either one marks the same commands.
constexpr const char kTokenOptionsHelp[] =
    "  --pkcs11-module PATH the token's PKCS #11 module (a smart card or USB token through\n"
    "                       OpenSC, an HSM's own module); without it the modules listed in\n"
    "                       /etc/velmora/pkcs11.conf, else those registered with p11-kit\n"
    "  --token LABEL        the token of this label (any token without it)\n"
    "  --pin-file FILE      read the token's PIN from FILE (its first line); without it the\n"
    "                       PIN is asked on the terminal, never on the command line\n";

// Takes the table by value and returns the changed copy, so it can be chained inside the static
// initializer in Commands(). A command counts as signing when it lists --private-key, compared by
// name. For example, "sign" and "delete" gain --pkcs11-module, --token and --pin-file. "verify"
// gains nothing. "keygen" gains all three by name, and "fingerprint" gains the first two only.
std::vector<CommandSpec> WithTokenOptions(std::vector<CommandSpec> commands) {
    for (CommandSpec& command : commands) {
        // The name is copied into a std::string so the comparisons below compare text; comparing
        // the const char* against a literal would compare pointers.
        const std::string name = command.name;
        const bool signs =
            std::any_of(command.options.begin(), command.options.end(),
                        [](const OptionSpec& o) { return o.name == kPrivateKey.name; });
        // Commands that neither sign nor are keygen or fingerprint are left exactly as the table
        // wrote them.
        if (!signs && name != "keygen" && name != "fingerprint") continue;
        // The options are appended after the command's own ones. Usage lines therefore list the
        // token options after the command's options and before --codepage, which the outer
        // WithCodePageOption adds last.
        command.options.insert(command.options.end(), {kPkcs11Module, kToken});
        // Of the commands that get token options, fingerprint is the one left without --pin-file.
        if (name != "fingerprint") command.options.push_back(kPinFile);
        // With a token the key can come from the token, so KEYFILE becomes optional: zero operands
        // are accepted. maxOperands stays 1 from the table entry.
        if (name == "fingerprint") {
            command.operands = "[KEYFILE]";
            command.minOperands = 0;
        }
    }
    return commands;
}
}  // namespace

// Every command reads or writes text of configuration files, or says where it would: each takes
// the code page in which the workstations read them.
namespace {
// This wraps WithTokenOptions in Commands(), so --codepage is appended after everything else and
// is the last option in every command's usage line.
std::vector<CommandSpec> WithCodePageOption(std::vector<CommandSpec> commands) {
    for (CommandSpec& command : commands) command.options.push_back(kCodePage);
    return commands;
}
}  // namespace

// Shared by the commands that change a file; a macro so that it joins their literal texts.
#define VELMORA_CFG_EDIT_HELP                                                                 \
    "The file is loaded and verified first; a file that does not verify is never changed.\n"  \
    "It is saved atomically and signed, and the command says which key signed it. A file\n"   \
    "signed with the administrator's key is refused, not signed with the default key, when\n" \
    "no private key that pairs with the public key is at hand.\n\n"

// One entry per command: name, operands (fewest, most), options, summary, help, handler.
// clang-format off
const std::vector<CommandSpec>& Commands() {
    // A function-local static is built once, on the first call, and C++11 makes that
    // initialization thread-safe. FindCommand hands out pointers into this vector, and they stay
    // valid for the rest of the program. The order of the entries is the order of the command list
    // in ProgramHelp. Operand bounds are inclusive. For example, add-hash accepts 1 to SIZE_MAX
    // operands, so any number of EXEs, or FILE alone with --recursive. add-path accepts 1 or 2,
    // since --from-file stands in for PATH.
    static const std::vector<CommandSpec> commands = WithCodePageOption(WithTokenOptions({
        {"keygen", "DIR", 1, 1, {kForce},
         "create a key pair: DIR/vm-private.key and DIR/vm-public.key",
         "Writes a new 2048-bit RSA key pair (public exponent 17) into DIR, as raw DER PKCS #1\n"
         "files the console reads: vm-private.key (created owner-only, mode 0600) and\n"
         "vm-public.key (mode 0644). Prints the public key's fingerprint.\n"
         "\n"
         "  --force              replace existing key files (atomically); without it an\n"
         "                       existing file is never replaced\n",
         RunKeygen},
        {"fingerprint", "KEYFILE", 1, 1, {},
         "print the fingerprint of a public or private key file",
         "Prints the SHA-256 of the key's DER RSAPublicKey in hexadecimal; a private key file\n"
         "and its public key file give the same fingerprint.\n",
         RunFingerprint},
        {"verify", "FILE", 1, 1, {kPublicKey, {"--allow-default-key", nullptr}, kJson},
         "check a configuration file as the workstations will",
         "Loads and verifies FILE exactly as the console opens it, and says which key verified\n"
         "it: the administrator's or the default key, with its fingerprint. Otherwise exits 1\n"
         "with one line naming the reason: unreadable, empty or over 16 MiB, no signature line,\n"
         "two signature lines, lines after the signature, or a signature that does not verify.\n"
         "While an administrator's public key is in use, a file signed with the default key is\n"
         "refused too: the workstations that hold that key refuse it.\n"
         "\n"
         "  --allow-default-key  accept a file signed with the default key (with a warning)\n"
         "  --json               one JSON object: {\"file\", \"verified\", \"key\"\n"
         "                       (\"administrator\" or \"default\": the key that signed it),\n"
         "                       \"fingerprint\", \"problem\"}\n",
         RunVerify},
        {"show", "FILE", 1, 1,
         {kPublicKey, {"--pairs", nullptr}, {"--html", nullptr}, kJson, {"--find", "TEXT"}},
         "print a verified file's applications",
         "Verifies FILE, then prints its applications as a table, after the key that verified\n"
         "it and its fingerprint.\n"
         "\n"
         "  --pairs              print the document's pairs as key=value lines, in file order\n"
         "  --html               print the configuration page exactly as the console builds it\n"
         "  --json               one JSON object: {\"file\", \"key\", \"fingerprint\", \"header\",\n"
         "                       \"applications\": [{\"application\", \"name\", \"type\",\n"
         "                       \"value\", \"path\", \"ownership_check\", \"recursive\", \"hash\",\n"
         "                       \"source\", \"command_lines\"}]} (see the manual page)\n"
         "  --find TEXT          print only the applications whose name, rule value (as stored\n"
         "                       or as shown, e.g. %ProgramFiles%) or a command line contains\n"
         "                       TEXT, ignoring case; exits 1 when none does, as grep does\n",
         RunShow},
        {"lint", "FILE", 1, 1, {kPublicKey, {"--strict", nullptr}, kJson},
         "check a verified file's rules as a whole before it is signed",
         "Verifies FILE, then reports what no single rule shows: rules that repeat or cover\n"
         "each other, rules that elevate more than meant, and pairs that workstations read\n"
         "otherwise than the console shows them. Each finding has an id, a severity (error,\n"
         "warning, note), the application's number and name, and what to do:\n"
         "\n"
         "  FILE: application 3 (NAME): error [duplicate-hash]: The same hash as ...\n"
         "\n"
         "  --strict             warnings count as errors for the exit code\n"
         "  --json               one JSON object: {\"file\", \"findings\": [{\"id\",\n"
         "                       \"severity\", \"application\", \"name\", \"message\"}],\n"
         "                       \"errors\", \"warnings\", \"notes\"}\n",
         RunLint},
        {"diff", "OLD NEW", 2, 2, {kPublicKey, kJson},
         "show what changed between two verified files",
         "Verifies OLD and NEW, then lists the applications added, removed and changed (name,\n"
         "command lines) and the header values that changed. Applications are matched by their\n"
         "rule (type, value and options), not by number, so an edited application that moved\n"
         "to the end shows as changed; a new number alone is no change.\n"
         "\n"
         "  --json               one JSON object: {\"old\", \"new\", \"added\", \"removed\",\n"
         "                       \"changed\", \"header\"} (see the manual page)\n",
         RunDiff},
        {"new", "FILE", 1, 1, {kForce, kPrivateKey, kPublicKey},
         "write and sign a new, empty configuration",
         "Writes a new configuration without applications to FILE and signs it.\n"
         "\n"
         "  --force              replace FILE when it exists\n",
         RunNew},
        {"add-hash", "FILE EXE...", 1, SIZE_MAX,
         {kCommandLine, {"--recursive", "DIR", true}, {"--ext", "LIST"}, kPrivateKey, kPublicKey},
         "add hash rules for executables",
         "Appends an application identified by the SHA-1 hash of EXE (its full path is stored\n"
         "as the rule's source and name), then saves and signs FILE.\n"
         "\n"
         "With several EXEs, or --recursive, each file is hashed (on every processor) and added\n"
         "unless its hash is already an application of FILE or of a file before it; one line\n"
         "per file says \"added as application N\", \"skipped: the same hash is application M\"\n"
         "or why it failed. FILE is saved once, and only when every file could be read and\n"
         "added and at least one was new: after a failure nothing is written, so mend it and\n"
         "run the same command again. --command-line goes with a single EXE only.\n"
         "\n" VELMORA_CFG_EDIT_HELP
         "  --recursive DIR      also every executable in DIR and its subfolders (links to\n"
         "                       folders are not followed); repeat for more folders\n"
         "  --ext LIST           the endings --recursive takes, such as '.exe,.com' (default\n"
         "                       .exe; letters in any case)\n",
         RunAddHash},
        {"add-path", "FILE PATH", 1, 2,
         {{"--ownership-check", nullptr}, {"--recursive", nullptr}, kCommandLine,
          {"--yes", nullptr}, {"--from-file", "LOCAL-FILE"}, {"--drive", "X:"}, kPrivateKey,
          kPublicKey},
         "add a path rule",
         "Appends an application identified by its path on the workstations (for example\n"
         "'%ProgramFiles%\\Vendor\\tool.exe'), after the console's path check, then saves and\n"
         "signs FILE.\n"
         "\n" VELMORA_CFG_EDIT_HELP
         "  --ownership-check    check the owner of the file on the workstation\n"
         "  --recursive          the rule also covers the folder's subfolders\n"
         "  --yes                answer Yes to the path check's questions (otherwise No,\n"
         "                       which refuses the rule)\n"
         "  --from-file LOCAL-FILE\n"
         "                       instead of PATH: the Windows path of LOCAL-FILE, a file on a\n"
         "                       Windows volume mounted here (NTFS, FAT, exFAT or a Windows\n"
         "                       share), as the Rule Editor's Browse gives it. The volume's root\n"
         "                       is a drive: --drive, else the one its label names (C or C:),\n"
         "                       else C:. On the system drive C: the path begins with\n"
         "                       %ProgramFiles%, %SystemRoot% or %SystemDrive%. A file on a\n"
         "                       Linux file system is refused with the reason\n"
         "  --drive X:           with --from-file: the volume's drive on the workstations\n",
         RunAddPath},
        {"delete", "FILE N", 2, 2, {kPrivateKey, kPublicKey},
         "delete application N",
         "Deletes application N (from 1) and renumbers the later ones as the console does,\n"
         "then saves and signs FILE.\n"
         "\n" VELMORA_CFG_EDIT_HELP,
         RunDelete},
        {"sign", "FILE", 1, 1, {kPrivateKey, kPublicKey},
         "verify a file and sign it again with the key in use",
         "Verifies FILE and signs it again with the key in use: how a file signed with the\n"
         "default key is moved to the administrator's key.\n"
         "\n" VELMORA_CFG_EDIT_HELP,
         RunSign},
        {"import", "LIST", 1, 1,
         {{"--to", "FILE"}, {"--replace", nullptr}, {"--yes", nullptr}, kPrivateKey, kPublicKey},
         "build or extend a configuration from a JSON or CSV list",
         "Adds the applications of LIST, in order, to FILE: a new configuration when FILE does\n"
         "not exist, else the applications follow FILE's own (FILE must verify). LIST is JSON\n"
         "(an array of applications, or what show --json prints) or CSV (a header row naming\n"
         "the columns; the command lines one per line in their quoted field), in UTF-8; the\n"
         "members and columns are name, type, path, ownership_check, recursive, executable,\n"
         "hash, source, command_lines. Each entry passes the checks of add-path and add-hash;\n"
         "the result must pass lint without errors (warnings are shown). One refusal names the\n"
         "entry and nothing is written; otherwise FILE is saved once, atomically and signed.\n"
         "An entry whose rule FILE already holds with the same command lines is skipped and\n"
         "counted; when nothing is new FILE is not written (\"nothing to change\"), so the same\n"
         "list imported again changes nothing. An entry whose rule FILE holds with other\n"
         "command lines is refused: --replace makes FILE hold the list's.\n"
         "\n"
         "  --to FILE            the configuration to write; without it LIST's name with .cfg\n"
         "  --replace            FILE holds exactly the applications of LIST, in LIST's order\n"
         "                       (its header stays); written only when they differ from\n"
         "                       FILE's, as diff compares them\n"
         "  --yes                answer Yes to the path check's questions (otherwise No,\n"
         "                       which refuses the entry)\n",
         RunImport},
        {"history", "FILE", 1, 1, {kJson},
         "list the versions of a file that its saves replaced",
         "Every save by the console or by velmora-cfg first keeps the file it replaces in the\n"
         "user's history ($XDG_STATE_HOME/velmora/history/, by default\n"
         "~/.local/state/velmora/history/; on Windows %LOCALAPPDATA%\\Velmora\\history\\), never\n"
         "beside the file. Lists FILE's versions, newest first, numbered from 1: when each was\n"
         "replaced and by whom, the key it was signed with, its applications and what the save\n"
         "that replaced it changed. Each file keeps its last 50 versions and all from the last\n"
         "30 days; the history holds at most 200 MiB, the oldest versions going first.\n"
         "\n"
         "  --json               one JSON object: {\"file\", \"history_bytes\",\n"
         "                       \"history_limit_bytes\", \"versions\": [{\"version\", \"id\",\n"
         "                       \"replaced\" (seconds since 1970, UTC), \"by\", \"key\",\n"
         "                       \"fingerprint\", \"applications\", \"size\", \"summary\"}]}\n",
         RunHistory},
        {"restore", "FILE VERSION", 2, 2, {{"--to", "OUT"}, kPublicKey},
         "write a version from the history back, exactly as it was",
         "Writes VERSION of FILE (its number in velmora-cfg history, or its id) back to FILE,\n"
         "byte for byte, with the signature it had, after verifying it: a version that does\n"
         "not verify is never written. The write is the atomic save of every edit, and what\n"
         "FILE held goes to the history first, so a restore can be taken back too.\n"
         "\n"
         "  --to OUT             write the version to OUT instead of FILE\n",
         RunRestore},
        {"hash", "FILE", 1, 1, {},
         "print a file's hash as a hash rule stores it",
         "Prints the SHA-1 hash of FILE as a hash rule stores it: \"0x\" and 40 lower-case\n"
         "hexadecimal digits.\n",
         RunHash},
    }));
    // Every call returns a reference to the same vector; callers never get a copy.
    return commands;
}
// clang-format on

const CommandSpec* FindCommand(const std::string& name) {
    // This is a linear search of the table by exact, case-sensitive name, and the first match
    // wins. An unknown name gives nullptr, which the caller must check before using the result.
    for (const CommandSpec& command : Commands())
        if (name == command.name) return &command;
    return nullptr;
}

namespace {
// The widest a usage line may grow before CommandHelp wraps its option words onto a new line.
constexpr size_t kHelpWidth = 88;

// These are the exit codes shared by most commands, matching kDone, kRefused and kUsage.
// ProgramHelp always appends them, while CommandHelp asks ExitCodesOf first.
constexpr const char kExitCodes[] =
    "Exit codes: 0 done, 1 refused or failed (a message on standard error names the file and\n"
    "what failed), 2 wrong usage.\n";

// Commands that report a finding or a difference answer as diff(1) does, not with kExitCodes.
const char* ExitCodesOf(const CommandSpec& command) {
    // Copied into a std::string so that == compares the name's text rather than its pointer.
    const std::string name = command.name;
    // lint and diff use 1 to report findings or differences. A file that cannot be read or does
    // not verify therefore moves to 2, together with wrong usage.
    if (name == "lint")
        return "Exit codes: 0 no finding of severity error (nor warning, with --strict), 1 such\n"
               "findings, 2 wrong usage or a file that cannot be read or does not verify.\n";
    if (name == "diff")
        return "Exit codes: 0 the files hold the same policy, 1 they differ, 2 wrong usage or a\n"
               "file that cannot be read or does not verify.\n";
    return kExitCodes;
}

// Matches by name only. An option written inline in the table, such as {"--json", nullptr}, counts
// the same as a shared constant with that name, and its value name and repeatable flag are
// ignored.
bool Takes(const CommandSpec& command, const OptionSpec& option) {
    for (const OptionSpec& spec : command.options)
        if (spec.name == option.name) return true;
    return false;
}
}  // namespace

// Builds the program-level help: a fixed introduction, one line per command in table order, then
// the text on keys and code pages, and the shared exit codes.
std::string ProgramHelp() {
    std::string help =
        "Usage: velmora-cfg COMMAND [ARGUMENTS] [OPTIONS]\n"
        "\n"
        "Creates, checks and edits signed Velmora configuration files (*.cfg) with the same\n"
        "rules as the console, and manages the administrator's key pair.\n"
        "\n"
        "Commands:\n";
    for (const CommandSpec& command : Commands()) {
        // Each command line starts with two spaces, the name and the operands, such as "  keygen
        // DIR" at 12 characters.
        std::string line = std::string("  ") + command.name + " " + command.operands;
        // Pads the line to 24 characters, so summaries line up in one column, and always adds at
        // least one space. "  keygen DIR" (12) grows to 24 and "  fingerprint [KEYFILE]" (23)
        // grows to 24. A 30-character line would become 31, leaving one space before its summary.
        line.resize(std::max<size_t>(line.size() + 1, 24), ' ');
        help += line + command.summary + "\n";
    }
    help +=
        "\n"
        "Keys are found as the console finds them: the administrator's public key\n"
        "vm-public.key beside the program, else in /etc/velmora/; the private key vm-private.key\n"
        "beside the program, then on removable and optical media, the first that pairs with the\n"
        "public key. Without them the default key pair is used, with a warning.\n"
        "--public-key PATH and --private-key PATH name them instead.\n"
        "--pkcs11-module PATH, --token LABEL and --pin-file FILE sign with a key on a hardware\n"
        "token; the console's search ends with the tokens of /etc/velmora/pkcs11.conf.\n"
        "\n"
        "Configuration files are text in the ANSI code page of the workstations that read them:\n"
        "Windows-1252 unless codepage=NNNN in /etc/velmora/velmora.conf, the environment\n"
        "variable VELMORA_CODEPAGE or --codepage NNNN on a command names another (874, 932, 936,\n"
        "949, 950, 1250 to 1258, 65001). A character the code page cannot hold is refused.\n"
        "\n"
        "  --help               show this help, or a command's help after the command\n"
        "  --version            show the version and the code page in use\n"
        "\n";
    // Only the general codes appear here, although lint and diff differ. Their own codes are shown
    // only in their command help.
    help += kExitCodes;
    return help;
}

// Builds one command's help: a usage line wrapped at kHelpWidth, the command's details, the shared
// option blocks the command takes, and its exit codes.
std::string CommandHelp(const CommandSpec& command) {
    // lead ends with a space, so lead.size() - 1 is the column where the operands begin.
    // Continuation lines are indented to that column.
    const std::string lead = std::string("Usage: velmora-cfg ") + command.name + " ";
    std::string help = lead + command.operands;
    // lineStart is the index in help where the current output line begins, so help.size() -
    // lineStart is that line's length so far.
    size_t lineStart = 0;
    for (const OptionSpec& option : command.options) {
        // Each option becomes one bracketed word, such as "[--force]" or "[--ext LIST]". A
        // repeatable option gets a trailing "...", as in "[--recursive DIR]...".
        std::string word = "[" + option.name;
        if (option.valueName) word += std::string(" ") + option.valueName;
        word += option.repeatable ? "]..." : "]";
        // Wraps when adding a space and the word would pass 88 characters. For add-path, lead is
        // "Usage: velmora-cfg add-path " (28 characters), so continuation lines get 27 spaces and
        // the word's leading space puts it at column 28, under "FILE". A word wider than the whole
        // line is still written after the wrap, as it is.
        if (help.size() - lineStart + 1 + word.size() > kHelpWidth) {
            // lineStart is set one past the current end, which after the "\n" below is the first
            // character of the new line.
            lineStart = help.size() + 1;
            help += "\n" + std::string(lead.size() - 1, ' ');
        }
        help += " " + word;
    }
    // The blank line separates the usage line from the details, which begin with their own text
    // and end with a newline.
    help += "\n\n";
    help += command.details;
    // The shared blocks always come in this fixed order, whatever the order of the command's
    // options: command line, signing key, public key, token, code page.
    if (Takes(command, kCommandLine)) help += kCommandLineHelp;
    if (Takes(command, kPrivateKey)) help += kSigningKeyOptionsHelp;
    if (Takes(command, kPublicKey)) help += kKeyOptionsHelp;
    // --token stands for all the token options because WithTokenOptions adds them together, so one
    // check covers the whole block.
    if (Takes(command, kToken)) help += kTokenOptionsHelp;
    // Every command's help ends its option text with the code-page block, because every command
    // takes --codepage.
    help += kCodePageHelp;
    help += "\n";
    // ExitCodesOf picks diff(1)-style codes for lint and diff and kExitCodes for all others.
    help += ExitCodesOf(command);
    return help;
}

// An empty command means the words were wrong before any command was known, so both the prefix and
// the hint name the program alone. For example, ("add-hash", "expects FILE EXE... or --recursive
// DIR") prints "velmora-cfg add-hash: expects ..." and then "Try 'velmora-cfg add-hash --help'.".
// Callers can return the result directly as the exit code 2.
int UsageError(const std::string& command, const std::string& problem) {
    const std::string who = command.empty() ? "velmora-cfg" : "velmora-cfg " + command;
    const std::string helpCall = command.empty() ? "velmora-cfg --help" : who + " --help";
    std::fprintf(stderr, "%s: %s\nTry '%s'.\n", who.c_str(), problem.c_str(), helpCall.c_str());
    return kUsage;
}

}  // namespace velmora_cfg
