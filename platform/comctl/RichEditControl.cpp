/*
 * A rich edit control runs as a window procedure over per-window RichEditState, which States()
 * keeps and hands to RichEdit::Handle for each message. The text and its character and paragraph
 * formats live in RichText. Layout breaks each paragraph into Lines, measuring characters with
 * cached fonts and per-byte widths. XOf, PositionAt and LineOf map between text positions and
 * points; Paint draws runs of one format and one selection state. Edits go through
 * ReplaceSelection to Changed, which lays out again, moves the caret, repaints and notifies the
 * parent. Paragraph breaks are stored as a single CR and leave the control as CR LF; s_.lines must
 * be filled by Layout, first at WM_NCCREATE, before any code indexes it.
 */
#include "platform/comctl/RichEditControl.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>

#include "platform/comctl/RichText.h"
#include "platform/comctl/RichTextRtf.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/Caret.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Focus.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Paint.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"

namespace {

using qv::detail::CharacterFormat;
using qv::detail::RichText;

// Pixels left free on each side; the width text may fill is the client width minus twice this.
constexpr int kMargin = 1;
// For example, a font with lfHeight -13 gives 195 twips, and 195 / 15 turns back into 13 pixels
// when the font is made again.
constexpr int kTwipsPerPixel = 15;  // 1440 twips an inch at 96 pixels an inch

// One font per format in use, with its metrics and the advance of each byte.
struct MeasuredFont {
  HFONT font = nullptr;
  TEXTMETRIC metrics;
  // -1 marks a byte not measured yet; Width fills it in on first use.
  std::array<int, 256> widths;
};

// A line of the layout: the characters [start, end) drawn from x at y.
struct Line {
  size_t start = 0;
  size_t end = 0;
  int x = 0;
  // y is in layout coordinates, before scrollY is taken off for drawing.
  int y = 0;
  int height = 0;
  // The largest ascent of the line's formats: every piece is drawn so that its baseline sits this
  // far below the line's top.
  int ascent = 0;
};

// A null font stands for DEFAULT_GUI_FONT. The height's absolute value is taken as pixels, and any
// weight from FW_BOLD up counts as bold.
CharacterFormat FormatOfFont(HFONT font) {
  LOGFONT logFont;
  GetObject(font ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
  CharacterFormat format;
  format.face = logFont.lfFaceName;
  format.twips = std::abs(logFont.lfHeight) * kTwipsPerPixel;
  format.bold = logFont.lfWeight >= FW_BOLD;
  format.italic = logFont.lfItalic != 0;
  format.underline = logFont.lfUnderline != 0;
  return format;
}

// anchor and caret are positions in the stored text, where a paragraph break is one character; the
// selection lies between them in either order.
struct RichEditState {
  RichText text{FormatOfFont(nullptr)};
  size_t anchor = 0;
  size_t caret = 0;
  std::optional<CharacterFormat> pending;  // set for an empty selection, used by the next typing
  DWORD eventMask = 0;
  // Only Typeable, used by Character, checks this; pasted and replaced text are not held to it.
  size_t limit = 32767;  // for typing
  HFONT font = nullptr;
  bool focused = false;
  bool dragging = false;
  // Pixels of the layout above the client area: subtracted when drawing and placing the caret,
  // added back to mouse coordinates.
  int scrollY = 0;
  // After Layout there is always at least one line, because LayParagraph always ends with AddLine;
  // LineOf's callers index it without checking.
  std::vector<Line> lines;
  std::map<int, MeasuredFont> fonts;  // by format index
};

qv::detail::ControlStates<RichEditState>& States() {
  static qv::detail::ControlStates<RichEditState> states;
  return states;
}

// CR LF, CR and LF each become one paragraph break.
std::string Paragraphs(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      result += '\r';
    } else {
      result += text[i];
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return result;
}

// The inverse of Paragraphs for output: "a\rb" becomes "a\r\nb", so lengths reported outside are
// one greater per paragraph break.
std::string WithLineBreaks(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    result += c;
    if (c == '\r') result += '\n';
  }
  return result;
}

// Holds only the window and a reference to its state; everything that lasts between messages is in
// RichEditState.
class RichEdit {
 public:
  RichEdit(HWND window, RichEditState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // The style is read on each call, so an EM_SETREADONLY change counts from the next message.
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtr(window_, GWL_STYLE)); }
  bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
  size_t SelectionStart() const { return std::min(s_.anchor, s_.caret); }
  size_t SelectionEnd() const { return std::max(s_.anchor, s_.caret); }
  int ClientWidth() const {
    RECT client;
    GetClientRect(window_, &client);
    return client.right;
  }
  int ClientHeight() const {
    RECT client;
    GetClientRect(window_, &client);
    return client.bottom;
  }

