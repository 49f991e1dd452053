/*
 * Checks that the private and public keys held in the process-wide key state form a pair, by
 * signing a fixed four-byte test message with the private key and verifying it with the public
 * key. KeysPair installs raw keys, runs CheckKeyPair, and then empties the state whatever the
 * result. CheckKeyPair catches the Crypto++ exceptions raised while decoding, validating or
 * signing and wipes the signature buffer before it returns. SignWithLoadedKey reads the private
 * key straight from the key state, so the state must be filled first.
 */
#include "keys/key_pair_check.h"

#include <cryptopp/cryptlib.h>
#include <cryptopp/misc.h>

#include <array>
#include <cstring>
#include <string>

#include "keys/key_state.h"
#include "keys/rsa_scheme.h"
#include "keys/signature.h"
#include "platform/trace.h"

bool SignWithLoadedKey(uint8_t* signature, size_t& length, const uint8_t* message,
                       size_t messageLength) {
    const uint8_t* key = nullptr;
    uint32_t keyLength = 0;
    // key points into the key state's own buffer, so no copy of the private key is made here.
    GetLoadedPrivateKey(key, keyLength);
    const rsa_scheme::Signer signer = rsa_scheme::DecodeSigner(key, keyLength);
    std::string produced = rsa_scheme::Sign(signer, message, messageLength);
    // A key larger than 2048 bits gives a signature no caller's buffer is meant to hold.
    if (produced.size() > length)
        throw CryptoPP::Exception(CryptoPP::Exception::OTHER_ERROR, "MemSink: out of buffer space");
    // The copy happens only after the size check, so a signature that is too long never touches
    // the caller's buffer.
    std::memcpy(signature, produced.data(), produced.size());
    // length changes from a capacity to the bytes written: 256 for a 2048-bit key.
    length = produced.size();
    return true;
}

namespace {
bool SignAndVerifyTestMessage(std::array<uint8_t, SIGNATURE_LENGTH>& signature) {
    // The capacity passed in is SIGNATURE_LENGTH (256), so a larger key's signature throws from
    // SignWithLoadedKey and CheckKeyPair catches it.
    size_t length = signature.size();
    if (!SignWithLoadedKey(signature.data(), length, KEY_PAIR_TEST_MESSAGE,
                           sizeof KEY_PAIR_TEST_MESSAGE))
        return false;
    const KeyState& state = GetKeyState();
    const rsa_scheme::Verifier verifier =
        rsa_scheme::DecodeVerifier(state.publicKey.data(), state.publicKeyLength);
    // Verify reads exactly SignatureLength() bytes from this 256-byte array, so a public key of
    // another size is refused here instead.
    if (verifier.SignatureLength() != SIGNATURE_LENGTH) {
        Trace("RSASIGLEN is %d bytes instead of %d\n", static_cast<int>(verifier.SignatureLength()),
              static_cast<int>(SIGNATURE_LENGTH));
        return false;
    }
    if (!rsa_scheme::Verify(verifier, signature.data(), KEY_PAIR_TEST_MESSAGE,
                            sizeof KEY_PAIR_TEST_MESSAGE)) {
        Trace("** failed **\n");
        return false;
    }
    Trace("OK\n");
    return true;
}
}  // namespace

bool CheckKeyPair() {
    Trace("  Verifying key pair ... ");
    std::array<uint8_t, SIGNATURE_LENGTH> signature{};
    bool paired = false;
    try {
        paired = SignAndVerifyTestMessage(signature);
    } catch (const CryptoPP::Exception&) {
        Trace("** failed **\n");
    }
    // The wipe runs on every path, including after an exception, because the buffer lives outside
    // the try.
    CryptoPP::SecureWipeBuffer(signature.data(), signature.size());
    return paired;
}

bool KeysPair(std::string_view privateKey, std::string_view publicKey) {
    // The && skips the check when InstallKeys refuses oversized keys, but ForgetKeys still runs,
    // so the state is empty afterwards either way.
    const bool paired = InstallKeys(privateKey, publicKey) && CheckKeyPair();
    ForgetKeys();
    return paired;
}
