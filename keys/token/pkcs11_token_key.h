#pragma once
// A private key on a token, signing through the token's PKCS #11 module. The key never leaves
// the token; the session stays logged in after the first PIN, so later saves do not ask again.
#include <memory>
#include <string>

#include "keys/private_key_source.h"
#include "keys/token/pkcs11_session.h"

class Pkcs11TokenKey : public PrivateKeySource {
public:
    // publicKey is the DER RSAPublicKey the key on the token must pair with.
    Pkcs11TokenKey(std::unique_ptr<Pkcs11Session> session, std::string publicKey);

    SignResult Sign(const uint8_t* message, size_t messageLength) override;
    std::string Description() const override;
    std::string PublicKey() const override { return publicKey_; }
    const Pkcs11Session& session() const { return *session_; }

private:
    SignResult FindPrivateKey();
    SignResult SignOnToken(const uint8_t* message, size_t messageLength);
    bool Verifies(const std::string& signature, const uint8_t* message, size_t messageLength);

    std::unique_ptr<Pkcs11Session> session_;
    std::string publicKey_;
    CK_OBJECT_HANDLE privateKey_ = CK_INVALID_HANDLE;
    bool paired_ = false;  // the key pair check passed
};
