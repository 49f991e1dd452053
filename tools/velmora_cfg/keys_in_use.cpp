/*
 * Finds the keys a command verifies and signs with and installs the private one into the
 * process-wide key state that signing reads. FindSigningKeys runs FindPublicKey first, because
 * every private key is checked against keys.publicKey, and sets the PIN source before any token
 * lookup. It then takes the private key from one of three places: a named file, a named token, or
 * the console's own key discovery through LoadKeys. Whenever a named key fails after it was
 * installed, ForgetPrivateKey takes it out of the state again, so no unpaired key stays behind.
 */
#include "tools/velmora_cfg/keys_in_use.h"

#include <cryptopp/misc.h>

#include <algorithm>

#include "keys/administrator_key.h"
#include "keys/key_discovery.h"
#include "keys/key_fingerprint.h"
#include "keys/key_pair_check.h"
#include "keys/key_state.h"
#include "keys/signature.h"
#include "platform/file_io.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/token_options.h"

namespace velmora_cfg {

namespace {
constexpr char kPrivateKeyOption[] = "--private-key";
constexpr char kPublicKeyOption[] = "--public-key";

// A view over the vector's own bytes with no copy, valid only while that vector is unchanged.
std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// clear() alone would leave the key's bytes in the string's buffer, so they are overwritten first.
void Wipe(std::string& secret) {
    CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(secret.data()), secret.size());
    secret.clear();
}

// Reads, checks, installs and pair-checks the file's key. Both failures after InstallKeys call
// ForgetPrivateKey, so the key state never keeps a key that was refused.
bool UseNamedPrivateKey(const std::string& path, KeysInUse& keys) {
    std::string privateKey;
    // The file may hold at most PRIVATE_KEY_CAPACITY - 1 bytes (see ReadKeyFile).
    if (!ReadKeyFile(path, "private key", PRIVATE_KEY_CAPACITY, privateKey)) return false;
    const std::string problem =
        PrivateKeyProblem(reinterpret_cast<const uint8_t*>(privateKey.data()), privateKey.size());
    if (!problem.empty()) {
        Wipe(privateKey);
        Complain(path, problem);
        return false;
    }
    // The text copy is wiped straight after installing, so from here on only the key state holds
    // the key.
    InstallKeys(privateKey, AsText(keys.publicKey));
    Wipe(privateKey);
    if (keys.publicKey.empty()) {
        ForgetPrivateKey();
        Complain(path,
                 "no administrator's public key to check it against: give --public-key, or "
                 "install vm-public.key beside the program or in /etc/velmora/");
        return false;
    }
    // Compares the key now installed with the public key passed to InstallKeys.
    if (!CheckKeyPair()) {
        ForgetPrivateKey();
        Complain(path, "does not pair with the administrator's public key (fingerprint " +
                           keys.PublicKeyFingerprint() + ")");
        return false;
    }
    keys.privateKeyFound = true;
    keys.privateKeySource = path;
    return true;
}

// The key of the token the command line names; the pair check runs with its first signature.
bool UseTokenKey(const Arguments& arguments, KeysInUse& keys) {
    // Also fails with its own message when pkcs11.conf cannot be read.
    TokenQuery query;
    if (!TokenQueryOf(arguments, query)) return false;
    if (keys.publicKey.empty()) {
        Complain("velmora-cfg",
                 "no administrator's public key to find the token's key by: give --public-key, "
                 "or install vm-public.key beside the program or in /etc/velmora/");
        return false;
    }
    query.publicKey = std::string(AsText(keys.publicKey));
    // With no key, search.problems holds the reasons, each reported on its own line.
    TokenSearch search = FindTokenKey(query);
    if (!search.key) {
        for (const std::string& problem : search.problems) Complain("velmora-cfg", problem);
        return false;
    }
    // The description is taken before the move on the next line, which leaves search.key empty.
    keys.privateKeySource = "on " + search.key->Description();
    InstallTokenKey(std::move(search.key), AsText(keys.publicKey));
    keys.privateKeyFound = true;
    return true;
}
}  // namespace

