/*
 * Maps registry calls onto the text settings store: Open only records the key path, and each read
 * looks the value up afresh.
 */
#include "shell/RegistryKey.h"

#include <cstring>

#include "platform/system/SettingsStore.h"

LONG RegistryKey::Open(const char* subKey) {
  // A transaction leaves the key unopened, so later reads answer empty or kInvalidHandle.
  if (transaction_ != nullptr) return kTransactionsUnsupported;
  keyPath_ = std::string("Software\\Quovel\\") + (subKey != nullptr ? subKey : "");
  return kSuccess;
}

CString RegistryKey::GetString(const char* valueName) const {
  if (!keyPath_) return {};
  return CString(qv::ReadSetting(*keyPath_, valueName != nullptr ? valueName : "").value_or(std::string()));
}

LONG RegistryKey::QueryString(const char* valueName, char* buffer, size_t& size) const {
  if (!keyPath_) return kInvalidHandle;
  const std::optional<std::string> value = qv::ReadSetting(*keyPath_, valueName != nullptr ? valueName : "");
  if (!value) return kFileNotFound;
  // The count includes the zero: "abc" needs 4 bytes, so a 3-byte buffer gets nothing, size
  // becomes 4 and kMoreData is answered.
  const size_t needed = value->size() + 1;
  const bool fits = buffer != nullptr && size >= needed;
  if (fits) std::memcpy(buffer, value->c_str(), needed);
  size = needed;
  // A null buffer is a size query and answers kSuccess with size set.
  return fits || buffer == nullptr ? kSuccess : kMoreData;
}
