#pragma once
// One session with one token of a loaded module: logging in with the PIN asked through the
// prompt, finding RSA key objects by their public numbers, reading their attributes.
#include <cryptopp/integer.h>
#include <p11-kit/pkcs11.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keys/private_key_source.h"
#include "keys/token/pin_prompt.h"
#include "keys/token/pkcs11_module.h"

struct RsaNumbers {
    CryptoPP::Integer modulus;
    CryptoPP::Integer exponent;
};

// The numbers of a DER RSAPublicKey; nothing when it does not decode.
std::optional<RsaNumbers> PublicKeyNumbers(const std::string& publicKey);
std::string PublicKeyFromNumbers(const RsaNumbers& numbers);

class Pkcs11Session {
public:
    Pkcs11Session(std::shared_ptr<Pkcs11Modules> modules, CK_FUNCTION_LIST* functions,
                  CK_SLOT_ID slot, std::string label);
    Pkcs11Session(const Pkcs11Session&) = delete;
    Pkcs11Session& operator=(const Pkcs11Session&) = delete;
    ~Pkcs11Session();

    // Opens the session (read-write when asked); "" or why not.
    std::string Open(bool readWrite);
    // Logs the user in unless the session already is, asking for the PIN until the token takes
    // it, the administrator cancels, or the token locks. Signed when logged in.
    SignResult LogIn();

    // The RSA key objects of a class the session can see.
    std::vector<CK_OBJECT_HANDLE> RsaObjects(CK_OBJECT_CLASS objectClass);
    std::optional<RsaNumbers> NumbersOf(CK_OBJECT_HANDLE object);

    CK_FUNCTION_LIST* functions() const { return functions_; }
    CK_SESSION_HANDLE handle() const { return session_; }
    const std::string& label() const { return label_; }
    // The buffer the PIN is read into: wiped as soon as the token has seen it.
    const PinBuffer& pinBuffer() const { return pin_; }

private:
    CK_FLAGS TokenFlags();

    std::shared_ptr<Pkcs11Modules> modules_;  // keeps the module loaded
    CK_FUNCTION_LIST* functions_;
    CK_SLOT_ID slot_;
    std::string label_;
    CK_SESSION_HANDLE session_ = CK_INVALID_HANDLE;
    bool loggedIn_ = false;
    PinBuffer pin_;
};
