#pragma once
// What velmora-cfg writes on standard output for a person or for a program. A terminal obeys
// control characters: a value holding an escape sequence could rewrite the screen, set the
// window's title or make the terminal answer back. A pipe or a file gets the bytes exactly.
#include <string>
#include <string_view>

namespace velmora_cfg {

// text with every control character but line feed, tab and the CR of CR LF shown as \xHH for
// each of its bytes. Characters are read in the locale's character set (setlocale), so that the
// bytes of a valid multi-byte character stay as they are.
std::string EscapeControls(std::string_view text);

// Writes text on standard output: escaped when it is a terminal, exact otherwise.
void WriteOutput(std::string_view text);

// Text of a document (in the documents' code page, platform/codepage.h) in the locale's
// character set, for output among this machine's text: each byte the code page does not define
// as "⟨81⟩".
std::string ShownDocumentText(std::string_view text);

}  // namespace velmora_cfg
