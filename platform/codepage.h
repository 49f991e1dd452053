#pragma once
// The console keeps documents and files as 8-bit text in the locale's character set (the
// "ANSI code page"), and shows text in the interface as wide strings. These two helpers are the
// only conversions between them. A byte that is not valid in the locale's character set is
// carried through a wide string as U+DC80..U+DCFF and comes back as the same byte, so no byte
// of a document is ever lost on its way through the interface. Call setlocale(LC_ALL, "")
// once at start-up.
#include <string>
#include <string_view>

namespace platform {
std::wstring AnsiToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text);

// Text to show on screen, where every character must be a real one: as AnsiToWide when text is
// valid in the locale's character set, else read whole as Windows-1252, the code page of the
// workstations where such files come from. Only for showing: the bytes stay as they are.
std::wstring AnsiToDisplayText(std::string_view text);

// Length in UTF-16 code units: the unit in which the interface's limits are counted.
size_t Utf16Length(std::wstring_view text);
}  // namespace platform
