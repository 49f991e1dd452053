#pragma once
// The code page of configuration files is a setting of this machine (platform/codepage_setting.h):
// one the console could not take is said once, at start-up.
#include <optional>
#include <string>

#include "platform/codepage_setting.h"

// The message for a setting that could not be taken, or nothing when all was well.
std::optional<std::wstring> CodePageSettingMessage(const platform::CodePageSetting& setting);
