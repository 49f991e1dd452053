// A document's bytes in every code page of the workstations, and wide text going into one. No
// byte is lost: what is read goes back to the same bytes where a byte is a character, and to
// bytes that read as the same characters in a double-byte code page when they are whole
// characters; text read from a file is never refused; the screen never gets an escaped byte; a
// refusal names a character of the text.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/codepage.h"

namespace {
constexpr unsigned kCodePages[] = {874,  932,  936,  949,  950,  1250, 1251, 1252,
                                   1253, 1254, 1255, 1256, 1257, 1258, 65001};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz_support::Check;
    if (size < 1) return 0;
    const unsigned codePage = kCodePages[(data[0] & 0x7F) % std::size(kCodePages)];
    Check(platform::UseDocumentCodePage(codePage), "every code page of the workstations converts");

    if (data[0] & 0x80) {
        // Wide text, as typed in the Rule Editor.
        const std::wstring text = fuzz_support::AsWideText(data + 1, size - 1);
        const platform::DocumentEncoding encoded = platform::WideToDocument(text);
        if (encoded) {
            const std::wstring read = platform::DocumentToWide(encoded.bytes);
            Check(platform::WideToDocument(read).ok, "written text reads back into the code page");
        } else {
            Check(encoded.refusedAt < text.size() && encoded.character >= 1 &&
                      encoded.character <= encoded.refusedAt + 1,
                  "a refusal names a character of the text");
            Check(!platform::IsEscapedByte(text[encoded.refusedAt]), "an escaped byte is kept");
        }
        return 0;
    }

    const std::string_view bytes = fuzz_support::AsText(data + 1, size - 1);
    const std::wstring read = platform::DocumentToWide(bytes);
    Check(read.size() <= bytes.size(), "no byte makes more than one character");
    const platform::DocumentEncoding written = platform::WideToDocument(read);
    Check(written.ok, "text read from a file is never refused");
    // A double-byte code page writes a character of two forms (932's NEC and IBM extensions) in
    // the one Windows writes; placed after a lone lead byte, that form may pair with it otherwise.
    const bool escapes = std::any_of(read.begin(), read.end(), platform::IsEscapedByte);
    if (platform::AsciiBytesAreCharacters(codePage))
        Check(written.bytes == bytes, "every byte comes back");
    else if (!escapes)
        Check(platform::DocumentToWide(written.bytes) == read, "the characters come back");
    const std::wstring shown = platform::DocumentToDisplay(bytes);
    Check(std::none_of(shown.begin(), shown.end(), platform::IsEscapedByte),
          "the screen gets no escaped byte");
    return 0;
}
