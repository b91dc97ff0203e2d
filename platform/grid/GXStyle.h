#pragma once
// The look and content of a cell. Every attribute may be left open; the grid resolves
// an open attribute from the column's style, then the named base style, then the
// standard style.

#include <cstdint>
#include <map>
#include <optional>

#include "platform/mfc/String.h"
#include "platform/win32/GdiTypes.h"

using ROWCOL = int32_t;

enum class GXHorzAlign : uint8_t { left, center, right };
enum class GXVertAlign : uint8_t { top, center, bottom };

// User attribute ids.
inline constexpr int kGXUserAttrToolTip = 51022;

class CGXStyle {
 public:
  std::optional<CString> value;
  std::optional<bool> enabled;
  std::optional<bool> readOnly;
  std::optional<bool> wrapText;
  std::optional<COLORREF> interior;
  std::optional<COLORREF> textColor;
  std::optional<GXHorzAlign> horzAlign;
  std::optional<GXVertAlign> vertAlign;
  std::optional<int> controlId;
  std::optional<LOGFONT> font;
  std::optional<CString> baseStyle;
  std::map<int, CString> userAttributes;

  // Fills every attribute this style leaves open from the other.
  void Inherit(const CGXStyle& base);

  CString GetValue() const { return value.value_or(CString()); }
  bool GetEnabled() const { return enabled.value_or(true); }
  bool GetReadOnly() const { return readOnly.value_or(false); }
  bool GetWrapText() const { return wrapText.value_or(false); }
  COLORREF GetInterior() const;
  COLORREF GetTextColor() const;
  int GetControlId() const { return controlId.value_or(0); }
};
