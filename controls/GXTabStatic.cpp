/*
 * Draws a static grid cell whose value may open with an icon markup followed by a colour markup.
 * Draw fills the background, reads the icon markup from the start of the value and then the colour
 * markup from the text after it. It draws the icon at the left of the text area, moves the text
 * past the icon, sets the colour and draws what remains. When the text after the icon starts with
 * "$RGB(" but does not parse, neither markup applies and the whole value is drawn as text.
 */
#include "controls/GXTabStatic.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "platform/runtime/Scan.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextDrawing.h"

namespace {

// What ReadIconMarkup finds: the handle built from the digits, and the text after the closing
// character.
struct IconMarkup {
  HICON icon;
  std::string_view rest;
};

// "$$(" hexadecimal digits and one closing character.
std::optional<IconMarkup> ReadIconMarkup(std::string_view text) {
  constexpr std::string_view kStart = "$$(";
  if (!text.starts_with(kStart)) return std::nullopt;
  size_t end = kStart.size();
  uintptr_t handle = 0;
  while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) {
    const char digit = static_cast<char>(std::tolower(static_cast<unsigned char>(text[end])));
    // Digits build the handle most significant first, so "1F" gives 0x1F.
    handle = handle * 16 + static_cast<uintptr_t>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
    ++end;
  }
  // No digits, or digits that run to the end with no closing character, means no markup. The
  // closing character may be anything, so "$$(1F]x" gives handle 0x1F and rest "x".
  if (end == kStart.size() || end >= text.size()) return std::nullopt;
  return IconMarkup{reinterpret_cast<HICON>(handle), text.substr(end + 1)};
}

struct ColourMarkup {
  COLORREF colour;
  std::string_view rest;
};

// "$RGB(" three numbers separated by "," and the text after the first ")".
std::optional<ColourMarkup> ReadColourMarkup(std::string_view text) {
  constexpr std::string_view kStart = "$RGB(";
  if (!text.starts_with(kStart)) return std::nullopt;
  // The first ")" anywhere in the text ends the markup, so "$RGB(1,2,3)ab" leaves "ab".
  const size_t close = text.find(')');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view numbers = text.substr(kStart.size(), close - kStart.size());
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    int64_t number = 0;
    const qv::ScanResult scan = qv::ScanInteger(numbers, number);
    if (!scan.ok) return std::nullopt;
    parts[i] = static_cast<int>(number);
    numbers.remove_prefix(scan.end);
    if (i < 2) {
      if (!numbers.starts_with(',')) return std::nullopt;
      numbers.remove_prefix(1);
    }
  }
  // Each part keeps only its low byte, so 300 becomes 44.
  return ColourMarkup{RGB(parts[0] & 0xFF, parts[1] & 0xFF, parts[2] & 0xFF), text.substr(close + 1)};
}

}  // namespace

void CGXTabStatic::Draw(HDC dc, const RECT& rect, ROWCOL, ROWCOL, const CGXStyle& style) {
  DrawBackground(dc, rect, style);
  const CString value = style.GetValue();
  // The background is drawn even when there is no text, or when the area is too small for any.
  if (value.IsEmpty() || rect.right - rect.left <= 1 || rect.bottom - rect.top < 2) return;
  RECT textRect = GetTextRect(rect);
  HFONT created = nullptr;
  const HGDIOBJ previous = SelectTextLook(dc, style, created);
  const std::string_view whole(value.GetString(), static_cast<size_t>(value.GetLength()));
  std::string_view text = whole;
  const std::optional<IconMarkup> icon = ReadIconMarkup(text);
  if (icon) text = icon->rest;
  const std::optional<ColourMarkup> colour = ReadColourMarkup(text);
  // Both markups apply only when the colour markup parsed or none was begun, so a broken
  // "$RGB(1,2)" after an icon markup drops the icon as well.
  if (colour || !text.starts_with("$RGB(")) {
    if (icon) {
      // A number that is no live icon draws nothing; the text keeps its place.
      const int side = textRect.bottom - textRect.top - 2;
      ::DrawIconEx(dc, textRect.left, textRect.top + 1, icon->icon, side, side, 0, nullptr, DI_NORMAL);
      // The text moves right by the text area's height: with an 18-pixel-high area, the 16-pixel
      // icon sits one pixel down and the text starts 18 pixels further right.
      textRect.left += textRect.bottom - textRect.top;
    }
    if (colour) {
      ::SetTextColor(dc, colour->colour);
      text = colour->rest;
    }
  } else {
    text = whole;  // an incomplete colour markup: the whole text as it is
  }
  ::DrawText(dc, text.data(), static_cast<int>(text.size()), &textRect, FormatFlags(style));
  // The previous object is reselected and the new font deleted only when SelectTextLook reported a
  // font it created.
  if (created) {
    ::SelectObject(dc, previous);
    ::DeleteObject(created);
  }
}
