// Placeholder until the path check lands: accepts every path that is not empty.
#include "rules/path_check.h"

bool CheckPathRule(std::wstring& valueText, bool&) { return !valueText.empty(); }
