/*
 * Locates the committed administrator key pair under the test data directory, derives its
 * fingerprint and builds the argument lists tests pass to velmora-cfg. The fingerprint is the
 * SHA-256 of the public key file's bytes, so it changes with any byte of that file.
 */
#include "tests/tools/tool_runner.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/sha.h>

#include "tests/support/test_support.h"

namespace tool_testing {

std::string AdministratorPrivateKeyPath() {
    return std::string(VELMORA_TEST_DATA) + "/keys/rsa2048-private.der";
}

std::string AdministratorPublicKeyPath() {
    return std::string(VELMORA_TEST_DATA) + "/keys/rsa2048-public.der";
}

std::string Sha256Hex(const std::string& bytes) {
    std::string hex;
    CryptoPP::SHA256 sha256;
    // The filters created with new are owned by the chain; the false asks HexEncoder for lowercase
    // digits.
    CryptoPP::StringSource(
        bytes, true,
        new CryptoPP::HashFilter(sha256,
                                 new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), false)));
    return hex;
}

std::string AdministratorFingerprint() {
    return Sha256Hex(testing_support::ReadFileBytes(AdministratorPublicKeyPath()));
}

std::vector<std::string> AdministratorKeys() {
    return {"--private-key", AdministratorPrivateKeyPath(), "--public-key",
            AdministratorPublicKeyPath()};
}

std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

}  // namespace tool_testing
