/*
 * Wraps one session with one token slot: opening it, logging the user in by PIN through the
 * installed prompt, listing RSA key objects and reading their modulus and exponent. Callers open
 * the session first (Open, or LogIn which opens it itself), then search objects and read numbers.
 * The session holds the module set through its shared_ptr, and closes its handle when it goes.
 * Also converts between DER public keys and their numbers, so keys on the token can be compared
 * with the administrator's public key.
 */
#include "keys/token/pkcs11_session.h"

#include <cryptopp/cryptlib.h>
#include <cryptopp/filters.h>
#include <cryptopp/rsa.h>

#include <algorithm>
#include <utility>

#include "keys/rsa_scheme.h"
#include "keys/token/pkcs11_texts.h"
#include "platform/trace.h"

namespace {
// Objects looked at per token: more would be a token nobody keeps a signing key on.
constexpr CK_ULONG kMaxObjects = 256;
// The modulus of a 2048-bit key, and an exponent, never need more bytes than these.
constexpr size_t kMaxNumberBytes = 1024;

// Reads one attribute by the usual two calls: the first gets its length only, the second fills a
// buffer of that length.
std::optional<std::vector<uint8_t>> Attribute(CK_FUNCTION_LIST* f, CK_SESSION_HANDLE session,
                                              CK_OBJECT_HANDLE object, CK_ATTRIBUTE_TYPE type) {
    CK_ATTRIBUTE attribute{type, nullptr, 0};
    // Unavailable, empty or over-long values give nothing, so a missing or oversized attribute
    // never allocates a large buffer.
    if (f->C_GetAttributeValue(session, object, &attribute, 1) != CKR_OK ||
        attribute.ulValueLen == CK_UNAVAILABLE_INFORMATION || attribute.ulValueLen == 0 ||
        attribute.ulValueLen > kMaxNumberBytes)
        return std::nullopt;
    std::vector<uint8_t> value(attribute.ulValueLen);
    attribute.pValue = value.data();
    if (f->C_GetAttributeValue(session, object, &attribute, 1) != CKR_OK ||
        attribute.ulValueLen > value.size())
        return std::nullopt;
    // The token may report a shorter length on the second call; the vector is cut to that.
    value.resize(attribute.ulValueLen);
    return value;
}
}  // namespace

// Decoding errors from Crypto++ are caught and turned into no value, so a malformed key never
// throws to the caller.
std::optional<RsaNumbers> PublicKeyNumbers(const std::string& publicKey) {
    try {
        const CryptoPP::RSAFunction key = rsa_scheme::DecodePublicKey(
            reinterpret_cast<const uint8_t*>(publicKey.data()), publicKey.size());
        return RsaNumbers{key.GetModulus(), key.GetPublicExponent()};
    } catch (const CryptoPP::Exception&) {
        return std::nullopt;
    }
}

// The reverse of PublicKeyNumbers: the numbers are set on a Crypto++ RSA function and written out
// as a DER public key.
std::string PublicKeyFromNumbers(const RsaNumbers& numbers) {
    CryptoPP::RSAFunction key;
    key.Initialize(numbers.modulus, numbers.exponent);
    std::string publicKey;
    CryptoPP::StringSink sink(publicKey);
    key.DEREncodePublicKey(sink);
    return publicKey;
}

Pkcs11Session::Pkcs11Session(std::shared_ptr<Pkcs11Modules> modules, CK_FUNCTION_LIST* functions,
                             CK_SLOT_ID slot, std::string label)
    : modules_(std::move(modules)), functions_(functions), slot_(slot), label_(std::move(label)) {}

Pkcs11Session::~Pkcs11Session() {
    // Closing the last session of the application logs it out of the token.
    if (session_ != CK_INVALID_HANDLE) functions_->C_CloseSession(session_);
}

std::string Pkcs11Session::Open(bool readWrite) {
    // Opening again is a no-op, so LogIn and callers can both call Open without opening a second
    // session.
    if (session_ != CK_INVALID_HANDLE) return {};
    CK_FLAGS flags = CKF_SERIAL_SESSION | (readWrite ? CKF_RW_SESSION : 0);
    const CK_RV rv = functions_->C_OpenSession(slot_, flags, nullptr, nullptr, &session_);
    if (rv == CKR_OK) return {};
    // The handle is reset after a failed open, so a later call tries again instead of taking the
    // session as open.
    session_ = CK_INVALID_HANDLE;
    return "the token \"" + label_ + "\" cannot be reached: " + ReturnValueText(rv);
}

CK_FLAGS Pkcs11Session::TokenFlags() {
    CK_TOKEN_INFO info{};
    // A failed query yields 0, which reads as no flags set: no login required and no warnings
    // about tries.
    if (functions_->C_GetTokenInfo(slot_, &info) != CKR_OK) return 0;
    return info.flags;
}

