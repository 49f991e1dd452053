// The console's window with large documents, as a user meets it: opening signed files of 1,000,
// 20,000 and 80,000 applications until the page answers and the memory the console then holds;
// Add, Edit and Delete in 20,000 applications until the page answers again; scrolling from the
// top to the end of 80,000 a page at a time (the slowest frame); New, Open of another file and
// closing the window after 80,000. Needs a display (run it under xvfb-run).
//
//   window_bench                 every measure, each size in a fresh process
//   window_bench --apps N        the measures for N applications only
//   window_bench --write DIR     writes the three signed files into DIR for trying by hand
// The files are kept in the temporary folder (velmora-window-bench) for the next run.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "app/main_frame.h"
#include "config/config_manager.h"
#include "config/rule.h"
#include "platform/messages.h"
#include "view/config_view.h"

namespace {

constexpr int kSizes[] = {1000, 20000, 80000};

using Clock = std::chrono::steady_clock;
double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
    return -1;
}

// A fleet's applications: hash rules of setup programs and path rules of installed tools, every
// third with a command line. 80,000 of them fill a file of about 16 MiB, the most the console
// opens.
void FillFleetApplication(CRule& rule, int app) {
    const std::wstring n = std::to_wstring(app);
    if (app % 2) {
        rule.SetRuleType(RULE_TYPE_HASH);
        rule.SetSource(L"D:\\Admin\\Setup\\setup" + n + L".exe");
        char hash[43];
        std::snprintf(hash, sizeof hash, "0x%08x00112233445566778899aabbccddeeff", app);
        rule.SetHashText(hash);
    } else {
        rule.SetRuleType(RULE_TYPE_PATH);
        rule.SetPath(L"%ProgramFiles%\\Vendor\\tool" + n + L".exe");
        rule.SetOwnershipCheck(true);
        rule.EncodePath();
    }
    if (app % 3 == 0) rule.AddCommandLine(L"tool" + n + L".exe /quiet");
}

std::filesystem::path FleetFile(const std::filesystem::path& dir, int applications) {
    return dir / ("fleet-" + std::to_string(applications) + ".cfg");
}

bool WriteFleetFile(const std::filesystem::path& path, int applications) {
    CConfigManager document;
    document.InitNewDocument();
    for (int app = 1; app <= applications; ++app) {
        CRule rule;
        FillFleetApplication(rule, app);
        if (!document.AddApplication(rule)) return false;
    }
    return document.SaveToFile(path.string()).ok();
}

// Runs the window's events until nothing is pending: the page has answered.
void Settle() {
    for (int round = 0; round < 3; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_ALL);
    }
}

// Answers every question Yes, as a user confirming a delete.
class YesToAll final : public platform::MessagePresenter {
public:
    platform::MsgAnswer Present(const platform::Message&) override {
        return platform::MsgAnswer::Yes;
    }
};

class Bench {
public:
    explicit Bench(const std::filesystem::path& dir) : dir_(dir) {
        frame_ = new CMainFrame([](KeyRecord&) {});
        frame_->Show();
        View().SetRuleEditor([](CRule& rule) {
            if (rule.GetRuleType() == RULE_TYPE_NONE) FillFleetApplication(rule, 2);
            rule.AddCommandLine(L"edited.exe /x");
            return wxID_OK;
        });
        Settle();
    }
    ~Bench() {
        if (frame_) frame_->Destroy();
        Settle();
    }

    CHtmlConfigView& View() { return frame_->View(); }

    // Until the page of the opened file is drawn and every queued event has run.
    double Open(int applications) {
        const auto start = Clock::now();
        const std::wstring path = FleetFile(dir_, applications).wstring();
        if (!View().LoadDocument(path)) std::exit(1);
        View().Update();
        Settle();
        return MillisecondsSince(start);
    }

