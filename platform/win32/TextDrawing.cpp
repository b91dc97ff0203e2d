/*
 * Measures and draws text for DCs without a real device. Font metrics come from CurrentMetrics for
 * the font selected in the DC, and the characters are drawn on the DrawingSurface behind the DC,
 * offset by that surface's origin. Tab expansion shares one path. MakeTabStops turns a caller's
 * stops into a TabStops, LayOut cuts a line at its tabs into placed pieces and measures it, and
 * DrawPieces draws the pieces. DrawText adds prefix removal, line splitting, word wrapping,
 * ellipsis and alignment on top of LayOut and DrawPieces.
 */
#include "platform/win32/TextDrawing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/DeviceContext.h"
#include "platform/win32/DrawingSurface.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/internal/Hooks.h"

namespace {

// Null text gives an empty view; a negative length means the text ends at its terminating NUL.
std::string_view Span(LPCSTR text, int length) {
  if (!text) return {};
  return length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(length));
}

struct TabStops {
  std::vector<int> positions;  // several stops
  int interval = 0;            // or one distance between stops
  int averageWidth = 0;

  // The stop after position x (all measured from the tab origin).
  int After(int x) const {
    // With an interval of 32, x = 40 moves to 64, and x = 64 moves to 96, so a tab standing
    // exactly on a stop still advances. With explicit positions the first stop strictly past x
    // wins; past the last one, a tab advances by one average character width.
    if (interval > 0) return (x / interval + 1) * interval;
    for (int stop : positions)
      if (stop > x) return stop;
    return x + averageWidth;
  }
};

// No stops gives an interval of charactersPerStop average widths; a single stop becomes the
// interval; two or more are used as positions in the given order.
TabStops MakeTabStops(const TEXTMETRIC& metrics, int count, const INT* stops, int charactersPerStop = 8) {
  TabStops tabs;
  tabs.averageWidth = metrics.tmAveCharWidth;
  if (count <= 0 || !stops)
    tabs.interval = charactersPerStop * metrics.tmAveCharWidth;
  else if (count == 1)
    tabs.interval = stops[0];
  else
    tabs.positions.assign(stops, stops + count);
  // A zero or negative single stop would give no usable interval, so it falls back to 8 average
  // widths.
  if (tabs.interval <= 0 && tabs.positions.empty()) tabs.interval = 8 * metrics.tmAveCharWidth;
  return tabs;
}

struct Piece {
  int x;  // relative to the text's start
  std::string_view text;
};

// Splits a line at its tabs into pieces placed at their tab stops; answers the width.
int LayOut(const LOGFONT& font, std::string_view line, const TabStops* tabs, int startFromOrigin,
           std::vector<Piece>* pieces) {
  const qv::Metrics& metrics = qv::CurrentMetrics();
  int x = 0;
  size_t begin = 0;
  for (;;) {
    const size_t tab = tabs ? line.find('\t', begin) : std::string_view::npos;
    const std::string_view piece = line.substr(begin, tab == std::string_view::npos ? tab : tab - begin);
    // Empty pieces, such as the gap between two adjacent tabs, are still measured but are not
    // stored for drawing.
    if (pieces && !piece.empty()) pieces->push_back({x, piece});
    x += metrics.TextExtent(font, piece).cx;
    if (tab == std::string_view::npos) return x;
    x = tabs->After(startFromOrigin + x) - startFromOrigin;
    begin = tab + 1;
  }
}

void DrawPieces(HDC dc, POINT at, const std::vector<Piece>& pieces) {
  POINT origin;
  // A DC without a surface draws nothing; otherwise each piece is offset by the surface origin,
  // the line position and its own x.
  qv::DrawingSurface* surface = qv::detail::SurfaceOf(dc, origin);
  if (!surface) return;
  const qv::TextStyle style = qv::detail::TextStyleOf(dc);
  for (const Piece& piece : pieces) surface->Text({origin.x + at.x + piece.x, origin.y + at.y}, piece.text, style);
}

