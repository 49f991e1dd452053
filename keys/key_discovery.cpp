/*
 * LoadKeys starts the shared key state afresh and copies the record's public key into it first,
 * because both the pair check and the token search match against it. It then tries each candidate
 * directory in order: the program's directory, then removable media. The first private key that
 * pairs with the public key wins, and its directory is kept as KeyLocation. Tokens are searched
 * only when no file was taken. Along the way, files that are there but unusable and token failures
 * are gathered in the record for the caller's messages.
 */
#include "keys/key_discovery.h"

#include <algorithm>

#include "keys/key_file.h"
#include "keys/key_pair_check.h"
#include "keys/key_state.h"
#include "keys/removable_media.h"
#include "keys/signature.h"
#include "keys/token/token_key.h"
#include "platform/program_dir.h"
#include "platform/trace.h"

namespace {

void TakePublicKey(const KeyRecord& record, KeyState& state) {
    if (!record.PublicKeyPresent) return;
    // state.publicKey is a fixed array, so a larger key would not fit. It is passed over.
    if (record.publicKey.size() > state.publicKey.size()) {
        // Larger than any 2048-bit public key: not one, so no private key can pair with it.
        Trace("LoadKeys(): public key of %zu bytes ignored\n", record.publicKey.size());
        return;
    }
    std::copy(record.publicKey.begin(), record.publicKey.end(), state.publicKey.begin());
    state.publicKeyLength = static_cast<uint32_t>(record.publicKey.size());
}

// Loads the private key of directory into the state and keeps it only when it pairs with the
// public key. A file that holds no usable key at all is noted in the record with the reason.
bool AcceptPrivateKeyFrom(const std::string& directory, KeyState& state, KeyRecord& record) {
    const KeyFileResult read =
        LoadKeyFromLocation(state.privateKey.data(), static_cast<uint32_t>(state.privateKey.size()),
                            state.privateKeyLength, directory, KeyKind::Private);
    // A missing file, a missing directory or an empty drive is not listed. Any other failure is
    // listed, and it is marked damaged only when the file was too large.
    if (!read.ok()) {
        if (!read.Absent())
            record.unusableKeys.push_back(
                {read.path, read.Problem(), read.status == KeyFileStatus::TooLarge});
        return false;
    }
    // The read filled state.privateKey and privateKeyLength directly, so the check runs on the
    // shared state without arguments.
    if (CheckKeyPair()) return true;
    std::string problem = PrivateKeyProblem(state.privateKey.data(), state.privateKeyLength);
    // An empty problem means the key is whole but belongs to another pair. The header says such a
    // key is not listed.
    if (!problem.empty()) {
        Trace("  %svm-private.key: %s\n", directory.c_str(), problem.c_str());
        record.unusableKeys.push_back({directory + "vm-private.key", std::move(problem), true});
    }
    // The refused key is dropped before the search moves on to the next candidate or to the
    // tokens.
    ForgetPrivateKey();
    return false;
}

// The key of a token in the module list that pairs with the key state's public key.
bool AcceptTokenKey(const std::string& moduleList, KeyState& state, KeyRecord& record) {
    // With no public key there is nothing to match a token's key against.
    if (!TokensSupported() || state.publicKeyLength == 0) return false;
    std::string problem;
    TokenQuery query;
    query.modules = ReadTokenModuleList(moduleList, problem);
    // A problem with the list is recorded even when some modules were still read from it.
    if (!problem.empty()) record.tokenProblems.push_back(problem);
    if (query.modules.empty()) return false;
    query.publicKey.assign(reinterpret_cast<const char*>(state.publicKey.data()),
                           state.publicKeyLength);
    Trace("Checking for keys on the tokens of %s\n", moduleList.c_str());
    TokenSearch search = FindTokenKey(query);
    if (!search.key) {
        for (const std::string& why : search.problems) Trace("  %s\n", why.c_str());
        record.tokenProblems.insert(record.tokenProblems.end(), search.problems.begin(),
                                    search.problems.end());
        return false;
    }
    state.tokenKey = std::move(search.key);
    return true;
}

}  // namespace

std::vector<std::string> KeyCandidateDirectories(const KeyDiscoveryRoots& roots) {
    std::vector<std::string> candidates;
    const std::string programDirectory =
        roots.programDirectory.empty() ? platform::ProgramDirectory() : roots.programDirectory;
    // When the program's directory is unknown, only removable media are searched.
    if (programDirectory.empty())
        Trace("LoadKeys(): the program's directory is unknown\n");
    else
        candidates.push_back(programDirectory);
    for (std::string& root : RemovableMediaRoots(roots)) candidates.push_back(std::move(root));
    // LoadKeyFromLocation joins directory and file name directly, so each candidate needs its
    // separator. For example, "/media/usb" becomes "/media/usb/" before "vm-private.key" is
    // appended.
    for (std::string& candidate : candidates)
        candidate = platform::WithTrailingSeparator(candidate);
    return candidates;
}

void LoadKeys(KeyRecord& record, const KeyDiscoveryRoots& roots) {
    KeyState& state = GetKeyState();
    // Both lists are cleared so that they describe only this search; unreadablePublicKeys is left
    // as it is.
    ForgetKeys();
    record.unusableKeys.clear();
    record.tokenProblems.clear();
    TakePublicKey(record, state);
    for (const std::string& candidate : KeyCandidateDirectories(roots)) {
        Trace("Checking for keys in %s", candidate.c_str());
        if (AcceptPrivateKeyFrom(candidate, state, record)) {
            record.PrivateKeyFound = true;
            state.KeyLocation = candidate;
            // Returning here makes the first candidate that pairs the one used, and tokens are
            // never searched.
            return;
        }
    }
    if (AcceptTokenKey(roots.tokenModuleList, state, record)) record.PrivateKeyFound = true;
}
