#pragma once
// Text from outside (a document's values, an address) put into HTML, where it must stay text.
#include <string>
#include <string_view>

// Appends text with the characters that HTML reads as markup (& < > ") written as entities.
void AppendHtmlEscaped(std::string& html, std::string_view text);
