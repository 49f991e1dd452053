#pragma once
// Text of this machine: file names, process command lines, the system's messages, standard
// output and error. It is 8-bit text in the character set of the user's locale (UTF-8 on a
// current desktop; the system's ANSI code page on Windows), never in the code page of the
// configuration files (platform/codepage.h). Call setlocale(LC_ALL, "") once at start-up.
//
// A byte that is not valid in the locale's character set is carried through a wide string as
// U+DC80..U+DCFF and comes back as the same byte, so a file name that is not valid text still
// names its file.
#include <string>
#include <string_view>

namespace platform {
std::wstring LocaleToWide(std::string_view text);
// A character the locale's character set lacks becomes "?", as the system's own conversion
// makes it: only for showing and for names that the locale could not have given.
std::string WideToLocale(std::wstring_view text);
}  // namespace platform
