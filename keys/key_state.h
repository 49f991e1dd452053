#pragma once
// The administrator's keys, found once at start-up: the private key beside the program or on
// removable or optical media, checked against the administrator's public key.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keys/private_key_source.h"
#include "keys/signature.h"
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

// One per process; written by LoadKeys, read afterwards.
struct KeyState {
    KeyState() = default;
    KeyState(const KeyState&) = default;
    KeyState& operator=(const KeyState&) = default;
    // The private key is wiped before its memory goes back, at the latest when the process ends.
    ~KeyState();

    std::array<uint8_t, PUBLIC_KEY_CAPACITY> publicKey{};
    uint32_t publicKeyLength = 0;
    // The one copy of the administrator's private key in the process: signing reads it here.
    std::array<uint8_t, PRIVATE_KEY_CAPACITY> privateKey{};
    uint32_t privateKeyLength = 0;  // 0: the default private key is used
    std::string KeyLocation;        // directory of the accepted key, with its trailing '/'
    // A key on a hardware token that pairs with the public key: it signs instead of privateKey,
    // which then stays empty.
    std::shared_ptr<PrivateKeySource> tokenKey;
};

KeyState& GetKeyState();

// Where key discovery looks. The defaults read the real system; tests point them at a fake
// tree holding a mount table and sysfs.
struct KeyDiscoveryRoots {
    std::string programDirectory;  // "" means: the running program's directory
    std::string mountInfo = "/proc/self/mountinfo";
    std::string sysBlock = "/sys/class/block";
    std::string devRoot;  // prefix in front of mount points ("" on a real system)
    // The PKCS #11 modules whose tokens are searched after the directories (token_key.h says
    // its format); absent: no token is searched.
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

enum class KeyKind { Private, Public };

// How reading a key file ended, in the numbering of the workstations' system that callers of key
// discovery know. On Windows the code is the system's own and may be any other of its numbers.
enum class KeyFileStatus : uint32_t {
    Read = 0,
    MediaNotAccessible = 1,  // ERROR_INVALID_FUNCTION: an input/output error of the medium
    FileNotFound = 2,
    PathNotFound = 3,  // the directory does not exist
    TooManyOpenFiles = 4,
    AccessDenied = 5,  // also what opened is no regular file: a directory, a FIFO, a device
    NotEnoughMemory = 8,
    NotReady = 21,  // no medium in the drive
    GeneralFailure = 31,
    TooLarge = 122,  // ERROR_INSUFFICIENT_BUFFER: the file fills the buffer
    FilenameTooLong = 206,
};

struct KeyFileResult {
    KeyFileStatus status = KeyFileStatus::Read;
    std::string path;  // the key file
    // Unless read: why, from the call that failed (the system's text for its error), or what
    // is wrong with what stands there ("it is a directory").
    std::string reason;
    bool ok() const { return status == KeyFileStatus::Read; }
    // Why the file was not taken, worded to follow "FILE: " in a message.
    std::string Problem() const {
        return status == KeyFileStatus::TooLarge ? reason : "cannot be read: " + reason;
    }
    // No key file there at all: neither it nor its directory exists, or the drive holds no
    // medium. Any other failure is a key file that is there and cannot be read.
    bool Absent() const {
        return status == KeyFileStatus::FileNotFound || status == KeyFileStatus::PathNotFound ||
               status == KeyFileStatus::NotReady;
    }
};

// Reads "vm-private.key" or "vm-public.key" from directory (which ends in its separator) into
// buffer; the length is 0 unless it was read. A file is read only when it is smaller than the
// buffer.
KeyFileResult LoadKeyFromLocation(uint8_t* buffer, uint32_t bufferSize, uint32_t& length,
                                  const std::string& directory, KeyKind kind);

void GetLoadedPrivateKey(const uint8_t*& key, uint32_t& length);

// Puts keys into the key state as key discovery does when it accepts a pair, for a key the
// caller found itself (named on a command line, or a test's), found in location (a directory
// with its trailing separator, or ""). The bytes are raw DER; false, with the state unchanged,
// when either does not fit its buffer.
bool InstallKeys(std::string_view privateKey, std::string_view publicKey,
                 const std::string& location = "");
// Puts a token's key into the key state in place of a private key file, with the public key it
// pairs with; false, state unchanged, when the public key does not fit its buffer.
bool InstallTokenKey(std::shared_ptr<PrivateKeySource> key, std::string_view publicKey);
// The token's key of the key state, or null when none signs.
PrivateKeySource* SigningTokenKey();
// True when the key state holds the administrator's public key but no private key (nor token)
// that pairs with it: a save now is signed with the default key, which workstations holding that
// public key refuse.
bool SigningFallsBackToDefaultKey();
// Wipes the private key from the key state: from then on the default private key signs.
void ForgetPrivateKey();
// Empties the key state (the private key wiped, the public key and location gone): from then on
// the default pair signs and verifies, as before key discovery.
void ForgetKeys();
// The key pair check on these raw DER keys, as key discovery runs it on a file it found; leaves
// the key state empty (ForgetKeys).
bool KeysPair(std::string_view privateKey, std::string_view publicKey);
std::string GetKeyLocation();

// The key status line: " [ using private key found on <location> ]",
// " [ using private key on token "LABEL" ]", or the warning.
std::wstring KeyStatusText(bool privateKeyFound);
// The same after key discovery filled record: when no key was taken but a private key file was
// there, the warning says it is damaged, or could not be read, rather than not found.
std::wstring KeyStatusText(const KeyRecord& record);
// What follows the key status line, so that the administrator can compare the key that signs
// with the one the workstations hold: " [ fingerprint <hex> ]" of the private key in the key
// state, or of the default pair when the state holds none (the key that signs a save).
std::wstring SigningKeyFingerprintText();
// The fingerprint of the key state's public key: the administrator's key in use ("none" without
// one).
std::string AdministratorKeyFingerprint();

// The administrator's public key: "vm-public.key" beside the program, else in
// the system's folder for it, /etc/velmora/ (an empty file or one of 1024 bytes or more is no key).
// Fills record.publicKey and PublicKeyPresent; false when there is none. A key file that is
// there but cannot be read is passed over and listed in record.unreadablePublicKeys.
bool LoadAdministratorPublicKey(
    KeyRecord& record, const std::string& programDirectory = "",
    const std::string& systemDirectory = platform::SystemKeyDirectory());
