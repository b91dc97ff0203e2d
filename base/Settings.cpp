/*
 * Reads installation settings as plain strings and as yes/no flags.
 */
#include "base/Settings.h"

#include "base/InstallationSetting.h"
#include "base/StringFunctions.h"

int GetSettingText(std::string_view name, std::string& value) {
  CString text;
  const int result = GetInstallationSetting(CString(name), text);
  // On failure, value keeps what it held before.
  if (result == 0) value = std::string_view(text);
  return result;
}

// A missing setting counts as no.
bool IsSettingYes(std::string_view name) {
  std::string value;
  if (GetSettingText(name, value) != 0) return false;
  // An existing empty setting counts as yes.
  return IsYesChar(value.empty() ? '\0' : value.front());
}
