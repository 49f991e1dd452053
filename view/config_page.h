#pragma once
// The configuration page: HTML text generated from the document, with the buttons "btnAdd",
// "btnEdit<i>" and "btnDelete<i>" (i from 1) that the view attaches to.
#include <cstdint>
#include <string>
#include <string_view>

class CConfigManager;

enum RowButtonKind { ROW_BUTTON_EDIT = 0, ROW_BUTTON_DELETE = 1 };

// The whole page for the document; never fails. Document values are inserted with &, <, > and
// " escaped; a value that cannot be read is shown empty.
std::string BuildConfigPage(CConfigManager& document);
// The Edit (ROW_BUTTON_EDIT) or Delete button of application app.
std::string MakeRowButton(int kind, int32_t app);

// Appends text with the characters that HTML reads as markup written as entities.
void AppendHtmlEscaped(std::string& page, std::string_view text);
