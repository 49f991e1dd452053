// Whole-process cost of `velmora-cfg verify` on the largest file the console opens (16 MiB,
// about 84,000 applications), beside `openssl dgst -sha1 -verify` of the same signed bytes with
// the same key: both read the bytes, hash them and check one RSA signature, so the ratio shows
// what reading the pairs into a document adds. The two commands run in turn and the ratio is
// taken run by run. With --keep DIR the files are written to DIR and left there.
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/rsa.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/large_document.h"
#include "bench/measure.h"
#include "config/envelope.h"
#include "keys/default_key.h"

// Declared for posix_spawnp in TimeRun, which hands each command this process's environment.
extern char** environ;

namespace {
// The number of timed pairs of runs; since it is odd, each median is a single middle value.
constexpr int kPairs = 21;

// Paths of the five files WriteFixture puts in the folder: the whole signed file, the bytes its
// signature covers, the raw signature, and the default public key in DER and in PEM.
struct Fixture {
    std::string file, signedBytes, signature, publicDer, publicPem;
};

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string PemOfDefaultPublicKey() {
    CryptoPP::RSA::PublicKey key;
    // The key bytes are decoded as a bare RSA public key, without algorithm parameters, then
    // written out again.
    CryptoPP::ArraySource source(DefaultPublicKey, DefaultPublicKeyLength, true);
    key.BERDecodePublicKey(source, false, DefaultPublicKeyLength);
    std::string base64;
    // Breaks lines every 64 characters, including one after the last line, so the END line follows
    // directly.
    CryptoPP::Base64Encoder encoder(new CryptoPP::StringSink(base64), true, 64);
    key.DEREncode(encoder);  // SubjectPublicKeyInfo, as openssl reads a "PUBLIC KEY"
    encoder.MessageEnd();
    return "-----BEGIN PUBLIC KEY-----\n" + base64 + "-----END PUBLIC KEY-----\n";
}

std::string BytesOfHex(std::string_view hex) {
    std::string bytes;
    // Each pair of hex digits makes one byte, so "0aff" gives 0x0a and 0xff; a lone last digit is
    // dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

Fixture WriteFixture(const std::filesystem::path& dir) {
    const std::string text = LargeSignedFileText(kMaxConfigFileSize);
    // The offset just after the CR LF that ends the signed bytes, where the line beginning "-="
    // starts.
    const size_t signatureLine = text.rfind("\r\n-=") + 2;
    // Skips the "-=" and drops the file's last two characters: for a tail of "-=abcd" plus two
    // more characters, the length is 8 - 4 = 4, giving "abcd".
    const std::string hex = text.substr(signatureLine + 2, text.size() - signatureLine - 4);
    Fixture fixture{(dir / "large.cfg").string(), (dir / "large.signed-bytes").string(),
                    (dir / "large.sig").string(), (dir / "public.der").string(),
                    (dir / "public.pem").string()};
    WriteFile(fixture.file, text);
    WriteFile(fixture.signedBytes, std::string_view(text).substr(0, signatureLine));
    WriteFile(fixture.signature, BytesOfHex(hex));
    WriteFile(fixture.publicDer, std::string_view(reinterpret_cast<const char*>(DefaultPublicKey),
                                                  DefaultPublicKeyLength));
    WriteFile(fixture.publicPem, PemOfDefaultPublicKey());
    return fixture;
}

// The processor and wall time of one run, its output thrown away; nothing when it did not
// exit with 0.
std::optional<Timing> TimeRun(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams go to /dev/null, so neither command's output is timed.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Started before the spawn, so wall time covers process start-up through the wait.
    Stopwatch stopwatch;
    pid_t pid = 0;
    int status = -1;
    rusage usage{};
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    // wait4 gives the child's own resource use; the stopwatch's processor time would be this
    // process's.
    if (started) wait4(pid, &status, 0, &usage);
    const double wallMs = stopwatch.Elapsed().wallMs;
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn, a death by signal or any nonzero exit all count as failure.
    if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    // Turns a timeval into milliseconds, so 1 s and 250,000 µs give 1250 ms; user and system time
    // are then added.
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return Timing{ms(usage.ru_utime) + ms(usage.ru_stime), wallMs};
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
}  // namespace

int main(int argc, char** argv) {
    // --keep counts only when exactly two arguments are given; otherwise the files go to a folder
    // named by the process id, removed at the end.
    const bool keep = argc == 3 && std::strcmp(argv[1], "--keep") == 0;
    std::filesystem::path dir = keep ? std::filesystem::path(argv[2])
                                     : std::filesystem::temp_directory_path() /
                                           ("velmora-verify-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const Fixture fixture = WriteFixture(dir);

    const std::vector<std::string> ours = {VELMORA_CFG_PROGRAM, "verify", "--public-key",
                                           fixture.publicDer, fixture.file};
    const std::vector<std::string> openssl = {
        "openssl",         "dgst",       "-sha1",           "-verify",
        fixture.publicPem, "-signature", fixture.signature, fixture.signedBytes};
    int status = 0;
    // The || stops at the first failure, so openssl is not run when ours fails.
    if (!TimeRun(ours) || !TimeRun(openssl)) {  // also the warm-up of both
        std::fprintf(stderr, "a command failed (is openssl installed?): %s, %s\n", ours[0].c_str(),
                     "openssl dgst -sha1 -verify");
        status = 1;
    } else {
        std::vector<Timing> oursRuns, opensslRuns;
        std::vector<double> cpuRatios, wallRatios;
        // Each pair runs the two commands back to back, so both meet about the same machine load,
        // and the reported ratio is the median of the per-pair ratios: 1.1, 1.3 and 1.2 give 1.2.
        for (int i = 0; i < kPairs && status == 0; ++i) {
            const std::optional<Timing> a = TimeRun(ours), b = TimeRun(openssl);
            if (!a || !b) {
                status = 1;
                break;
            }
            oursRuns.push_back(*a);
            opensslRuns.push_back(*b);
            cpuRatios.push_back(a->cpuMs / b->cpuMs);
            wallRatios.push_back(a->wallMs / b->wallMs);
        }
        // Each command's medians are taken over its own runs, apart from the ratios.
        const Timing a = Median(oursRuns), b = Median(opensslRuns);
        std::printf("file: %.2f MiB, %d runs each, in turn; medians\n",
                    std::filesystem::file_size(fixture.file) / 1048576.0, kPairs);
        std::printf("%-28s %7s %7s\n", "", "cpu ms", "wall ms");
        std::printf("%-28s %7.1f %7.1f\n", "velmora-cfg verify", a.cpuMs, a.wallMs);
        std::printf("%-28s %7.1f %7.1f\n", "openssl dgst -sha1 -verify", b.cpuMs, b.wallMs);
        std::printf("%-28s %7.2f %7.2f\n", "ratio, run by run", MedianOf(cpuRatios),
                    MedianOf(wallRatios));
    }
    if (!keep) std::filesystem::remove_all(dir);
    return status;
}
