#pragma once
// Text from outside (a document's values, an address) put into HTML, where it must stay text.
#include <string>
#include <string_view>

// Appends text with the characters that HTML reads as markup (& < > ") written as entities.
// Pages are text of documents, in their code page (platform/codepage.h).
void AppendHtmlEscaped(std::string& html, std::string_view text);
// The same for wide text (a file's name): each character the code page lacks is written as a
// character reference, "&#1046;".
void AppendHtmlEscaped(std::string& html, std::wstring_view text);
