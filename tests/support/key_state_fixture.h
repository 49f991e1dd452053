#pragma once
// The process's one key state, for one test: empty when the fixture starts, holding what the
// test installs through the keys layer (as key discovery would have), and empty again when the
// fixture goes, so that no test leaves a key behind for the next.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "keys/key_state.h"

namespace testing_support {

class KeyStateFixture {
public:
    KeyStateFixture() { ForgetKeys(); }
    // With a pair (raw DER, or any bytes that fit: a key that cannot sign, say) found in location.
    KeyStateFixture(std::string_view privateKey, std::string_view publicKey,
                    const std::string& location = "") {
        Install(privateKey, publicKey, location);
    }
    KeyStateFixture(const KeyStateFixture&) = delete;
    KeyStateFixture& operator=(const KeyStateFixture&) = delete;
    ~KeyStateFixture() { ForgetKeys(); }

    void Install(std::string_view privateKey, std::string_view publicKey,
                 const std::string& location = "") {
        EXPECT_TRUE(InstallKeys(privateKey, publicKey, location)) << "the keys fit their buffers";
    }
    // No key at all: the default pair signs and verifies.
    void Forget() { ForgetKeys(); }
};

}  // namespace testing_support