  const MeasuredFont& Measured(int formatIndex);
  const MeasuredFont& MeasuredFormat(const CharacterFormat& format);
  int Width(size_t pos);
  void Layout();
  void LayParagraph(size_t start, size_t end, int& y);
  void AddLine(size_t start, size_t end, int& y);
  size_t LineOf(size_t pos) const;
  int XOf(size_t pos);
  size_t PositionAt(POINT point);

  void Select(size_t anchor, size_t caret);
  void MoveCaret(size_t pos, bool extend) { Select(extend ? s_.anchor : pos, pos); }
  void ScrollToCaret();
  void PlaceCaret();
  void Changed();
  void ReplaceSelection(std::string_view text);
  void SetText(std::string_view text);
  LRESULT StreamIn(WPARAM format, EDITSTREAM& stream);
  LRESULT StreamOut(WPARAM format, EDITSTREAM& stream);
  bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
  // Whether typing may replace the selection with that many characters.
  bool Typeable(size_t length) const {
    return !ReadOnly() && s_.text.Size() - (SelectionEnd() - SelectionStart()) + length <= s_.limit;
  }
  void SetCharFormat(WPARAM scope, const CHARFORMAT* change);
  void SetFont(HFONT font, bool redraw);
  LRESULT DialogCode(const MSG* msg) const;
  void KeyDown(UINT key);
  bool ClipboardKey(UINT key, bool shift, bool control);
  void Copy();
  void Cut();
  void Paste();
  void Character(unsigned char c);
  void Paint();

  HWND window_;
  RichEditState& s_;
};

// Builds a font for any format under the scratch key -1, deleting the font left there by the
// previous call. The reference it returns is overwritten by the next call. A size of 195 twips
// gives lfHeight -13; sizes under 15 twips still get a height of 1 pixel.
const MeasuredFont& RichEdit::MeasuredFormat(const CharacterFormat& format) {
  // The pending format has no index yet: measure it under a key of its own.
  constexpr int kPendingKey = -1;
  MeasuredFont& measured = s_.fonts[kPendingKey];
  if (measured.font) DeleteObject(measured.font);
  LOGFONT logFont;
  logFont.lfHeight = -std::max(1, format.twips / kTwipsPerPixel);
  logFont.lfWeight = format.bold ? FW_BOLD : FW_NORMAL;
  logFont.lfItalic = format.italic;
  logFont.lfUnderline = format.underline;
  format.face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
  measured.font = CreateFontIndirect(&logFont);
  measured.metrics = qv::detail::FontMetrics(window_, measured.font);
  measured.widths.fill(-1);
  return measured;
}

// Caches one MeasuredFont per format index and measures on a miss through the scratch entry.
const MeasuredFont& RichEdit::Measured(int formatIndex) {
  const auto found = s_.fonts.find(formatIndex);
  if (found != s_.fonts.end()) return found->second;
  MeasuredFont measured = MeasuredFormat(s_.text.Format(formatIndex));
  // The copy now owns the font handle; erasing the scratch entry keeps the next MeasuredFormat
  // call from deleting a font that is still in use under formatIndex.
  s_.fonts.erase(-1);
  // std::map keeps references valid across later inserts, so callers may keep this one while other
  // formats are measured.
  return s_.fonts[formatIndex] = measured;
}

// The width of one character, from the cache of its format. The entry is looked up again because
// Measured only gives const access.
int RichEdit::Width(size_t pos) {
  const auto& measured = Measured(s_.text.FormatIndexAt(pos));
  const auto byte = static_cast<unsigned char>(s_.text.Text()[pos]);
  int& width = s_.fonts[s_.text.FormatIndexAt(pos)].widths[byte];
  // Each byte is measured alone, so a line's width is the sum of single-character widths.
  if (width < 0) width = qv::detail::TextWidth(window_, measured.font, std::string_view(&s_.text.Text()[pos], 1));
  return width;
}

