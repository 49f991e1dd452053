#pragma once
// Running the built velmora-cfg and capturing what it says.
#include <filesystem>
#include <string>
#include <vector>

namespace tool_testing {

struct ToolRun {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs program (velmora-cfg by default) with arguments in directory, with no standard input
// and without diagnostics switched on (on Linux, with the default code page of documents).
ToolRun RunTool(const std::vector<std::string>& arguments,
                const std::filesystem::path& directory = std::filesystem::temp_directory_path(),
                const std::string& program = VELMORA_CFG);

#ifndef _WIN32
// Runs program as RunTool does, with entries of its environment ("NAME=value") added or
// replaced. RunTool sets VELMORA_CODEPAGE=1252, so that no setting of this machine counts.
ToolRun RunToolWithEnvironment(const std::vector<std::string>& arguments,
                               const std::filesystem::path& directory,
                               const std::vector<std::string>& environment,
                               const std::string& program = VELMORA_CFG);

// Runs velmora-cfg as RunTool does, its standard output a terminal (a pseudo-terminal).
ToolRun RunToolOnTerminal(const std::vector<std::string>& arguments,
                          const std::filesystem::path& directory);
#endif

// The committed 2048-bit pair, used as the administrator's keys.
std::string AdministratorPrivateKeyPath();
std::string AdministratorPublicKeyPath();
// A key's fingerprint as velmora-cfg gives it: SHA-256 of the DER public key, in hexadecimal.
std::string Sha256Hex(const std::string& bytes);
std::string AdministratorFingerprint();
// The fingerprint of the key pair embedded in the console, which signs when no key is found.
constexpr const char kDefaultKeyFingerprint[] =
    "b2985530b92900fe1fbc5022f9a53d940625c2be4efc15e3dd512802ecdfda71";
// "--private-key ... --public-key ..." for the committed pair.
std::vector<std::string> AdministratorKeys();

// arguments followed by more.
std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more);

}  // namespace tool_testing
