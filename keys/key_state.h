#pragma once
// The administrator's keys, found once at start-up: the private key beside the program or on
// removable or optical media, checked against the administrator's public key.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "keys/signature.h"

// What the caller (the main frame, or the command-line tool) hands to LoadKeys.
struct KeyRecord {
    bool PublicKeyPresent = false;
    std::vector<uint8_t> publicKey;  // DER RSAPublicKey, at most PUBLIC_KEY_CAPACITY bytes
    bool PrivateKeyFound = false;    // out: set when a private key passed the key pair check
};

// One per process; written by LoadKeys, read afterwards.
struct KeyState {
    std::array<uint8_t, PUBLIC_KEY_CAPACITY> publicKey{};
    uint32_t publicKeyLength = 0;
    std::array<uint8_t, PRIVATE_KEY_CAPACITY> privateKey{};
    uint32_t privateKeyLength = 0;  // 0: the default private key is used
    std::string KeyLocation;        // directory of the accepted key, with its trailing '/'
};

KeyState& GetKeyState();

// Where key discovery looks. The defaults read the real system; tests point them at a fake
// tree holding a mount table and sysfs.
struct KeyDiscoveryRoots {
    std::string programDirectory;        // "" means: the running program's directory
    std::string mountInfo = "/proc/self/mountinfo";
    std::string sysBlock = "/sys/class/block";
    std::string devRoot;                 // prefix in front of mount points ("" on a real system)
};

// Candidate directories in search order: the program's directory, then the mount points of
// removable and optical drives in mount-point order.
std::vector<std::string> KeyCandidateDirectories(const KeyDiscoveryRoots& roots = {});

void LoadKeys(KeyRecord& record, const KeyDiscoveryRoots& roots = {});

enum class KeyKind { Private, Public };
// Reads "vm-private.key" or "vm-public.key" from directory (which ends in its separator) into
// buffer. 0 when read, otherwise an error code (2 not found, 3 no directory, 122 too large...).
uint32_t LoadKeyFromLocation(uint8_t* buffer, uint32_t bufferSize, uint32_t& length,
                             const std::string& directory, KeyKind kind);

void GetLoadedPrivateKey(const uint8_t*& key, uint32_t& length);
std::string GetKeyLocation();

// The key status line: " [ using private key found on <location> ]" or the warning.
std::wstring KeyStatusText(bool privateKeyFound);

// The administrator's public key: "vm-public.key" beside the program, else in
// /etc/velmora/. Fills record.publicKey and PublicKeyPresent; false when there is none.
bool LoadAdministratorPublicKey(KeyRecord& record, const std::string& programDirectory = "",
                                const std::string& systemDirectory = "/etc/velmora/");
