// Kill -9 during a save, again and again: the file must hold the old text or the new one,
// whole, and whatever a killed save left beside it must be gone after the next save. Saves go
// the console's road, keeping what they replace in a history of their own. Run by hand, on the
// disk the documents live on:
//     save_kill_bench [DIRECTORY [ROUNDS [--hard-link]]]
// --hard-link gives the file a second name, so that saves write it in place (a rename would
// split the links): a kill during the write can leave a mix there, and then the history must
// hold, as the save it cut short left it, the whole version that save was replacing: what
// the next Open offers back.
#ifdef _WIN32
#include <cstdio>
int main() {
    std::puts("save_kill_bench: the kill stress check runs on Linux");
    return 0;
}
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "config/config_manager.h"
#include "config/replaced_version.h"
#include "config/version_history.h"
#include "platform/save_temporary.h"

namespace fs = std::filesystem;

namespace {
// Two texts of different sizes and content, the size of a large document.
std::string Text(char fill, size_t lines) {
    std::string text;
    for (size_t i = 0; i < lines; ++i)
        text += "Application" + std::to_string(i) + "_name=" + std::string(60, fill) + "\r\n";
    return text;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int TemporariesOf(const fs::path& target) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
        if (platform::IsSaveTemporaryOf(entry.path().filename(), target.string())) ++count;
    return count;
}

bool Save(const fs::path& target, const std::string& text) {
    static const CConfigManager document;
    return WriteKeepingHistory(document, target.string(), text).ok();
}

[[noreturn]] void SaveForEver(const fs::path& target, const std::string& a, const std::string& b) {
    for (unsigned i = 0;; ++i) Save(target, i % 2 ? a : b);
}
}  // namespace

int main(int argc, char** argv) {
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
    const bool hardLink = argc > 3 && std::strcmp(argv[3], "--hard-link") == 0;
    const fs::path target = dir / "velmora-kill-stress.cfg";
    const std::string a = Text('a', 100000), b = Text('b', 70000);  // 8.0 and 5.6 MiB
    fs::remove(target);
    fs::remove(dir / "velmora-kill-stress-link.cfg");
    const fs::path historyFolder = dir / "velmora-kill-stress-history";
    fs::remove_all(historyFolder);
    SetVersionHistory(std::make_unique<VersionHistory>(historyFolder.string()));
    if (!Save(target, a)) {
        std::fprintf(stderr, "cannot save %s\n", target.c_str());
        return 1;
    }
    if (hardLink) fs::create_hard_link(target, dir / "velmora-kill-stress-link.cfg");

    std::mt19937 random(12345);
    int whole = 0, damaged = 0, offered = 0, leftBehind = 0, notCleaned = 0;
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = fork();
        if (child == 0) SaveForEver(target, a, b);
        usleep(1000 + random() % 200000);  // 1 to 200 ms: every step of a save gets hit
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        const std::string now = ReadAll(target);
        (now == a || now == b ? whole : damaged) += 1;
        if (now != a && now != b) {
            const auto unfinished = CurrentVersionHistory()->UnfinishedSaveOf(target.string());
            std::string kept;
            if (unfinished &&
                CurrentVersionHistory()->ReadVersion(target.string(), unfinished->id, kept).ok() &&
                (kept == a || kept == b))
                ++offered;
        }
        if (TemporariesOf(target) > 0) ++leftBehind;
        if (!Save(target, a) || TemporariesOf(target) > 0) ++notCleaned;
    }
    std::printf(
        "%d kills during a save (%s): file whole %d, damaged %d, of which the history offers "
        "back the whole version being replaced %d; old, new or offered back: %d of %d; a "
        "temporary file left by the kill %d times, left after the next save %d times\n",
        rounds, hardLink ? "written in place: a second hard link" : "replaced by rename", whole,
        damaged, offered, whole + offered, rounds, leftBehind, notCleaned);
    fs::remove(target);
    fs::remove(dir / "velmora-kill-stress-link.cfg");
    fs::remove_all(historyFolder);
    return whole + offered == rounds ? 0 : 1;
}
#endif
