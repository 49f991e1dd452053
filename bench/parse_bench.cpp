// Builds a configuration text of 16 MiB (about half a million pairs, the largest file the
// console opens) and measures reading it into a document and writing it back.
#include <chrono>
#include <cstdio>
#include <string>

#include "config/config_manager.h"
#include "config/config_text.h"
#include "config/envelope.h"

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string BuildText() {
    std::string text = "ProductName=Velmora Professional\r\nversion=1.0\r\nApplications=0\r\n";
    int app = 1;
    while (text.size() < kMaxConfigFileSize - 200) {
        const std::string n = std::to_string(app++);
        text += "Application" + n + "_name=%ProgramFiles%\\Vendor\\tool" + n + ".exe\r\n";
        text += "Application" + n + "_ruleType=path\r\n";
        text += "Application" + n + "_ruleValue=?o*p\\Vendor\\tool" + n + ".exe\r\n";
        text += "Application" + n + "_CommandLine1=tool" + n + ".exe /quiet\r\n";
        text += "Application" + n + "_CommandLines=1\r\n";
    }
    return text;
}
}  // namespace

int main() {
    const std::string text = BuildText();
    const double mib = static_cast<double>(text.size()) / (1024 * 1024);

    CConfigManager doc;
    auto start = std::chrono::steady_clock::now();
    ReadPairs(text.c_str(), doc.Pairs());
    const double parse = SecondsSince(start);

    start = std::chrono::steady_clock::now();
    std::string written;
    FormatPairLines(doc.Pairs(), written);
    const double write = SecondsSince(start);

    std::printf("text: %.1f MiB, %zu pairs\n", mib, doc.Pairs().size());
    std::printf("parse: %.3f s (%.1f ms per MiB)\n", parse, parse * 1000 / mib);
    std::printf("write: %.3f s (%.1f ms per MiB)\n", write, write * 1000 / mib);
    return written.size() == text.size() ? 0 : 1;
}