// The line's height and ascent come from every character, trailing blanks included; its width
// leaves those blanks out, so centred and right-aligned lines line up on their visible text.
void RichEdit::AddLine(size_t start, size_t end, int& y) {
  Line line{start, end, 0, y, 0, 0};
  int width = 0;
  size_t visibleEnd = end;
  while (visibleEnd > start && s_.text.Text()[visibleEnd - 1] == ' ') --visibleEnd;  // trailing blanks hang out
  for (size_t pos = start; pos < end; ++pos) {
    const TEXTMETRIC& metrics = Measured(s_.text.FormatIndexAt(pos)).metrics;
    line.height = std::max<int>(line.height, metrics.tmHeight + metrics.tmExternalLeading);
    line.ascent = std::max<int>(line.ascent, metrics.tmAscent);
    if (pos < visibleEnd) width += Width(pos);
  }
  if (start == end) {  // an empty paragraph is as high as text typed into it
    // The insertion format may have no index, so it is measured through the scratch entry; the
    // metrics are copied because that entry is replaced on the next call.
    const TEXTMETRIC metrics = MeasuredFormat(s_.text.InsertionFormat(start)).metrics;
    line.height = metrics.tmHeight + metrics.tmExternalLeading;
    line.ascent = metrics.tmAscent;
  }
  const int room = ClientWidth() - 2 * kMargin;
  switch (s_.text.AlignmentAt(start)) {
    // With room 200 and width 80, a centred line starts at 1 + 60 = 61 and a right-aligned one at
    // 1 + 120 = 121; a line wider than room starts at the margin.
    case PFA_CENTER: line.x = kMargin + std::max(0, (room - width) / 2); break;
    case PFA_RIGHT: line.x = kMargin + std::max(0, room - width); break;
    default: line.x = kMargin; break;
  }
  // The next line starts directly below this one.
  y += line.height;
  s_.lines.push_back(line);
}

// Breaks after the last blank that fits, or inside a word longer than the width.
void RichEdit::LayParagraph(size_t start, size_t end, int& y) {
  const int room = ClientWidth() - 2 * kMargin;
  size_t lineStart = start;
  while (true) {
    int x = 0;
    size_t lastBreak = 0;
    size_t pos = lineStart;
    for (; pos < end; ++pos) {
      const char c = s_.text.Text()[pos];
      const int width = Width(pos);
      // A blank never forces a break, so blanks may hang past the edge. pos > lineStart puts at
      // least one character on each line, so a very narrow window still moves on.
      if (c != ' ' && x + width > room && pos > lineStart) break;
      x += width;
      if (c == ' ') lastBreak = pos + 1;
    }
    // The rest fits; the loop ends, and the rest, which may be empty as for an empty paragraph,
    // becomes the last line.
    if (pos == end) break;
    // With room 50 and every character 10 pixels wide, "ab cd ef" breaks at e (60 + 10 > 50); the
    // last blank left lastBreak at 6, so the line is "ab cd " and the next starts at "ef". With no
    // blank, the line breaks at the character that did not fit.
    const size_t lineEnd = lastBreak > lineStart ? lastBreak : pos;
    AddLine(lineStart, lineEnd, y);
    lineStart = lineEnd;
  }
  AddLine(lineStart, end, y);
}

// Each paragraph is laid out from start up to the break that ParagraphEnd finds, and the next one
// starts just past that break, so no line holds a CR. Text ending in a break gets a final empty
// line.
void RichEdit::Layout() {
  s_.lines.clear();
  int y = 0;
  size_t start = 0;
  while (true) {
    const size_t end = s_.text.ParagraphEnd(start);
    LayParagraph(start, end, y);
    if (end == s_.text.Size()) break;
    start = end + 1;
  }
}

size_t RichEdit::LineOf(size_t pos) const {
  // The last line starting at or before the position: a position where a line
  // wraps belongs to the line it starts.
  const auto after = std::upper_bound(s_.lines.begin(), s_.lines.end(), pos,
                                      [](size_t value, const Line& line) { return value < line.start; });
  return static_cast<size_t>(std::max<std::ptrdiff_t>(0, after - s_.lines.begin() - 1));
}

// Positions past line.end, such as a hanging blank's successor or a break, are measured only up to
// the line's end.
int RichEdit::XOf(size_t pos) {
  const Line& line = s_.lines[LineOf(pos)];
  int x = line.x;
  for (size_t at = line.start; at < std::min(pos, line.end); ++at) x += Width(at);
  return x;
}

size_t RichEdit::PositionAt(POINT point) {
  const int y = point.y + s_.scrollY;
  size_t index = 0;
  while (index + 1 < s_.lines.size() && y >= s_.lines[index + 1].y) ++index;
  const Line& line = s_.lines[index];
  int x = line.x;
  // The end of a wrapped line lies at the start of the next one: stop before its blank.
  const bool wrapped = index + 1 < s_.lines.size() && s_.lines[index + 1].start == line.end;
  const size_t last = wrapped && line.end > line.start ? line.end - 1 : line.end;
  for (size_t pos = line.start; pos < last; ++pos) {
    const int width = Width(pos);
    if (point.x < x + width / 2) return pos;
    x += width;
  }
  return last;
}