// "&&" becomes "&"; a single "&" (the mnemonic mark) is dropped.
std::string WithoutPrefixes(std::string_view line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    // "&&" skips the first ampersand and keeps the second, and "&F" drops the ampersand but keeps
    // "F"; a trailing "&" is dropped. For example, "&File && Exit&" becomes "File & Exit".
    if (line[i] == '&' && i + 1 < line.size()) ++i;
    else if (line[i] == '&') continue;
    out += line[i];
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  // "\r\n" counts as one break, and a lone '\r' or '\n' also breaks. "a\n" gives {"a", ""}, and
  // empty text gives one empty line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(begin, i - begin));
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  return lines;
}

// Breaks a line between words so that each part fits the width; a word wider than
// the width stands alone.
std::vector<std::string> WrapLine(const LOGFONT& font, const std::string& line, int width, const TabStops* tabs) {
  std::vector<std::string> parts;
  std::string current;
  size_t pos = 0;
  while (pos < line.size()) {
    const size_t space = line.find(' ', pos);
    const size_t end = space == std::string::npos ? line.size() : space + 1;
    const std::string word = line.substr(pos, end - pos);
    std::string candidate = current + word;
    while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
    if (!current.empty() && LayOut(font, candidate, tabs, 0, nullptr) > width) {
      while (!current.empty() && current.back() == ' ') current.pop_back();
      parts.push_back(current);
      current = word;
    } else {
      current += word;
    }
    pos = end;
  }
  while (!current.empty() && current.back() == ' ') current.pop_back();
  parts.push_back(current);
  return parts;
}

// Removes characters from the end until the text plus "..." fits; if even "..." alone is too wide,
// the result is just "...".
std::string WithEllipsis(const LOGFONT& font, std::string line, int width, const TabStops* tabs) {
  if (LayOut(font, line, tabs, 0, nullptr) <= width) return line;
  while (!line.empty() && LayOut(font, line + "...", tabs, 0, nullptr) > width) line.pop_back();
  return line + "...";
}

}  // namespace

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  // A null output returns FALSE without touching the DC.
  if (!metrics) return FALSE;
  *metrics = qv::CurrentMetrics().TextMetrics(qv::detail::SelectedFont(dc));
  return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, SIZE* size) {
  if (!size) return FALSE;
  *size = qv::CurrentMetrics().TextExtent(qv::detail::SelectedFont(dc), Span(text, length));
  return TRUE;
}

int GetTextFace(HDC dc, int size, LPSTR face) {
  const LOGFONT font = qv::detail::SelectedFont(dc);
  const int length = static_cast<int>(std::strlen(font.lfFaceName));
  // With no buffer, answers the size needed including the NUL. Otherwise it truncates: a
  // five-letter face with size 3 copies 2 characters, writes the NUL and returns 2.
  if (!face || size <= 0) return length + 1;
  const int copied = std::min(length, size - 1);
  std::memcpy(face, font.lfFaceName, static_cast<size_t>(copied));
  face[copied] = '\0';
  return copied;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length) {
  POINT origin;
  qv::DrawingSurface* surface = qv::detail::SurfaceOf(dc, origin);
  if (!surface) return FALSE;
  surface->Text({origin.x + x, origin.y + y}, Span(text, length), qv::detail::TextStyleOf(dc));
  return TRUE;
}

// ETO_OPAQUE fills the rectangle with the DC's background colour before the text is drawn. The
// spacing array is not used. A zero length still fills but draws no text.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT*) {
  POINT origin;
  qv::DrawingSurface* surface = qv::detail::SurfaceOf(dc, origin);
  if (!surface) return FALSE;
  const qv::TextStyle style = qv::detail::TextStyleOf(dc);
  if ((options & ETO_OPAQUE) && rect)
    surface->FillRect({rect->left + origin.x, rect->top + origin.y, rect->right + origin.x, rect->bottom + origin.y},
                      style.background);
  if (text && length) surface->Text({origin.x + x, origin.y + y}, std::string_view(text, length), style);
  return TRUE;
}

LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int length, int tabCount, const INT* tabStops,
                   int tabOrigin) {
  // Stops are counted from tabOrigin, which is why x - tabOrigin is passed. Width and height are
  // packed into one LONG, each cut to 16 bits.
  const LOGFONT font = qv::detail::SelectedFont(dc);
  const TEXTMETRIC metrics = qv::CurrentMetrics().TextMetrics(font);
  const TabStops tabs = MakeTabStops(metrics, tabCount, tabStops);
  std::vector<Piece> pieces;
  const int width = LayOut(font, Span(text, length), &tabs, x - tabOrigin, &pieces);
  DrawPieces(dc, {x, y}, pieces);
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(metrics.tmHeight)));
}

DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int length, int tabCount, const INT* tabStops) {
  const LOGFONT font = qv::detail::SelectedFont(dc);
  const TEXTMETRIC metrics = qv::CurrentMetrics().TextMetrics(font);
  const TabStops tabs = MakeTabStops(metrics, tabCount, tabStops);
  // Measures as if the tab origin were at the text's start.
  const int width = LayOut(font, Span(text, length), &tabs, 0, nullptr);
  return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(metrics.tmHeight));
}

int DrawText(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
  if (!rect) return 0;
  const LOGFONT font = qv::detail::SelectedFont(dc);
  const TEXTMETRIC metrics = qv::CurrentMetrics().TextMetrics(font);
  // Adds the font's external leading to each line only when DT_EXTERNALLEADING is set.
  const int lineHeight = metrics.tmHeight + ((format & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
  // With DT_TABSTOP, bits 8–15 of the format give the characters per stop; 4 << 8 with an average
  // width of 7 gives an interval of 28, and 0 falls back to 8.
  const int charactersPerStop = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8;
  const TabStops tabStops = MakeTabStops(metrics, 0, nullptr, charactersPerStop > 0 ? charactersPerStop : 8);
  // Tabs expand only under DT_EXPANDTABS; without it, tab characters are measured and drawn as
  // ordinary text.
  const TabStops* tabs = (format & DT_EXPANDTABS) ? &tabStops : nullptr;
  const int width = rect->right - rect->left;

  std::vector<std::string> lines;
  const std::string_view all = Span(text, length);
  // DT_SINGLELINE keeps any line breaks inside one line instead of splitting there.
  for (std::string line : (format & DT_SINGLELINE) ? std::vector<std::string>{std::string(all)} : SplitLines(all)) {
    if (!(format & DT_NOPREFIX)) line = WithoutPrefixes(line);
    // Ellipsis applies only when the lines are not wrapped.
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      for (std::string& part : WrapLine(font, line, width, tabs)) lines.push_back(std::move(part));
    } else {
      lines.push_back((format & DT_END_ELLIPSIS) ? WithEllipsis(font, line, width, tabs) : line);
    }
  }
  const int height = static_cast<int>(lines.size()) * lineHeight;

  // Measures only: left and top stay, right and bottom are set from the widest line and the total
  // height, and nothing is drawn.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, LayOut(font, line, tabs, 0, nullptr));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies only to single-line text: for a rectangle from 0 to 50 and a line
    // height of 16, centring puts the line at y = 17.
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
  }
  for (const std::string& line : lines) {
    std::vector<Piece> pieces;
    const int lineWidth = LayOut(font, line, tabs, 0, &pieces);
    int x = rect->left;
    // Centring a 60-wide line in a 100-wide rectangle starts it at left + 20. A line wider than
    // the rectangle gets a negative offset, and nothing here clips it.
    if (format & DT_CENTER) x = rect->left + (width - lineWidth) / 2;
    else if (format & DT_RIGHT) x = rect->right - lineWidth;
    DrawPieces(dc, {x, y}, pieces);
    y += lineHeight;
  }
  return height;
}
