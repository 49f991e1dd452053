/*
 * Implements the interface of signature.h on top of rsa_scheme, turning Crypto++ exceptions into
 * results: false, NotThisKey, or a reason string. Signatures arrive as hexadecimal text and are
 * decoded before use. MatchSignature performs the RSA public operation itself and compares the
 * result with the PKCS #1 v1.5 encoding it builds, which separates a signature of another message
 * under the right key from a signature under another key.
 */
#include "keys/signature.h"

#include <cryptopp/cryptlib.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/pkcspad.h>
#include <cryptopp/sha.h>

#include <cstring>
#include <string>

#include "keys/rsa_scheme.h"
#include "platform/trace.h"

// Four bytes with no terminator, so sizeof gives 4.
const uint8_t KEY_PAIR_TEST_MESSAGE[4] = {'?', '?', '?', '.'};

bool SignMessage(uint8_t* signature, size_t& length, const uint8_t* message, size_t messageLength,
                 const uint8_t* privateKey, size_t privateKeyLength) {
    // Declared outside the try so the signature outlives it.
    std::string produced;
    try {
        const rsa_scheme::Signer signer = rsa_scheme::DecodeSigner(privateKey, privateKeyLength);
        // DecodeSigner validates the key fully; for the default key it reuses a signer that was
        // checked once.
        produced = rsa_scheme::Sign(signer, message, messageLength);
    } catch (const CryptoPP::Exception& error) {
        // Saving reports the failure to the user; the program goes on.
        Trace("SignMessage(): %s\n", error.what());
        return false;
    }
    // A signature longer than the capacity is refused before any byte is written.
    if (produced.size() > length) return false;
    std::memcpy(signature, produced.data(), produced.size());
    length = produced.size();
    return true;
}

std::string PrivateKeyProblem(const uint8_t* privateKey, size_t privateKeyLength) {
    CryptoPP::InvertibleRSAFunction key;
    try {
        // Two separate try blocks tell a key that does not decode apart from one whose numbers
        // fail the RSA check.
        key = rsa_scheme::DecodePrivateKey(privateKey, privateKeyLength);
    } catch (const CryptoPP::Exception&) {
        return "not a private key (a raw DER PKCS #1 RSAPrivateKey is expected)";
    }
    try {
        rsa_scheme::ThrowIfUnusable(key);
    } catch (const CryptoPP::Exception&) {
        return "a damaged private key: its numbers do not make an RSA key";
    }
    // The empty string means the key is usable.
    return {};
}

namespace {
std::string HexDecoded(const char* hex) {
    std::string bytes;
    // The whole text is decoded at once; the source owns the decoder and the sink and deletes
    // them.
    CryptoPP::StringSource(hex, true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(bytes)));
    return bytes;
}

// What the public operation of a valid signature of message gives, as long as the modulus
// (PKCS #1 v1.5 block type 1): 00 01, FF bytes, 00, the DigestInfo of SHA-1, the digest. Empty
// when the modulus is too short to hold it.
std::string EncodedDigest(const uint8_t* message, size_t messageLength, size_t modulusLength) {
    using Decoration = CryptoPP::PKCS_DigestDecoration<CryptoPP::SHA1>;
    // 3 counts the leading 00 01 and the 00 separator; with SHA-1's 15-byte decoration and 20-byte
    // digest, fixed is 38.
    const size_t fixed = 3 + Decoration::length + CryptoPP::SHA1::DIGESTSIZE;
    // PKCS #1 requires at least 8 padding bytes, so a modulus under 46 bytes gives an empty
    // result.
    if (modulusLength < fixed + 8) return {};
    std::string digest(CryptoPP::SHA1::DIGESTSIZE, '\0');
    CryptoPP::SHA1().CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()), message,
                                     messageLength);
    // For a 256-byte modulus: 2 + 218 FF bytes + 1 + 15 + 20 = 256.
    return std::string("\x00\x01", 2) + std::string(modulusLength - fixed, '\xff') +
           std::string(1, '\0') +
           std::string(reinterpret_cast<const char*>(Decoration::decoration), Decoration::length) +
           digest;
}
}  // namespace

SignatureMatch MatchSignature(const uint8_t* message, size_t messageLength,
                              const char* signatureHex, const uint8_t* publicKey,
                              size_t publicKeyLength) {
    // A missing signature text never matches any key.
    if (signatureHex == nullptr) return SignatureMatch::NotThisKey;
    try {
        const CryptoPP::RSAFunction key = rsa_scheme::DecodePublicKey(publicKey, publicKeyLength);
        key.ThrowIfInvalid(CryptoPP::NullRNG(), 0);
        // The length comes from this key's modulus, not SIGNATURE_LENGTH, so keys of other sizes
        // are compared correctly.
        const size_t length = key.GetModulus().ByteCount();
        const std::string signature = HexDecoded(signatureHex);
        const std::string expected = EncodedDigest(message, messageLength, length);
        // Hex text shorter than the modulus cannot be a signature; any extra bytes beyond length
        // are ignored.
        if (expected.empty() || signature.size() < length) return SignatureMatch::NotThisKey;
        // Read big-endian from the first length bytes.
        const CryptoPP::Integer value(reinterpret_cast<const CryptoPP::byte*>(signature.data()),
                                      length);
        // A value not below n cannot come from this key's private operation.
        if (value >= key.GetModulus()) return SignatureMatch::NotThisKey;
        std::string opened(length, '\0');
        // Encode pads with leading zeros to exactly length bytes, so the byte-wise comparison with
        // expected lines up.
        key.ApplyFunction(value).Encode(reinterpret_cast<CryptoPP::byte*>(opened.data()), length);
        if (opened == expected) return SignatureMatch::Verifies;
        // If everything except the last 20 bytes matches, the block is well formed for this key
        // but holds another digest, so the message changed after signing.
        const size_t digestStart = length - CryptoPP::SHA1::DIGESTSIZE;
        return opened.compare(0, digestStart, expected, 0, digestStart) == 0
                   ? SignatureMatch::OtherMessage
                   : SignatureMatch::NotThisKey;
    } catch (const CryptoPP::Exception& error) {
        Trace("MatchSignature(): %s\n", error.what());
        return SignatureMatch::NotThisKey;
    }
}

bool VerifySignature(const uint8_t* message, size_t messageLength, const char* signatureHex,
                     const uint8_t* publicKey, size_t publicKeyLength) {
    // A null text verifies nothing, just as MatchSignature returns NotThisKey.
    if (signatureHex == nullptr) return false;
    try {
        const rsa_scheme::Verifier verifier =
            rsa_scheme::DecodeVerifier(publicKey, publicKeyLength);
        const std::string signature = HexDecoded(signatureHex);
        // Verify reads only the first SignatureLength() bytes, so shorter text is refused here and
        // longer text has its tail ignored.
        if (signature.size() < verifier.SignatureLength()) return false;
        return rsa_scheme::Verify(verifier, reinterpret_cast<const uint8_t*>(signature.data()),
                                  message, messageLength);
    } catch (const CryptoPP::Exception& error) {
        // An administrator's public key that does not decode simply verifies nothing, so the
        // caller can go on to the default key.
        Trace("VerifySignature(): %s\n", error.what());
        return false;
    }
}