// Scrolls as little as needed. When the line is taller than the client area, the second test wins
// and the line's bottom is shown.
void RichEdit::ScrollToCaret() {
  const Line& line = s_.lines[LineOf(s_.caret)];
  if (line.y < s_.scrollY) s_.scrollY = line.y;
  if (line.y + line.height > s_.scrollY + ClientHeight()) s_.scrollY = line.y + line.height - ClientHeight();
}

// The caret is made again on each call so that its height follows the line it is on.
void RichEdit::PlaceCaret() {
  if (!s_.focused) return;
  ScrollToCaret();
  const Line& line = s_.lines[LineOf(s_.caret)];
  CreateCaret(window_, nullptr, 1, line.height);
  SetCaretPos(XOf(s_.caret), line.y - s_.scrollY);
  ShowCaret(window_);
}

// Both ends are clamped to the text's size. Any new selection drops the pending format, so a
// format set on an empty selection lasts only until the caret moves.
void RichEdit::Select(size_t anchor, size_t caret) {
  s_.anchor = std::min(anchor, s_.text.Size());
  s_.caret = std::min(caret, s_.text.Size());
  s_.pending.reset();
  PlaceCaret();
  InvalidateRect(window_, nullptr, TRUE);
}

// Layout has to come before PlaceCaret, which reads the new lines. The parent's handling of
// EN_UPDATE may destroy the window, so EN_CHANGE is sent only if the window still exists and
// ENM_CHANGE is in the event mask.
void RichEdit::Changed() {
  Layout();
  PlaceCaret();
  InvalidateRect(window_, nullptr, TRUE);
  qv::detail::NotifyCommand(window_, EN_UPDATE);
  if (IsWindow(window_) && (s_.eventMask & ENM_CHANGE)) qv::detail::NotifyCommand(window_, EN_CHANGE);
}

// Inserting "a\r\nb" at 2 stores three characters, so the caret goes to 5.
void RichEdit::ReplaceSelection(std::string_view text) {
  const size_t start = SelectionStart();
  const std::string paragraphs = Paragraphs(text);
  const CharacterFormat format = s_.pending ? *s_.pending : s_.text.InsertionFormat(start);
  s_.text.Replace(start, SelectionEnd(), paragraphs, format);
  s_.anchor = s_.caret = start + paragraphs.size();
  s_.pending.reset();
  Changed();
}

// All the text, with its formats, is replaced by text in the default format, and the view returns
// to the top.
void RichEdit::SetText(std::string_view text) {
  s_.text.Replace(0, s_.text.Size(), Paragraphs(text), s_.text.Default());
  s_.anchor = s_.caret = 0;
  s_.pending.reset();
  s_.scrollY = 0;
  Changed();
}

// Reads 4096-byte chunks until the callback reports an error or reads nothing. The buffer grows
// before each call and is cut back to the count it read, clamped to 0 through kChunk.
LRESULT RichEdit::StreamIn(WPARAM format, EDITSTREAM& stream) {
  constexpr LONG kChunk = 4096;
  std::string content;
  stream.dwError = 0;
  for (;;) {
    const size_t old = content.size();
    content.resize(old + kChunk);
    LONG read = 0;
    stream.dwError = stream.pfnCallback(stream.dwCookie, reinterpret_cast<BYTE*>(&content[old]), kChunk, &read);
    content.resize(old + static_cast<size_t>(std::clamp<LONG>(read, 0, kChunk)));
    if (stream.dwError != 0 || read <= 0) break;
  }
  // On a callback error the text is left as it was and 0 is answered.
  if (stream.dwError != 0) return 0;
  if (format & SF_RTF)
    qv::detail::ReadRtf(content, s_.text);
  else
    s_.text.Replace(0, s_.text.Size(), Paragraphs(content), s_.text.Default());
  s_.anchor = s_.caret = 0;
  s_.pending.reset();
  s_.scrollY = 0;
  Changed();
  // The count is in stored characters, where each paragraph break is one.
  return static_cast<LRESULT>(s_.text.Size());
}

// Hands the content to the callback in chunks until it is all taken, the callback fails, or it
// takes nothing; the answer is the number of bytes taken.
LRESULT RichEdit::StreamOut(WPARAM format, EDITSTREAM& stream) {
  constexpr size_t kChunk = 4096;
  std::string content = (format & SF_RTF) ? qv::detail::WriteRtf(s_.text) : WithLineBreaks(s_.text.Text());
  stream.dwError = 0;
  size_t written = 0;
  while (written < content.size()) {
    const auto size = static_cast<LONG>(std::min(kChunk, content.size() - written));
    LONG taken = 0;
    stream.dwError = stream.pfnCallback(stream.dwCookie, reinterpret_cast<BYTE*>(&content[written]), size, &taken);
    if (stream.dwError != 0 || taken <= 0) break;
    written += static_cast<size_t>(std::min(taken, size));
  }
  return static_cast<LRESULT>(written);
}