bool ReadKeyFile(const std::string& path, const char* kind, size_t capacity, std::string& bytes) {
    // Passes capacity - 1 as the largest size, so a capacity of 4096 accepts files of up to 4095
    // bytes, and a 4096-byte file is TooLarge.
    const platform::ReadResult read = platform::ReadRegularFile(path, capacity - 1, bytes);
    switch (read.status) {
        case platform::ReadStatus::Ok:
            return true;
        case platform::ReadStatus::CannotOpen:
            Complain(path, "the key file cannot be read: " + read.reason);
            return false;
        case platform::ReadStatus::ShortRead:
            Complain(path, "the key file could not be read whole: " + read.reason);
            return false;
        case platform::ReadStatus::Empty:
            Complain(path, "the key file is empty");
            return false;
        case platform::ReadStatus::TooLarge:
            Complain(path, std::string("too large for a ") + kind + " file (at most " +
                               std::to_string(capacity - 1) + " bytes)");
            return false;
    }
    // Only a status not listed above gets here; it is refused.
    return false;
}

std::string KeysInUse::PublicKeyFingerprint() const {
    return PublicKeyFingerprintText(AsText(publicKey));
}

bool FindPublicKey(const Arguments& arguments, KeysInUse& keys) {
    // Resets every field, so nothing from an earlier call on the same object survives.
    keys = KeysInUse{};
    const std::optional<std::string> path = arguments.Value(kPublicKeyOption);
    if (!path) {
        KeyRecord record;
        // Finding no key is not a failure: publicKey stays empty and the default pair is used, as
        // the console does.
        if (LoadAdministratorPublicKey(record)) keys.publicKey = record.publicKey;
        // As the console goes on without it, so does the command; but the file is named.
        for (const UnusableKeyFile& file : record.unreadablePublicKeys)
            Complain(file.path, file.reason + "; it was not used");
        // Set whenever at least one file was skipped, even if another file supplied the key.
        keys.publicKeyUnreadable = !record.unreadablePublicKeys.empty();
        return true;
    }
    std::string bytes;
    if (!ReadKeyFile(*path, "public key", PUBLIC_KEY_CAPACITY, bytes)) return false;
    // The size check alone proves nothing about the content; this rejects text that does not parse
    // as a public key.
    if (!IsPublicKey(bytes)) {
        Complain(*path, "not a public key (a raw DER PKCS #1 RSAPublicKey is expected)");
        return false;
    }
    keys.publicKey.assign(bytes.begin(), bytes.end());
    return true;
}

bool FindSigningKeys(const Arguments& arguments, KeysInUse& keys) {
    if (!FindPublicKey(arguments, keys)) return false;
    // Installed before either route below can reach a token, so a PIN is asked the way this
    // command line says.
    UsePinSourceOf(arguments);
    if (arguments.Has(kPrivateKeyOption) && NamesToken(arguments)) {
        Complain("velmora-cfg", "give either --private-key or a token, not both");
        return false;
    }
    if (const std::optional<std::string> path = arguments.Value(kPrivateKeyOption))
        return UseNamedPrivateKey(*path, keys);
    if (NamesToken(arguments)) return UseTokenKey(arguments, keys);

    // Discovery is seeded with the public key found above, so the key it accepts must pair with
    // that same key.
    KeyRecord record;
    record.PublicKeyPresent = !keys.publicKey.empty();
    record.publicKey = keys.publicKey;
    LoadKeys(record);
    // The console goes on without such a file too; the administrator should still hear of it.
    for (const UnusableKeyFile& file : record.unusableKeys)
        Complain(file.path, file.reason + "; it was not used");
    // Token problems matter only when no key was found elsewhere; otherwise they stay silent.
    if (!record.PrivateKeyFound)
        for (const std::string& problem : record.tokenProblems) Complain("velmora-cfg", problem);
    keys.privateKeyFound = record.PrivateKeyFound;
    // A token key is described by its token, a file key by the key directory, and with neither the
    // source stays empty.
    if (const PrivateKeySource* token = SigningTokenKey())
        keys.privateKeySource = "on " + token->Description();
    else if (keys.privateKeyFound)
        keys.privateKeySource = GetKeyLocation() + "vm-private.key";
    return true;
}

}  // namespace velmora_cfg
