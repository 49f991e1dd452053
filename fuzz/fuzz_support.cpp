#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "platform/messages.h"

namespace fuzz_support {
namespace {
// Without a presenter the core writes each message to standard error, which would bury the
// fuzzer's own output; the answers are the default presenter's cautious ones.
class QuietPresenter : public platform::MessagePresenter {
public:
    platform::MsgAnswer Present(const platform::Message& message) override {
        switch (message.buttons) {
            case platform::MsgButtons::Ok:
                return platform::MsgAnswer::Ok;
            case platform::MsgButtons::YesNo:
                return platform::MsgAnswer::No;
            case platform::MsgButtons::YesNoCancel:
                return platform::MsgAnswer::Cancel;
        }
        return platform::MsgAnswer::Cancel;
    }
};
}  // namespace

void QuietProcess() {
    static QuietPresenter presenter;
    static const bool installed = (platform::SetMessagePresenter(&presenter), true);
    (void)installed;
}

void Broken(const char* property) {
    std::fprintf(stderr, "Property broken: %s\n", property);
    std::abort();
}

std::wstring AsWideText(const uint8_t* data, size_t size) {
    std::wstring text;
    text.reserve(size / 2);
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    return text;
}

}  // namespace fuzz_support
