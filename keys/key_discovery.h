#pragma once
// Key discovery, run once at start-up: the administrator's private key beside the program or on
// removable or optical media (else on a token), checked against the administrator's public key
// and put into the key state (key_state.h).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/program_dir.h"

// A private key file key discovery read but could not use, and why: for the message that
// names it, so that an administrator learns why the key on the medium was not taken.
struct UnusableKeyFile {
    std::string path;
    std::string reason;  // from PrivateKeyProblem, or "cannot be read: <the system's reason>"
    // Read whole, it holds no whole private key (damaged, cut short, not DER, too large);
    // otherwise it could not be read at all.
    bool damaged = false;
};

// What the caller (the main frame, or the command-line tool) hands to LoadKeys.
struct KeyRecord {
    bool PublicKeyPresent = false;
    std::vector<uint8_t> publicKey;  // DER RSAPublicKey, at most PUBLIC_KEY_CAPACITY bytes
    bool PrivateKeyFound = false;    // out: set when a private key passed the key pair check
    // out: files that cannot be read or hold no whole RSA private key (damaged, cut short, not
    // DER), in search order. A whole key of another pair is not listed: that is a key meant for
    // other consoles.
    std::vector<UnusableKeyFile> unusableKeys;
    // out: public key files that are there but could not be read, with the reason.
    std::vector<UnusableKeyFile> unreadablePublicKeys;
    // out: why the tokens of the PKCS #11 module list gave no key (a module that does not load,
    // a token without the key), when the list names any module and no key file was taken.
    std::vector<std::string> tokenProblems;
};

// Where key discovery looks. The defaults read the real system; tests point them at a fake
// tree holding a mount table and sysfs.
struct KeyDiscoveryRoots {
    std::string programDirectory;  // "" means: the running program's directory
    std::string mountInfo = "/proc/self/mountinfo";
    std::string sysBlock = "/sys/class/block";
    std::string devRoot;  // prefix in front of mount points ("" on a real system)
    // The PKCS #11 modules whose tokens are searched after the directories (token/token_key.h
    // says its format); absent: no token is searched.
    std::string tokenModuleList = platform::SystemKeyDirectory() + "pkcs11.conf";
};

// Candidate directories in search order, each with its trailing '/': the program's directory,
// then the mount points of removable and optical drives in mount-point order.
std::vector<std::string> KeyCandidateDirectories(const KeyDiscoveryRoots& roots = {});

// Starts the key state afresh from record's public key, then accepts the first private key of
// the candidates that pairs with it, else a token's key of that public key (the PIN is asked when
// it first signs). Sets record.PrivateKeyFound then; never clears it. Lists
// in record.unusableKeys the files of this search that hold no usable private key.
void LoadKeys(KeyRecord& record, const KeyDiscoveryRoots& roots = {});
