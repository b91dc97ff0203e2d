/*
 * Holds one reader in a function-local static; GetInstallationSetting answers 1 and leaves the
 * value untouched when no reader is set or the reader finds nothing.
 */
#include "base/InstallationSetting.h"

#include <utility>

namespace {

InstallationSettingReader& Reader() {
  static InstallationSettingReader reader;
  return reader;
}

}  // namespace

void SetInstallationSettingReader(InstallationSettingReader reader) { Reader() = std::move(reader); }

int GetInstallationSetting(const CString& name, CString& value) {
  if (!Reader()) return 1;
  std::optional<CString> found = Reader()(name);
  if (!found) return 1;
  value = std::move(*found);
  return 0;
}