void RichEdit::SetCharFormat(WPARAM scope, const CHARFORMAT* change) {
  // SCF_DEFAULT is matched exactly, the other scopes as bits. Changing the default leaves existing
  // text as it is; only empty text is laid out again, since an empty line's height follows the
  // insertion format.
  if (scope == SCF_DEFAULT) {
    s_.text.SetDefault(qv::detail::Changed(s_.text.Default(), *change));
    if (s_.text.Size() > 0) return;
  } else if (scope & SCF_ALL) {
    s_.text.ApplyFormat(0, s_.text.Size(), *change);
  } else if (SelectionStart() == SelectionEnd()) {
    // With nothing selected, only the pending format changes; the text and its layout stay as they
    // are.
    const CharacterFormat base = s_.pending ? *s_.pending : s_.text.InsertionFormat(s_.caret);
    s_.pending = qv::detail::Changed(base, *change);
    PlaceCaret();
    return;
  } else {
    s_.text.ApplyFormat(SelectionStart(), SelectionEnd(), *change);
  }
  Changed();
}

// Face, size, bold, italic and underline of the whole text follow the font; the mask leaves colour
// out. Layout always runs, but repainting happens only when asked for.
void RichEdit::SetFont(HFONT font, bool redraw) {
  s_.font = font;
  const CharacterFormat format = FormatOfFont(font);
  s_.text.SetDefault(format);
  CHARFORMAT change;
  change.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_SIZE | CFM_FACE;
  change.dwEffects = (format.bold ? CFE_BOLD : 0) | (format.italic ? CFE_ITALIC : 0) |
                     (format.underline ? CFE_UNDERLINE : 0);
  change.yHeight = format.twips;
  format.face.copy(change.szFaceName, LF_FACESIZE - 1);
  s_.text.ApplyFormat(0, s_.text.Size(), change);
  Layout();
  PlaceCaret();
  if (redraw) InvalidateRect(window_, nullptr, TRUE);
}

LRESULT RichEdit::DialogCode(const MSG* msg) const {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  const WPARAM key = msg && msg->message == WM_KEYDOWN ? msg->wParam : 0;
  // A multi-line control takes every key except Tab, Escape and, without ES_WANTRETURN, Enter,
  // which the dialog keeps. With no message, key is 0 and all keys are wanted.
  if (Multiline() && key != VK_TAB && key != VK_ESCAPE && (key != VK_RETURN || (Style() & ES_WANTRETURN)))
    code |= DLGC_WANTALLKEYS;
  return code;
}

// Copies the selection as plain text, each paragraph's CR as CR LF.
void RichEdit::Copy() {
  // Nothing is copied for an empty selection or when the clipboard cannot be opened.
  if (s_.anchor == s_.caret || !OpenClipboard(window_)) return;
  const std::string selected =
      WithLineBreaks(s_.text.Text().substr(SelectionStart(), SelectionEnd() - SelectionStart()));
  EmptyClipboard();
  // One byte more for the terminating NUL copied with the text.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, selected.size() + 1);
  std::memcpy(GlobalLock(block), selected.c_str(), selected.size() + 1);
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

void RichEdit::Cut() {
  if ((Style() & ES_READONLY) || s_.anchor == s_.caret) return;
  Copy();
  // Deleting through ReplaceSelection sends the usual change notifications.
  ReplaceSelection("");
}

// Pasted text takes the format typing would; a single-line control takes the first line.
void RichEdit::Paste() {
  if ((Style() & ES_READONLY) || !OpenClipboard(window_)) return;
  std::string text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    const char* bytes = static_cast<const char*>(GlobalLock(data));
    text.assign(bytes, strnlen(bytes, GlobalSize(data)));  // never past the block
    GlobalUnlock(data);
  }
  CloseClipboard();
  // Cut at the first CR or LF; text without one stays whole.
  if (!Multiline()) text = text.substr(0, text.find_first_of("\r\n"));
  if (!text.empty()) ReplaceSelection(text);
}

