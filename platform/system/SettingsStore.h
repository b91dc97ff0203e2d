#pragma once
// The user's settings, in place of the registry: text and number values by key path and
// name, kept in the INI file $QV_SETTINGS_FILE, else <config folder>/settings.ini
// (SystemInfo.h), one section per key path. Values are trimmed like every INI value and
// hold no line breaks; a name holds no "=" (Profile.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/Path.h"

namespace qv {

PathResult SettingsFile();

// Nothing when the value (or the store) is missing, or, for a number, is not one.
std::optional<std::string> ReadSetting(std::string_view keyPath, std::string_view name);
std::optional<int32_t> ReadSettingNumber(std::string_view keyPath, std::string_view name);

// Creates the store's folder (mode 0700) and file when missing; false with errno on failure.
bool WriteSetting(std::string_view keyPath, std::string_view name, std::string_view value);
bool WriteSettingNumber(std::string_view keyPath, std::string_view name, int32_t value);

}  // namespace qv
