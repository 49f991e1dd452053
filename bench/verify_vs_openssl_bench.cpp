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
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/large_document.h"
#include "config/envelope.h"
#include "keys/default_key.h"

extern char** environ;

namespace {
constexpr int kPairs = 15;

struct Fixture {
    std::string file, signedBytes, signature, publicDer, publicPem;
};

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string PemOfDefaultPublicKey() {
    CryptoPP::RSA::PublicKey key;
    CryptoPP::ArraySource source(DefaultPublicKey, DefaultPublicKeyLength, true);
    key.BERDecodePublicKey(source, false, DefaultPublicKeyLength);
    std::string base64;
    CryptoPP::Base64Encoder encoder(new CryptoPP::StringSink(base64), true, 64);
    key.DEREncode(encoder);  // SubjectPublicKeyInfo, as openssl reads a "PUBLIC KEY"
    encoder.MessageEnd();
    return "-----BEGIN PUBLIC KEY-----\n" + base64 + "-----END PUBLIC KEY-----\n";
}

std::string BytesOfHex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

Fixture WriteFixture(const std::filesystem::path& dir) {
    const std::string text = LargeSignedFileText(kMaxConfigFileSize);
    const size_t signatureLine = text.rfind("\r\n-=") + 2;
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

// Wall seconds of one run, its output thrown away; negative when it did not exit with 0.
double TimeRun(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    if (started) waitpid(pid, &status, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
}  // namespace

int main(int argc, char** argv) {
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
    if (TimeRun(ours) < 0 || TimeRun(openssl) < 0) {  // also the warm-up of both
        std::fprintf(stderr, "a command failed (is openssl installed?): %s, %s\n", ours[0].c_str(),
                     "openssl dgst -sha1 -verify");
        status = 1;
    } else {
        std::vector<double> oursTimes, opensslTimes, ratios;
        for (int i = 0; i < kPairs; ++i) {
            oursTimes.push_back(TimeRun(ours));
            opensslTimes.push_back(TimeRun(openssl));
            ratios.push_back(oursTimes.back() / opensslTimes.back());
        }
        std::printf("file: %.2f MiB, %d runs each, in turn, medians\n",
                    std::filesystem::file_size(fixture.file) / 1048576.0, kPairs);
        std::printf("velmora-cfg verify:          %7.1f ms\n", Median(oursTimes) * 1e3);
        std::printf("openssl dgst -sha1 -verify:  %7.1f ms\n", Median(opensslTimes) * 1e3);
        std::printf("ratio, run by run:           %7.2f (min %.2f, max %.2f)\n", Median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
    }
    if (!keep) std::filesystem::remove_all(dir);
    return status;
}