// Ctrl+C, X, V and A, and the older Ctrl+Insert, Shift+Delete and Shift+Insert.
bool RichEdit::ClipboardKey(UINT key, bool shift, bool control) {
  // Each combination needs the other modifier up; Ctrl+Shift+C, for example, falls through to
  // KeyDown's movement keys, where it does nothing.
  if (control && !shift && (key == 'C' || key == VK_INSERT)) Copy();
  else if ((control && !shift && key == 'X') || (shift && !control && key == VK_DELETE)) Cut();
  else if ((control && !shift && key == 'V') || (shift && !control && key == VK_INSERT)) Paste();
  else if (control && !shift && key == 'A') Select(0, s_.text.Size());
  else return false;
  return true;
}

void RichEdit::KeyDown(UINT key) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (ClipboardKey(key, shift, control)) return;
  // Select does not lay out again, so this reference stays valid through the moving cases below.
  const Line& line = s_.lines[LineOf(s_.caret)];
  const size_t lineIndex = LineOf(s_.caret);
  switch (key) {
    case VK_LEFT:
      // Left without Shift over a selection collapses it to its start instead of moving.
      if (!shift && s_.anchor != s_.caret) MoveCaret(SelectionStart(), false);
      else MoveCaret(s_.caret > 0 ? s_.caret - 1 : 0, shift);
      break;
    case VK_RIGHT:
      if (!shift && s_.anchor != s_.caret) MoveCaret(SelectionEnd(), false);
      else MoveCaret(std::min(s_.caret + 1, s_.text.Size()), shift);
      break;
    case VK_UP:
    case VK_DOWN: {
      const bool up = key == VK_UP;
      // Up on the first line and Down on the last do nothing.
      if ((up && lineIndex == 0) || (!up && lineIndex + 1 >= s_.lines.size())) break;
      const Line& next = s_.lines[up ? lineIndex - 1 : lineIndex + 1];
      // Keeps the caret's x; the next line's top is turned into client coordinates, and PositionAt
      // adds scrollY back.
      MoveCaret(PositionAt({XOf(s_.caret), next.y - s_.scrollY}), shift);
      break;
    }
    case VK_HOME: MoveCaret(control ? 0 : line.start, shift); break;
    case VK_END: {
      // The end of a line wrapped at a blank lies before the blank, so the caret stays on the line.
      const bool wrapped = lineIndex + 1 < s_.lines.size() && s_.lines[lineIndex + 1].start == line.end;
      const size_t end = wrapped && s_.text.Text()[line.end - 1] == ' ' ? line.end - 1 : line.end;
      MoveCaret(control ? s_.text.Size() : end, shift);
      break;
    }
    case VK_DELETE:
      if (ReadOnly()) break;
      // With nothing selected, Delete takes the character after the caret; deleting a break joins
      // two paragraphs.
      if (s_.anchor == s_.caret) {
        if (s_.caret >= s_.text.Size()) break;
        s_.anchor = s_.caret + 1;
      }
      ReplaceSelection("");
      break;
    default: break;
  }
}

// Backspace on an empty selection takes the character before the caret. Other control characters
// below 0x20 are ignored. For size 10 with 3 characters selected, Typeable(1) checks 10 - 3 + 1 =
// 8 against the limit.
void RichEdit::Character(unsigned char c) {
  if (ReadOnly()) return;
  if (c == '\b') {
    if (s_.anchor == s_.caret) {
      if (s_.caret == 0) return;
      s_.anchor = s_.caret - 1;
    }
    ReplaceSelection("");
  } else if (c == '\r') {
    if (Multiline() && Typeable(1)) ReplaceSelection("\r");
  } else if (c >= 0x20 && Typeable(1)) {
    const char text = static_cast<char>(c);
    ReplaceSelection(std::string_view(&text, 1));
  }
}

