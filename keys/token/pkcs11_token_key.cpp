#include "keys/token/pkcs11_token_key.h"

#include <cryptopp/cryptlib.h>
#include <cryptopp/sha.h>

#include <algorithm>
#include <array>

#include "keys/rsa_scheme.h"
#include "keys/signature.h"
#include "keys/token/pkcs11_texts.h"
#include "platform/trace.h"

namespace {
// The DER DigestInfo header for SHA-1 (PKCS #1 v1.5): the token gets the digest wrapped in it
// and only pads and exponentiates (CKM_RSA_PKCS). Every RSA token offers that mechanism, while
// CKM_SHA1_RSA_PKCS is missing on many cards; and the message, up to 16 MiB, is hashed here
// instead of crossing a slow USB link. The result is the same RSASSA-PKCS1-v1_5 signature.
constexpr std::array<uint8_t, 15> kSha1DigestInfo = {0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2b, 0x0e,
                                                     0x03, 0x02, 0x1a, 0x05, 0x00, 0x04, 0x14};
}  // namespace

Pkcs11TokenKey::Pkcs11TokenKey(std::unique_ptr<Pkcs11Session> session, std::string publicKey)
    : session_(std::move(session)), publicKey_(std::move(publicKey)) {}

std::string Pkcs11TokenKey::Description() const { return "token \"" + session_->label() + "\""; }

SignResult Pkcs11TokenKey::FindPrivateKey() {
    if (privateKey_ != CK_INVALID_HANDLE) return {SignResult::Signed, "", ""};
    const std::optional<RsaNumbers> wanted = PublicKeyNumbers(publicKey_);
    for (CK_OBJECT_HANDLE object : session_->RsaObjects(CKO_PRIVATE_KEY)) {
        const std::optional<RsaNumbers> numbers = session_->NumbersOf(object);
        if (wanted && numbers && numbers->modulus == wanted->modulus &&
            numbers->exponent == wanted->exponent) {
            privateKey_ = object;
            return {SignResult::Signed, "", ""};
        }
    }
    return {SignResult::Failed, "",
            "the token \"" + session_->label() +
                "\" holds no private key of the administrator's public key"};
}

SignResult Pkcs11TokenKey::SignOnToken(const uint8_t* message, size_t messageLength) {
    std::array<uint8_t, kSha1DigestInfo.size() + CryptoPP::SHA1::DIGESTSIZE> digestInfo{};
    std::copy(kSha1DigestInfo.begin(), kSha1DigestInfo.end(), digestInfo.begin());
    CryptoPP::SHA1().CalculateDigest(digestInfo.data() + kSha1DigestInfo.size(), message,
                                     messageLength);
    CK_FUNCTION_LIST* f = session_->functions();
    CK_MECHANISM mechanism{CKM_RSA_PKCS, nullptr, 0};
    std::array<uint8_t, SIGNATURE_LENGTH> signature{};
    CK_ULONG length = signature.size();
    CK_RV rv = f->C_SignInit(session_->handle(), &mechanism, privateKey_);
    if (rv == CKR_OK)
        rv = f->C_Sign(session_->handle(), digestInfo.data(), digestInfo.size(), signature.data(),
                       &length);
    if (rv != CKR_OK)
        return {SignResult::Failed, "",
                "the token \"" + session_->label() + "\" did not sign: " + ReturnValueText(rv)};
    if (length != SIGNATURE_LENGTH)
        return {SignResult::Failed, "",
                "the key on the token \"" + session_->label() + "\" is not a 2048-bit key"};
    return {SignResult::Signed,
            std::string(reinterpret_cast<const char*>(signature.data()), length), ""};
}

bool Pkcs11TokenKey::Verifies(const std::string& signature, const uint8_t* message,
                              size_t messageLength) {
    try {
        const rsa_scheme::Verifier verifier = rsa_scheme::DecodeVerifier(
            reinterpret_cast<const uint8_t*>(publicKey_.data()), publicKey_.size());
        return verifier.SignatureLength() == SIGNATURE_LENGTH &&
               signature.size() == SIGNATURE_LENGTH &&
               rsa_scheme::Verify(verifier, reinterpret_cast<const uint8_t*>(signature.data()),
                                  message, messageLength);
    } catch (const CryptoPP::Exception& error) {
        Trace("Pkcs11TokenKey: %s\n", error.what());
        return false;
    }
}

SignResult Pkcs11TokenKey::Sign(const uint8_t* message, size_t messageLength) {
    SignResult step = session_->LogIn();
    if (step.ok()) step = FindPrivateKey();
    if (!step.ok()) return step;
    // The key pair check, as for a key file: the token's key signs the test message and the
    // administrator's public key must verify it, before anything else is signed.
    if (!paired_) {
        const SignResult test = SignOnToken(KEY_PAIR_TEST_MESSAGE, sizeof KEY_PAIR_TEST_MESSAGE);
        if (!test.ok()) return test;
        if (!Verifies(test.signature, KEY_PAIR_TEST_MESSAGE, sizeof KEY_PAIR_TEST_MESSAGE))
            return {SignResult::Failed, "",
                    "the key on the token \"" + session_->label() +
                        "\" does not pair with the administrator's public key"};
        paired_ = true;
    }
    SignResult signed_ = SignOnToken(message, messageLength);
    // A signature the workstations would refuse must never reach a file.
    if (signed_.ok() && !Verifies(signed_.signature, message, messageLength))
        return {SignResult::Failed, "",
                "the token \"" + session_->label() + "\" made a signature that does not verify"};
    return signed_;
}
