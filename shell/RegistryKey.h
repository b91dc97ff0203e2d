#pragma once
// The product's key in the settings store that stands in for the registry:
// "Software\Quovel\" + sub-key. The store holds text only, so every value reads as a
// string; the 32/64-bit views do not exist here.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/mfc/String.h"
#include "platform/runtime/WinTypes.h"

class RegistryKey {
 public:
  static constexpr LONG kSuccess = 0;
  static constexpr LONG kFileNotFound = 2;
  static constexpr LONG kInvalidHandle = 6;
  static constexpr LONG kMoreData = 234;
  static constexpr LONG kTransactionsUnsupported = 1;

  // The view (0 64-bit, 1 32-bit) is kept for the caller only.
  explicit RegistryKey(int view = 0) : view_(view) {}

  // With a transaction set the open answers kTransactionsUnsupported: the store has none.
  void SetTransaction(void* transaction) { transaction_ = transaction; }
  LONG Open(const char* subKey);
  bool IsOpen() const { return keyPath_.has_value(); }
  int GetView() const { return view_; }

  // The value's text; empty when the key is not open or the value missing.
  CString GetString(const char* valueName) const;
  // Copies the text with its terminating zero; size in: the buffer's, out: the bytes
  // needed. kMoreData when the buffer is too small, kFileNotFound for a missing value.
  LONG QueryString(const char* valueName, char* buffer, size_t& size) const;

 private:
  int view_;
  void* transaction_ = nullptr;
  std::optional<std::string> keyPath_;
};
