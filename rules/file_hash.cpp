// Placeholder until file hashing lands.
#include "config/rule.h"

bool CRule::ComputeHash(const std::wstring&) {
    hashValid_ = false;
    return false;
}
