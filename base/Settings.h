#pragma once
// The installation's settings (see InstallationSetting.h) as text and as yes/no flags.

#include <string>
#include <string_view>

// 0 and the value when the setting exists; otherwise non-zero, and value is unchanged.
int GetSettingText(std::string_view name, std::string& value);

// True when the setting exists and is empty or starts with one of "1jJyY".
bool IsSettingYes(std::string_view name);