SignResult Pkcs11Session::LogIn() {
    // Once logged in, later signatures on the same session ask no PIN again.
    if (loggedIn_) return {SignResult::Signed, "", ""};
    if (const std::string problem = Open(false); !problem.empty())
        return {SignResult::Failed, "", problem};
    // A token that signs without a login (some HSM partitions) is not asked for a PIN.
    if (!(TokenFlags() & CKF_LOGIN_REQUIRED)) {
        loggedIn_ = true;
        return {SignResult::Signed, "", ""};
    }
    std::string failure;
    // Each turn reads the flags, asks for confirmation on the final try, asks for the PIN, and
    // tries the login; only a wrong PIN or a PIN of the wrong length goes round again.
    for (int attempt = 1;; ++attempt) {
        // Read before every request: the tries left may have gone down in another program.
        const CK_FLAGS flags = TokenFlags();
        if (flags & CKF_USER_PIN_LOCKED) return {SignResult::Failed, "", LockedTokenText(label_)};
        // attempt starts at 1 and rises by one for each wrong PIN, so the prompt can show "Wrong
        // PIN." from the second request on.
        const PinRequest request{label_, attempt, PinTriesOf(flags)};
        // A typo here would lock the token: the administrator decides, not the loop.
        if (request.tries == PinTries::FinalTry && !ConfirmFinalTry(request))
            return {SignResult::Cancelled, "",
                    failure.empty() ? FinalTryDeclinedText(label_) : failure};
        // On cancellation the last wrong-PIN text, when there is one, is returned instead of the
        // plain no-PIN text, so the administrator sees why earlier tries failed.
        if (!AskPin(request, pin_))
            return {
                SignResult::Cancelled, "",
                failure.empty() ? "no PIN was entered for the token \"" + label_ + "\"" : failure};
        const CK_RV rv = functions_->C_Login(
            session_, CKU_USER, reinterpret_cast<CK_UTF8CHAR*>(const_cast<char*>(pin_.data())),
            pin_.size());
        // The PIN is wiped right after the token has seen it, whatever the login answered.
        pin_.Wipe();
        // Already logged in counts as success, as another session of this application may have
        // logged in to the same token.
        if (rv == CKR_OK || rv == CKR_USER_ALREADY_LOGGED_IN) break;
        if (rv == CKR_PIN_LOCKED) return {SignResult::Failed, "", LockedTokenText(label_)};
        // A PIN of the wrong length is treated like a wrong PIN and asked again; any other answer
        // ends the login.
        if (rv != CKR_PIN_INCORRECT && rv != CKR_PIN_LEN_RANGE)
            return {SignResult::Failed, "",
                    "the token \"" + label_ + "\" refused the login: " + ReturnValueText(rv)};
        // The flags are read again after the failure so the text tells of the tries the token now
        // reports, for example few tries left.
        failure = WrongPinText(label_, TokenFlags());
        Trace("%s\n", failure.c_str());
    }
    loggedIn_ = true;
    return {SignResult::Signed, "", ""};
}

std::vector<CK_OBJECT_HANDLE> Pkcs11Session::RsaObjects(CK_OBJECT_CLASS objectClass) {
    CK_KEY_TYPE keyType = CKK_RSA;
    CK_ATTRIBUTE search[] = {{CKA_CLASS, &objectClass, sizeof objectClass},
                             {CKA_KEY_TYPE, &keyType, sizeof keyType}};
    // At most kMaxObjects handles are taken in a single find call; more objects of the class are
    // not looked at.
    std::vector<CK_OBJECT_HANDLE> objects(kMaxObjects);
    CK_ULONG found = 0;
    if (functions_->C_FindObjectsInit(session_, search, 2) != CKR_OK) return {};
    if (functions_->C_FindObjects(session_, objects.data(), objects.size(), &found) != CKR_OK)
        found = 0;
    // The search is always finalised once it was begun, even when C_FindObjects failed, so the
    // session can start a later search.
    functions_->C_FindObjectsFinal(session_);
    objects.resize(std::min<CK_ULONG>(found, objects.size()));
    return objects;
}

std::optional<RsaNumbers> Pkcs11Session::NumbersOf(CK_OBJECT_HANDLE object) {
    const auto modulus = Attribute(functions_, session_, object, CKA_MODULUS);
    const auto exponent = Attribute(functions_, session_, object, CKA_PUBLIC_EXPONENT);
    if (!modulus || !exponent) return std::nullopt;
    // The attribute bytes are read as big-endian unsigned numbers, as PKCS #11 stores them.
    return RsaNumbers{CryptoPP::Integer(modulus->data(), modulus->size()),
                      CryptoPP::Integer(exponent->data(), exponent->size())};
}
