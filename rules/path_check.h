#pragma once
// The check a path rule passes before the rule editor accepts it. Its messages (string table
// 62403 to 62413) and its two questions go to the presenter its caller passes: the rule editor's
// message boxes, velmora-cfg's lines on standard error, a test's script.
#include <string>

namespace platform {
class MessagePresenter;
}

// Trims valueText in place, then tests it; tells messages why it refuses a path and asks it the
// questions. A Yes to the network-share question switches ownershipCheck off. True when the path
// rule may be accepted.
bool CheckPathRule(std::wstring& valueText, bool& ownershipCheck,
                   platform::MessagePresenter& messages);
