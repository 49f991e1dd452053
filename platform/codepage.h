#pragma once
// Configuration files are 8-bit text in the ANSI code page of the workstations that read them,
// not of the desktop that writes them: Windows-1252 unless the administrator chose another
// (platform/codepage_setting.h). The interface shows text as wide strings. The helpers here are
// the only conversions between a document's text and wide text; text of this machine (file
// names, process command lines, the system's messages) goes through platform/locale_text.h.
//
// A byte the code page does not define (or a broken multi-byte sequence) is carried through a
// wide string as U+DC80..U+DCFF and written back as the same byte, so no byte of a document is
// lost on its way through the interface. On screen it is shown as its value in angle brackets,
// "⟨81⟩", characters no code page of a workstation holds: an edit that keeps them is refused
// rather than turned silently into other bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr unsigned kDefaultCodePage = 1252;

// The code page documents are read and written in. Chosen once at start-up, before other
// threads run (platform/codepage_setting.h); Windows-1252 until then.
unsigned DocumentCodePage();
// Makes codePage the one in use. False, with problem saying why, for a code page this build
// cannot convert (the Windows build converts with the system's ANSI code page only).
bool UseDocumentCodePage(unsigned codePage, std::string* problem = nullptr);

// How people call a code page: "Windows-1252", "UTF-8".
std::string CodePageName(unsigned codePage);
// The code pages of Windows workstations this build can convert: "874, 932, 936, 949, 950,
// 1250 to 1258 and 65001".
std::string SupportedCodePagesText();
// One byte per character: no lead bytes, so every byte stands for itself.
bool IsSingleByteCodePage(unsigned codePage);
// An ASCII byte is always that character, never the second byte of a double-byte one (as "\"
// is in many Japanese characters): single-byte code pages and UTF-8.
bool AsciiBytesAreCharacters(unsigned codePage);
// Reads a code page number as an administrator writes it ("1252", blanks around it allowed).
// False, with problem saying why ("'125x' is not a code page number; ..."), otherwise.
bool ParseCodePage(std::string_view text, unsigned& codePage, std::string& problem);

// The escaped form of a byte the code page does not define.
constexpr wchar_t kEscapedByteBase = 0xDC00;
constexpr bool IsEscapedByte(wchar_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// A document's text as wide text.
std::wstring DocumentToWide(std::string_view text);

// Wide text in the document's code page, or the first character the code page cannot hold.
struct DocumentEncoding {
    bool ok = true;
    std::string bytes;     // the text in the code page, when ok
    char32_t refused = 0;  // otherwise the character refused,
    size_t refusedAt = 0;  // its index in the wide text (in wchar_t units),
    size_t character = 0;  // and its place counted in characters, from 1
    explicit operator bool() const { return ok; }
};
DocumentEncoding WideToDocument(std::wstring_view text);

// The refused character for a message: "\"Ж\" (U+0416, character 5)".
std::wstring RefusedCharacterText(const DocumentEncoding& refused);

// Text for the screen, where every character must be a real one: each escaped byte as "⟨81⟩".
std::wstring ShowEscapedBytes(std::wstring_view wide);
// A document's text as the screen shows it: DocumentToWide, then ShowEscapedBytes.
std::wstring DocumentToDisplay(std::string_view text);

// Length in UTF-16 code units: the unit in which the interface's limits are counted.
size_t Utf16Length(std::wstring_view text);

}  // namespace platform
