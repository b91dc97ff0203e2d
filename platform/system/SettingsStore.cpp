/*
 * Keeps the user's settings in an INI file. SettingsFile picks the file on every call, so a
 * changed environment counts at the next call. Reads pass the key path and name as section and key
 * to the profile reader. Writes first create the file's folder and then call the profile writer.
 */
#include "platform/system/SettingsStore.h"

#include <cerrno>

#include "platform/system/Profile.h"
#include "platform/runtime/Scan.h"
#include "platform/system/SystemInfo.h"

namespace qv {

PathResult SettingsFile() {
  std::optional<std::string> file = GetEnvText("QV_SETTINGS_FILE");
  if (file && !file->empty()) return {*file, {}};
  PathResult folder = ConfigFolder();
  if (folder) folder.path = JoinPath(folder.path, "settings.ini");
  return folder;
}

std::optional<std::string> ReadSetting(std::string_view keyPath, std::string_view name) {
  const PathResult file = SettingsFile();
  if (!file) return std::nullopt;
  return ReadProfileValue(file.path, keyPath, name);
}

std::optional<int32_t> ReadSettingNumber(std::string_view keyPath, std::string_view name) {
  const std::optional<std::string> text = ReadSetting(keyPath, name);
  if (!text) return std::nullopt;
  int64_t number = 0;
  const ScanResult scan = ScanInteger(*text, number);
  // Anything after the scanned number (scan.end short of the size) or a value outside int32, such
  // as 3000000000, gives nothing rather than a cut number.
  if (!scan.ok || scan.end != text->size() || number < INT32_MIN || number > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(number);
}

bool WriteSetting(std::string_view keyPath, std::string_view name, std::string_view value) {
  const PathResult file = SettingsFile();
  if (!file) {
    errno = ENOENT;
    return false;
  }
  const PathResult local = MapPath(file.path);
  const size_t slash = local.path.rfind('/');
  // A path with no slash, or a file right below "/", needs no folder to be made.
  if (slash != std::string::npos && slash > 0 && !EnsureFolder(local.path.substr(0, slash), 0700)) return false;
  return WriteProfileValue(file.path, keyPath, name, value);
}

bool WriteSettingNumber(std::string_view keyPath, std::string_view name, int32_t value) {
  return WriteSetting(keyPath, name, std::to_string(value));
}

}  // namespace qv
