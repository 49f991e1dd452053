/*
 * Formats the status bar's text for the selected application, with digits grouped by commas; an
 * application that moved is named by its old and its new number.
 */
#include "app/selection_status.h"

std::wstring GroupedNumber(int64_t n) {
    const std::wstring digits = std::to_wstring(n < 0 ? -static_cast<uint64_t>(n) : n);
    std::wstring text = n < 0 ? L"-" : L"";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit with a multiple of three digits after it: 80039 has five,
        // so one comma before index 2 gives 80,039.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += L',';
        text += digits[i];
    }
    return text;
}

std::wstring SelectionStatusText(int32_t app, int32_t count, int32_t movedFrom) {
    if (app <= 0) return {};
    if (movedFrom > 0 && movedFrom != app)
        return L"Application " + GroupedNumber(movedFrom) + L" is now application " +
               GroupedNumber(app);
    return L"Application " + GroupedNumber(app) + L" of " + GroupedNumber(count);
}
