// Placeholder until the path codec lands: stores the path as typed.
#include "config/rule.h"

bool CRule::EncodePath() {
    if (path_.empty()) return false;
    encodedPath_ = path_;
    return true;
}
void CRule::DecodePath() {
    if (!encodedPath_.empty()) path_ = encodedPath_;
}
