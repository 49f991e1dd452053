#pragma once
// The check a path rule passes before the rule editor accepts it. Shows its own messages
// (string table 62403 to 62413) and may ask two questions.
#include <string>

// Trims valueText in place, then tests it; a Yes to the network-share question switches
// ownershipCheck off. True when the path rule may be accepted.
bool CheckPathRule(std::wstring& valueText, bool& ownershipCheck);
