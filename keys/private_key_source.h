#pragma once
// What signs a configuration: the private key file's bytes held in the key state (or the default
// key), or a key that never leaves a hardware token. Saving asks the source for a signature and
// does not care which it is.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct SignResult {
    enum Status {
        Signed,
        Cancelled,  // the administrator declined to enter the PIN
        Failed,     // the key could not sign; reason says why
    };
    Status status = Failed;
    std::string signature;  // SIGNATURE_LENGTH bytes when signed
    std::string reason;     // worded to follow "could not save file: "
    bool ok() const { return status == Signed; }
};

class PrivateKeySource {
public:
    virtual ~PrivateKeySource() = default;
    virtual SignResult Sign(const uint8_t* message, size_t messageLength) = 0;
    // Where the key lives, for the key status line and messages: "token \"LABEL\"", say.
    virtual std::string Description() const = 0;
    // The DER RSAPublicKey the key pairs with.
    virtual std::string PublicKey() const = 0;
};

// Raw DER RSAPrivateKey bytes held by someone else (the key state's buffer or the default key's
// constant bytes): the source keeps no copy of them.
class FileKeySource : public PrivateKeySource {
public:
    explicit FileKeySource(std::span<const uint8_t> privateKey) : privateKey_(privateKey) {}
    SignResult Sign(const uint8_t* message, size_t messageLength) override;
    std::string Description() const override { return "private key file"; }
    std::string PublicKey() const override;

private:
    std::span<const uint8_t> privateKey_;
};