void RichEdit::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  RECT client;
  GetClientRect(window_, &client);
  // The background brush comes from the parent through WM_CTLCOLOREDIT.
  FillRect(dc, &client, qv::detail::ColoursFromParent(window_, dc, WM_CTLCOLOREDIT));
  SetBkMode(dc, TRANSPARENT);
  const bool enabled = IsWindowEnabled(window_);
  // The selection is drawn only while the control has the focus.
  const bool showSelection = s_.focused && s_.anchor != s_.caret;
  for (const Line& line : s_.lines) {
    const int top = line.y - s_.scrollY;
    if (top >= client.bottom || top + line.height <= 0) continue;
    int x = line.x;
    size_t pos = line.start;
    while (pos < line.end) {
      // A piece of one format, all selected or none.
      const int format = s_.text.FormatIndexAt(pos);
      const bool selected = showSelection && pos >= SelectionStart() && pos < SelectionEnd();
      size_t end = pos + 1;
      int width = Width(pos);
      // The piece grows while the format and selection state stay the same, so each TextOut uses
      // one font and one colour.
      while (end < line.end && s_.text.FormatIndexAt(end) == format &&
             (showSelection && end >= SelectionStart() && end < SelectionEnd()) == selected) {
        width += Width(end);
        ++end;
      }
      const MeasuredFont& measured = Measured(format);
      const CharacterFormat& look = s_.text.Format(format);
      if (selected) {
        const RECT back{x, top, x + width, top + line.height};
        FillRect(dc, &back, GetSysColorBrush(COLOR_HIGHLIGHT));
      }
      // A disabled control's grey wins over the highlight text colour, and the highlight colour
      // wins over the format's own colour.
      COLORREF colour = look.autoColour ? GetSysColor(COLOR_WINDOWTEXT) : look.colour;
      if (selected) colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
      if (!enabled) colour = GetSysColor(COLOR_GRAYTEXT);
      SetTextColor(dc, colour);
      SelectObject(dc, measured.font);
      // Aligns baselines: with a line ascent of 15 and a font ascent of 11, the text is drawn 4
      // pixels below the line's top.
      TextOut(dc, x, top + line.ascent - measured.metrics.tmAscent, &s_.text.Text()[pos], static_cast<int>(end - pos));
      x += width;
      pos = end;
    }
  }
  EndPaint(window_, &paint);
}

