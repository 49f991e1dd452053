#pragma once
// The order in which people read numbered names: tool2 before tool10. Runs of digits compare by
// their value, other characters one by one with the letters A to Z in either case alike (as the
// Windows desktop lists files), so that a listing reads the same in every locale.
#include <string_view>

namespace platform {

// Whether a comes before b. Names that differ only in case or in leading zeros are still put in
// one fixed order, so a sort never leaves the order of two different names to chance.
bool NaturalLess(std::wstring_view a, std::wstring_view b);

}  // namespace platform
