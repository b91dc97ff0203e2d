/*
 * Turns font specification texts into cached GDI fonts and measures text in them. A request for a
 * specification and height is looked up under the key "spec;height" in a mutex-guarded map. On a
 * miss, MakeFont copies the desktop's message font, ParseFontSpec applies the face and the items,
 * and the resulting handle is attached to a CFont owned by the map. MeasureText selects the cached
 * font into a screen DC and sums the lines, and MeasureTextInUnits converts that pixel result into
 * layout hundredths.
 */
#include "forms/UIFont.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "forms/UIUnitTable.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Scan.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/TextDrawing.h"

namespace {

// Values as a form's author writes them: a decimal point or a comma.
double ReadNumber(std::string_view text) {
  // The value starts at 0, and that is what is returned when the scan writes nothing.
  double value = 0;
  qv::ScanNumber(text, value, {.skipBlanks = true, .decimalComma = true});
  return value;
}

LONG SetOrMultiply(LONG current, double value, bool multiply) {
  // The cast truncates toward zero: an lfHeight of -12 with "height*=1.3" gives -15.6, which is
  // stored as -15.
  return static_cast<LONG>(multiply ? current * value : value);
}

void ApplyItem(LOGFONT& font, std::string_view item) {
  const size_t equals = item.find('=');
  if (equals == std::string_view::npos) return;
  // A "*" right before "=" selects multiplying. The equals > 0 test keeps an item that starts with
  // "=" from reading before its first character: "weight*=2" gives the name "weight" and
  // multiplies.
  const bool multiply = equals > 0 && item[equals - 1] == '*';
  const std::string_view name = item.substr(0, multiply ? equals - 1 : equals);
  const double value = ReadNumber(item.substr(equals + 1));
  // Items without "=" and unknown names change nothing.
  if (name == "height") {
    font.lfHeight = SetOrMultiply(font.lfHeight, value, multiply);
  } else if (name == "width") {
    font.lfWidth = SetOrMultiply(font.lfWidth, value, multiply);
  } else if (name == "escapement") {
    font.lfEscapement = SetOrMultiply(font.lfEscapement, value, multiply);
  } else if (name == "orientation") {
    font.lfOrientation = SetOrMultiply(font.lfOrientation, value, multiply);
  } else if (name == "weight") {
    // The weight is capped at 1000, the top of LOGFONT's weight range, so "weight*=3" on a 400
    // font gives 1000 rather than 1200.
    font.lfWeight = std::min<LONG>(SetOrMultiply(font.lfWeight, value, multiply), 1000);
  } else if (name == "italic") {
    // The three flags take the value truncated to a byte, and a "*" before "=" is ignored for
    // them.
    font.lfItalic = static_cast<BYTE>(value);
  } else if (name == "underline") {
    font.lfUnderline = static_cast<BYTE>(value);
  } else if (name == "strikeout") {
    font.lfStrikeOut = static_cast<BYTE>(value);
  }
}

struct FontCache {
  std::mutex lock;
  std::map<std::string, std::unique_ptr<CFont>> fonts;
};

// Never destroyed: fonts live until the program ends, and the kernel's tables may go first.
FontCache& Cache() {
  static FontCache* cache = new FontCache;
  return *cache;
}

HFONT MakeFont(std::string_view specification, int height) {
  NONCLIENTMETRICS metrics;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONT font = metrics.lfMessageFont;
  ParseFontSpec(font, specification, height);
  if (HFONT made = CreateFontIndirect(&font)) return made;
  const LOGFONT fallback = qv::PointFont("SYSTEM", 10);
  return CreateFontIndirect(&fallback);
}

}  // namespace

void ParseFontSpec(LOGFONT& font, std::string_view specification, int height) {
  size_t start = 0;
  // Testing start <= size makes the text after the last "/" count as an item even when it is
  // empty. "Arial/height=-14/weight*=2" yields "Arial", then the two items in order, and an empty
  // specification yields one empty face item that is skipped.
  for (int index = 0; start <= specification.size(); ++index) {
    size_t end = specification.find('/', start);
    if (end == std::string_view::npos) end = specification.size();
    const std::string_view item = specification.substr(start, end - start);
    if (index > 0) {
      ApplyItem(font, item);
    } else if (!item.empty() && item != "NULL") {
      // The face is cut to leave room for the terminator. Zeroing the whole array first keeps a
      // shorter name from inheriting the tail of the old face.
      const size_t length = std::min(item.size(), sizeof font.lfFaceName - 1);
      std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), '\0');
      std::copy_n(item.data(), length, font.lfFaceName);
      // The height is set before the later items run, so a following "height*=" multiplies the
      // given height, not the message font's.
      if (height != 0) font.lfHeight = height;
    }
    start = end + 1;
  }
}

CFont* GetUIFontObject(std::string_view specification, int height) {
  // The same specification at two heights gives two keys and two separate fonts.
  const std::string key = qv::Format("%s;%d", std::string(specification).c_str(), height);
  FontCache& cache = Cache();
  std::lock_guard guard(cache.lock);
  // Operator[] inserts an empty entry on a miss. The lock is held across creation, so two threads
  // cannot both create a font for one key, and the returned pointer stays valid until the test
  // reset.
  std::unique_ptr<CFont>& font = cache.fonts[key];
  if (!font) {
    font = std::make_unique<CFont>();
    font->Attach(MakeFont(specification, height));
  }
  return font.get();
}

void ForgetUIFontsForTests() {
  FontCache& cache = Cache();
  std::lock_guard guard(cache.lock);
  // Each handle is detached before clear destroys its CFont, so the handles themselves are not
  // deleted.
  for (auto& [key, font] : cache.fonts) font->Detach();
  cache.fonts.clear();
}

HFONT GetUIFont(std::string_view specification, int height) { return *GetUIFontObject(specification, height); }

SIZE MeasureText(std::string_view text, int height, std::string_view specification) {
  // An empty text returns early without touching a DC. A text of just "\n" still counts as two
  // lines.
  if (text.empty()) return {0, 0};
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, GetUIFont(specification, height));
  TEXTMETRIC metrics;
  GetTextMetrics(dc, &metrics);
  SIZE size{0, 0};
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // With no tab positions given, tabs expand to the default stops. The low word of the result is
    // the width.
    const DWORD extent = GetTabbedTextExtent(dc, text.data() + start, static_cast<int>(end - start), 0, nullptr);
    size.cx = std::max<LONG>(size.cx, LOWORD(extent));
    // Each line adds its full height: "a\nbc" with tmHeight 16 and no leading measures cy 32, and
    // cx is the wider of the two lines.
    size.cy += metrics.tmHeight + metrics.tmExternalLeading;
    if (end == text.size()) break;
    start = end + 1;
  }
  // The previous font is selected back before the DC is released.
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return size;
}

SIZE MeasureTextInUnits(std::string_view text, int height, std::string_view specification) {
  const SIZE pixels = MeasureText(text, height, specification);
  RECT rect{0, 0, pixels.cx, pixels.cy};
  RectToHundredths(rect);
  return {rect.right, rect.bottom};
}
