#pragma once
// The configuration page: HTML text generated from the document, with the buttons "btnAdd",
// "btnEdit<i>" and "btnDelete<i>" (i from 1) that the view attaches to. The page is built from
// pieces: the introduction, one block per application, the end. The view lays out the
// introduction and the end from the same pieces and draws the blocks from the same rows
// (page_rows.h), so what it shows is this page.
#include <cstdint>
#include <string>

#include "page/page_rows.h"

class CConfigManager;

// The whole page for the document; never fails. Document values are inserted with &, <, > and
// " escaped; a value that cannot be read is shown empty. How many blocks and rows the page has
// is bounded by what the document holds (page_plan.h).
std::string BuildConfigPage(CConfigManager& document);

// The page up to the table of applications: head, introduction, the Add button, the stated
// count, and when the count is above 0 the empty paragraph above the table.
void AppendPageIntro(std::string& page, int32_t count);
// The rows of application app's block, with commandLineRows command-line rows.
void AppendApplicationBlock(std::string& page, const CConfigManager& document, int32_t app,
                            int32_t commandLineRows);
// What closes the page after the table.
void AppendPageEnd(std::string& page);

// The Edit (ROW_BUTTON_EDIT) or Delete button of application app.
std::string MakeRowButton(int kind, int32_t app);