LRESULT RichEdit::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // A resource-ID name is not text and is skipped. The Layout that follows fills s_.lines
      // before any other message can read it.
      if (create->lpszName && !IS_INTRESOURCE(create->lpszName))
        s_.text.Replace(0, 0, Paragraphs(create->lpszName), s_.text.Default());
      Layout();
      return TRUE;
    }
    case WM_SETTEXT:
      SetText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      return TRUE;
    case WM_GETTEXT:
      // Lengths and copies count each paragraph break as CR LF.
      return qv::detail::CopyText(WithLineBreaks(s_.text.Text()), reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(WithLineBreaks(s_.text.Text()).size());
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelectionStart());
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelectionEnd());
      // The answer packs both ends into 16-bit words, while the DWORD outputs carry the full
      // positions.
      return MAKELONG(static_cast<WORD>(SelectionStart()), static_cast<WORD>(SelectionEnd()));
    case EM_SETSEL: {
      // A start of -1 collapses the selection at the caret; an end of -1 reaches the text's end,
      // so (0, -1) selects everything. Select clamps positions past the end.
      const int start = qv::detail::SignedParam(wParam);
      const int end = qv::detail::SignedParam(static_cast<uintptr_t>(lParam));
      if (start < 0) Select(s_.caret, s_.caret);
      else Select(static_cast<size_t>(start), end < 0 ? s_.text.Size() : static_cast<size_t>(end));
      return 0;
    }
    case EM_EXGETSEL:
      if (lParam) *reinterpret_cast<CHARRANGE*>(lParam) = {static_cast<LONG>(SelectionStart()), static_cast<LONG>(SelectionEnd())};
      return 0;
    case EM_EXSETSEL: {
      // Without a range nothing changes; the current end is answered.
      if (!lParam) return static_cast<LRESULT>(SelectionEnd());
      const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
      if (range->cpMin < 0) Select(s_.caret, s_.caret);
      else Select(static_cast<size_t>(range->cpMin), range->cpMax < 0 ? s_.text.Size() : static_cast<size_t>(range->cpMax));
      return static_cast<LRESULT>(SelectionEnd());
    }
    case EM_REPLACESEL:
      ReplaceSelection(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      return 0;
    case EM_STREAMIN:
      return lParam && reinterpret_cast<EDITSTREAM*>(lParam)->pfnCallback
                 ? StreamIn(wParam, *reinterpret_cast<EDITSTREAM*>(lParam))
                 : 0;
    case EM_STREAMOUT:
      return lParam && reinterpret_cast<EDITSTREAM*>(lParam)->pfnCallback
                 ? StreamOut(wParam, *reinterpret_cast<EDITSTREAM*>(lParam))
                 : 0;
    case EM_EXLIMITTEXT:
      // Zero or a negative limit sets 65536.
      s_.limit = lParam > 0 ? static_cast<size_t>(lParam) : 65536;
      return 0;
    case EM_SETREADONLY: {
      const DWORD style = Style();
      // Only the style bit changes; Style() reads it on the next message.
      SetWindowLongPtr(window_, GWL_STYLE, static_cast<LONG_PTR>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
      return TRUE;
    }
    case EM_SETCHARFORMAT:
      if (!lParam) return FALSE;
      SetCharFormat(wParam, reinterpret_cast<const CHARFORMAT*>(lParam));
      return TRUE;
    case EM_GETCHARFORMAT: {
      if (!lParam) return 0;
      auto* format = reinterpret_cast<CHARFORMAT*>(lParam);
      // The default and pending formats are described through a temporary RichText built from that
      // one format.
      if (wParam == SCF_DEFAULT) {
        *format = RichText(s_.text.Default()).Describe(0, 0);
      } else if (SelectionStart() == SelectionEnd() && s_.pending) {
        *format = RichText(*s_.pending).Describe(0, 0);
      } else {
        *format = s_.text.Describe(SelectionStart(), SelectionEnd());
      }
      // Answers the mask that Describe set.
      return static_cast<LRESULT>(format->dwMask);
    }
    case EM_SETPARAFORMAT: {
      const auto* format = reinterpret_cast<const PARAFORMAT*>(lParam);
      if (!format || !(format->dwMask & PFM_ALIGNMENT)) return FALSE;
      // Alignments outside PFA_LEFT through PFA_CENTER are refused; the one given applies to the
      // paragraphs the selection touches.
      if (format->wAlignment < PFA_LEFT || format->wAlignment > PFA_CENTER) return FALSE;
      s_.text.SetAlignment(SelectionStart(), SelectionEnd(), format->wAlignment);
      Changed();
      return TRUE;
    }
    case EM_GETPARAFORMAT:
      if (lParam) {
        auto* format = reinterpret_cast<PARAFORMAT*>(lParam);
        format->dwMask = PFM_ALIGNMENT;
        // Reports only the alignment of the paragraph at the selection's start.
        format->wAlignment = s_.text.AlignmentAt(SelectionStart());
      }
      return PFM_ALIGNMENT;
    case EM_SETEVENTMASK: {
      const DWORD previous = s_.eventMask;
      s_.eventMask = static_cast<DWORD>(lParam);
      return previous;
    }
    case EM_GETEVENTMASK: return s_.eventMask;
    case WM_SETFONT: SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s_.font);
    case WM_GETDLGCODE: return DialogCode(reinterpret_cast<const MSG*>(lParam));
    // Gaining the focus creates the caret and repaints, so the selection highlight shows again.
    case WM_SETFOCUS:
      s_.focused = true;
      PlaceCaret();
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS:
      s_.focused = false;
      DestroyCaret();
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN: KeyDown(static_cast<UINT>(wParam)); return 0;
    case WM_CHAR: Character(static_cast<unsigned char>(wParam)); return 0;
    case WM_COPY: Copy(); return 0;
    case WM_CUT: Cut(); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_LBUTTONDOWN: {
      // Changing the focus may lead to the window being destroyed, hence the check before using
      // its state.
      if (GetFocus() != window_) SetFocus(window_);
      if (!IsWindow(window_)) return 0;
      const size_t pos = PositionAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // Shift+click keeps the anchor and extends the selection.
      MoveCaret(pos, (wParam & MK_SHIFT) != 0);
      s_.dragging = true;
      // Capture keeps mouse moves coming while a drag leaves the window.
      SetCapture(window_);
      return 0;
    }
    case WM_MOUSEMOVE:
      // While dragging, the anchor stays where the press put it.
      if (s_.dragging) MoveCaret(PositionAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
      return 0;
    case WM_LBUTTONUP:
      if (s_.dragging && GetCapture() == window_) ReleaseCapture();
      s_.dragging = false;
      return 0;
    case WM_CAPTURECHANGED: s_.dragging = false; return 0;
    case WM_SIZE:
      // Wrapping depends on the client width, so a new size means a new layout.
      Layout();
      PlaceCaret();
      return 0;
    case WM_ENABLE: InvalidateRect(window_, nullptr, TRUE); return 0;
    case WM_DESTROY:
      // Deletes every cached font, the scratch entry included; the font from WM_SETFONT is not
      // among them and is left alone.
      for (auto& [index, measured] : s_.fonts) DeleteObject(measured.font);
      s_.fonts.clear();
      return 0;
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

LRESULT RichEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Finds this window's state and hands the message to RichEdit::Handle.
  return States().Dispatch<RichEdit>(window, message, wParam, lParam);
}

}  // namespace

namespace qv {

// Registers RICHEDIT_CLASS with RichEditProc as its window procedure.
void RegisterRichEditControl() {
  WNDCLASSEX info;
  info.lpfnWndProc = RichEditProc;
  info.lpszClassName = RICHEDIT_CLASS;
  RegisterClassEx(&info);
}

}  // namespace qv
