#pragma once
// What the status bar says of the selected application.
#include <cstdint>
#include <string>

// n in decimal with a comma between each group of three digits ("80,039").
std::wstring GroupedNumber(int64_t n);
// "Application 7 of 80,000"; after an Edit moved it to the end (movedFrom, its number before,
// other than app) "Application 42 is now application 80,039"; "" when app is 0.
std::wstring SelectionStatusText(int32_t app, int32_t count, int32_t movedFrom = 0);
