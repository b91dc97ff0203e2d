#pragma once
// The installation's settings (the office database's settings table, user section first,
// then "GLOBAL"). The base library reads them through a reader that the application
// installs at start-up; tests install their own. Without a reader no setting exists.

#include <functional>
#include <optional>

#include "platform/mfc/String.h"

using InstallationSettingReader = std::function<std::optional<CString>(const CString& name)>;

void SetInstallationSettingReader(InstallationSettingReader reader);

// 0 and the value when the setting exists, non-zero otherwise.
int GetInstallationSetting(const CString& name, CString& value);