    // Add, Edit or Delete of application app, from the release over its button until the page
    // shows the change.
    double Change(const char* button, int32_t app, const std::function<void()>& act) {
        View().ScrollToApplication(app);
        View().Update();
        Settle();
        const auto found = View().GetDlgItemByName(button);
        if (!found) std::exit(2);
        wxUIActionSimulator().MouseMove(
            View().ClientToScreen(found->rect.GetPosition() + found->rect.GetSize() / 2));
        for (int wait = 0; wait < 200 && !View().IsOver(found, wxGetMousePosition()); ++wait) {
            Settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto start = Clock::now();
        act();
        Settle();
        View().Update();
        return MillisecondsSince(start);
    }

    struct Frames {
        std::vector<double> times;  // milliseconds, sorted
        double Slowest() const { return times.empty() ? 0 : times.back(); }
        double Mean() const {
            return times.empty() ? 0
                                 : std::accumulate(times.begin(), times.end(), 0.0) / times.size();
        }
        double Percentile(double p) const {
            return times.empty() ? 0 : times[static_cast<size_t>(p / 100 * (times.size() - 1))];
        }
        size_t Over(double limit) const {
            return static_cast<size_t>(times.end() -
                                       std::upper_bound(times.begin(), times.end(), limit));
        }
    };
    // Page down from the top to the end, each page drawn before the next.
    Frames ScrollToTheEnd() {
        Frames frames;
        View().Scroll(0, 0);
        View().Update();
        int unit = 1;
        View().GetScrollPixelsPerUnit(nullptr, &unit);
        const int page = std::max(1, View().GetClientSize().y / unit);
        int last = -1;
        while (View().GetViewStart().y != last) {
            last = View().GetViewStart().y;
            const auto start = Clock::now();
            View().Scroll(0, last + page);
            View().Update();
            frames.times.push_back(MillisecondsSince(start));
        }
        std::sort(frames.times.begin(), frames.times.end());
        return frames;
    }

    double New() {
        const auto start = Clock::now();
        View().NewDocument();
        View().Update();
        Settle();
        return MillisecondsSince(start);
    }

    double Close() {
        View().SetModified(false);
        const auto start = Clock::now();
        frame_->Close();
        while (frame_) Settle();
        return MillisecondsSince(start);
    }

private:
    std::filesystem::path dir_;
    wxWeakRef<CMainFrame> frame_;
};

void MeasureOneSize(const std::filesystem::path& dir, int applications) {
    YesToAll yes;
    platform::SetMessagePresenter(&yes);
    Bench bench(dir);
    const long before = ResidentMegabytes();
    const double open = bench.Open(applications);
    std::printf("%6d applications: open %7.0f ms, memory %4ld MB (%ld MB before)\n", applications,
                open, ResidentMegabytes(), before);
    if (applications == 20000) {
        CHtmlConfigView& view = bench.View();
        std::printf("         Add %.0f ms, Edit %.0f ms, Delete %.0f ms\n",
                    bench.Change("btnAdd", 1, [&] { view.OnAddApplication(); }),
                    bench.Change("btnEdit10000", 10000, [&] { view.OnEditApplication(); }),
                    bench.Change("btnDelete10000", 10000, [&] { view.OnDeleteApplication(); }));
        // What the document's own delete (with its renumbering) takes of that, without the window.
        const auto start = Clock::now();
        view.Document()->DeleteApplication(10000);
        std::printf("         of which the document's own Delete: %.0f ms\n",
                    MillisecondsSince(start));
        view.RefreshPage();
    }
    if (applications == 80000) {
        const Bench::Frames frames = bench.ScrollToTheEnd();
        std::printf(
            "         scroll to the end: %zu pages; frame mean %.1f ms, 99.9%% under %.1f ms, "
            "slowest %.1f ms, %zu over 50 ms\n",
            frames.times.size(), frames.Mean(), frames.Percentile(99.9), frames.Slowest(),
            frames.Over(50));
        const double toNew = bench.New();
        bench.Open(applications);
        const double toOther = bench.Open(1000);
        bench.Open(applications);
        std::printf("         after it: New %.0f ms, Open of another file %.0f ms, close %.0f ms\n",
                    toNew, toOther, bench.Close());
    }
    platform::SetMessagePresenter(nullptr);
}

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "velmora-window-bench";
    std::filesystem::create_directories(dir);

    if (mode == "--write" && argc > 2) {
        for (const int applications : kSizes)
            if (!WriteFleetFile(FleetFile(argv[2], applications), applications)) return 1;
        return 0;
    }
    if (mode.empty()) {
        // Written here, so that the memory of making them is not counted in a measure.
        for (const int applications : kSizes)
            if (!std::filesystem::exists(FleetFile(dir, applications)) &&
                !WriteFleetFile(FleetFile(dir, applications), applications))
                return 1;
        for (const int applications : kSizes) {
            const std::string command =
                std::string(argv[0]) + " --apps " + std::to_string(applications);
            if (std::system(command.c_str()) != 0) return 1;
        }
        return 0;
    }

    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "window_bench: cannot start wxWidgets: is there a display?\n");
        return 1;
    }
    std::setlocale(LC_ALL, "");
    wxInitAllImageHandlers();
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);

    int status = 0;
    if (mode == "--apps" && argc > 2) {
        const int applications = std::atoi(argv[2]);
        for (const int size : {applications, 1000})  // 1,000: the other file opened after
            if (!std::filesystem::exists(FleetFile(dir, size)) &&
                !WriteFleetFile(FleetFile(dir, size), size))
                return 1;
        MeasureOneSize(dir, applications);
    } else {
        std::fprintf(stderr, "usage: window_bench [--apps N | --write DIR]\n");
        status = 2;
    }
    wxEntryCleanup();
    return status;
}
