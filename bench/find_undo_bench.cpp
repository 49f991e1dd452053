// Find and undo on the largest document the console opens (a signed file of just under 16 MiB,
// about 84,000 applications): a first search, each keystroke of a text typed into the find bar,
// moving to the next and previous match; then 1,000 changes recorded for undo, what their history
// holds in memory, and undoing and redoing them. Medians of several runs where a run is short.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/large_document.h"
#include "bench/measure.h"
#include "config/config_manager.h"
#include "config/edit_history.h"
#include "config/envelope.h"
#include "config/rule.h"
#include "page/application_search.h"
#include "page/page_plan.h"

namespace {
constexpr int kRuns = 5;
constexpr int kSteps = 1000;

void Print(const char* what, const Timing& timing) {
    std::printf("%-44s %8.2f ms processor time (%.2f ms wall)\n", what, timing.cpuMs,
                timing.wallMs);
}

template <class Work>
Timing Measure(Work work) {
    return MedianOfRuns(kRuns, work);
}

void Find(CConfigManager& document) {
    const PagePlan plan(document);
    // The last is beyond ASCII: every stored text is read in the documents' code page.
    for (const wchar_t* text :
         {L"tool4242.exe", L"%programfiles%\\VENDOR", L"no such text", L"caf\u00E9"}) {
        size_t matches = 0;
        const Timing timing =
            Measure([&] { matches = FindApplications(document, plan, text).size(); });
        const std::string label = "first search, " + std::to_string(matches) + " matches:";
        Print(label.c_str(), timing);
    }

    // Typing "tool4242" letter by letter: the first letter searches everything, each further
    // one only the matches of the text before it.
    const std::wstring typed = L"tool4242";
    std::vector<std::vector<Timing>> keystrokes(typed.size());
    std::vector<size_t> matches(typed.size());
    for (int run = 0; run < kRuns; ++run) {
        ApplicationFinder typing;
        for (size_t letters = 1; letters <= typed.size(); ++letters) {
            Stopwatch keystroke;
            matches[letters - 1] = typing.Search(document, plan, typed.substr(0, letters)).matches;
            keystrokes[letters - 1].push_back(keystroke.Elapsed());
        }
    }
    for (size_t letters = 1; letters <= typed.size(); ++letters) {
        const std::string label = "typed \"" + std::string(typed.begin(), typed.begin() + letters) +
                                  "\", " + std::to_string(matches[letters - 1]) + " matches:";
        Print(label.c_str(), Median(keystrokes[letters - 1]));
    }

    ApplicationFinder finder;
    finder.Search(document, plan, L"tool1");
    Stopwatch moves;
    for (int move = 0; move < 100000; ++move) move % 2 ? finder.Previous() : finder.Next();
    Timing each = moves.Elapsed();
    each.cpuMs /= 100000;
    each.wallMs /= 100000;
    Print("next or previous, each:", each);
}

void Undo(CConfigManager& document) {
    EditHistory history;
    Stopwatch changes;
    // Deletions in the middle (the costliest: every later application is renumbered), additions
    // and edits, as a day of work might mix them.
    for (int step = 0; step < kSteps; ++step) {
        const int32_t count = document.GetApplicationCount();
        if (step % 3 == 0) {
            history.DeleteApplication(document, count / 2);
        } else if (step % 3 == 1) {
            CRule rule;
            rule.SetRuleType(RULE_TYPE_PATH);
            rule.SetPath(L"%ProgramFiles%\\Added\\tool" + std::to_wstring(step) + L".exe");
            rule.EncodePath();
            history.AddApplication(document, rule);
        } else {
            CRule rule;
            rule.SetRuleType(RULE_TYPE_PATH);
            rule.SetPath(L"C:\\Edited\\tool" + std::to_wstring(step) + L".exe");
            rule.EncodePath();
            rule.AddCommandLine(L"tool.exe /quiet");
            history.BeginStep(EditAction::Edit);
            history.AddApplication(document, rule);
            history.DeleteApplication(document, count / 3);
            history.EndStep();
        }
    }
    Timing each = changes.Elapsed();
    each.cpuMs /= kSteps;
    each.wallMs /= kSteps;
    Print("a change recorded, each:", each);

    Stopwatch undo;
    while (history.Undo(document)) {
    }
    each = undo.Elapsed();
    each.cpuMs /= kSteps;
    each.wallMs /= kSteps;
    Print("undo, each:", each);
    Stopwatch redo;
    while (history.Redo(document)) {
    }
    each = redo.Elapsed();
    each.cpuMs /= kSteps;
    each.wallMs /= kSteps;
    Print("redo, each:", each);

    // What the history holds: what the allocator gets back when it goes (the document keeps
    // what the changes added to it).
    const size_t counted = history.MemoryBytes();
    const size_t held = AllocatedBytes();
    history.Clear();
    std::printf("history of %d steps: %zu bytes by its own count, %zu bytes freed with it\n",
                kSteps, counted, held - AllocatedBytes());
}
}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    CConfigManager document;
    const int apps = FillLargeDocument(document, kMaxConfigFileSize);
    std::printf("%d applications, %zu pairs\n", apps, document.Pairs().size());
    Find(document);
    Undo(document);
    return 0;
}
