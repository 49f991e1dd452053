#pragma once
// The configuration page: HTML text generated from the document, with the buttons "btnAdd",
// "btnEdit<i>" and "btnDelete<i>" (i from 1) that the view attaches to.
#include <cstdint>
#include <string>

class CConfigManager;

enum RowButtonKind { ROW_BUTTON_EDIT = 0, ROW_BUTTON_DELETE = 1 };

std::string BuildConfigPage(CConfigManager& document);
std::string MakeRowButton(int kind, int32_t app);
