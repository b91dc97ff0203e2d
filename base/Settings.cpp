#include "base/Settings.h"

#include "base/InstallationSetting.h"

int GetSettingText(std::string_view name, std::string& value) {
  CString text;
  const int result = GetInstallationSetting(CString(name), text);
  if (result == 0) value = std::string_view(text);
  return result;
}

bool IsSettingYes(std::string_view name) {
  std::string value;
  if (GetSettingText(name, value) != 0) return false;
  // An existing empty setting counts as yes.
  return value.empty() || std::string_view("1jJyY").find(value.front()) != std::string_view::npos;
}
