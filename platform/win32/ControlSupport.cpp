/*
 * Keeps each control's state in its window record under a kind address, sends a control's
 * notifications to its parent and asks the parent for colours, falling back to the defaults. It
 * also measures text with the control's font through a context that each call opens and releases
 * itself. FindControlState answers a state only to the kind that set it, so two control classes
 * never see each other's state.
 */
#include "platform/win32/ControlSupport.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime/CodePage.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Message.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/WindowRecord.h"

namespace qv::detail {

namespace {

// A context of the window with the font selected; released when it goes.
class MeasuringContext {
 public:
  // Selects the font only when one is given; with null, the context's own font measures.
  MeasuringContext(HWND window, HFONT font) : window_(window), dc_(GetDC(window)) {
    if (font) SelectObject(dc_, font);
  }
  ~MeasuringContext() { ReleaseDC(window_, dc_); }
  MeasuringContext(const MeasuringContext&) = delete;
  MeasuringContext& operator=(const MeasuringContext&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

int Width(HDC dc, std::string_view text) {
  SIZE size;
  GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

// Null for a window without a record, and for a state stored under another kind.
std::shared_ptr<void> FindControlState(HWND window, const void* kind) {
  const WindowRecord* record = FindWindowRecord(window);
  return record && record->controlKind == kind ? record->controlState : nullptr;
}

void SetControlState(HWND window, const void* kind, std::shared_ptr<void> state) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  // Clearing the kind along with the state means a later lookup under the old kind answers null.
  record->controlKind = state ? kind : nullptr;
  record->controlState = std::move(state);
}

void NotifyCommand(HWND control, WORD code) {
  SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
              reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, NMHDR& header) {
  header.hwndFrom = control;
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  // Answers the parent's reply, which carries its decision, for example non-zero to refuse a
  // selection change.
  return SendMessage(GetParent(control), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

HBRUSH ColoursFrom(HWND parent, HWND control, HDC dc, UINT message) {
  // The defaults first, so a parent that changes only the text colour keeps the rest.
  const auto fallback = reinterpret_cast<HBRUSH>(DefWindowProc(control, message, reinterpret_cast<WPARAM>(dc), 0));
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessage(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  // A null reply means the parent did not handle the message, so the default brush serves; colours
  // the parent set in the context stay.
  return brush ? brush : fallback;
}

HBRUSH ColoursFromParent(HWND control, HDC dc, UINT message) {
  return ColoursFrom(GetParent(control), control, dc, message);
}

bool HasClass(HWND window, const char* className) {
  char name[64];
  // Compares without regard to case; a class name that GetClassName cannot answer is no match.
  return GetClassName(window, name, sizeof name) > 0 && EqualNoCase1252(name, className);
}

TEXTMETRIC FontMetrics(HWND window, HFONT font) {
  MeasuringContext context(window, font);
  TEXTMETRIC metrics;
  GetTextMetrics(context.dc(), &metrics);
  return metrics;
}

int TextWidth(HWND window, HFONT font, std::string_view text) {
  MeasuringContext context(window, font);
  return Width(context.dc(), text);
}

size_t CharacterAt(HWND window, HFONT font, std::string_view text, int x) {
  MeasuringContext context(window, font);
  // Prefix widths grow with the prefix, so the answer is found by bisection.
  size_t low = 0;
  size_t high = text.size();
  while (low < high) {
    // Rounding the middle up keeps the search moving when low takes it. Each step asks whether the
    // midpoint of character number middle lies at or left of x. Example: "ab" with 10 pixels a
    // character, x = 12: middle 1 has midpoint 5, so low = 1; middle 2 has midpoint 15, so high =
    // 1; the answer is 1.
    const size_t middle = (low + high + 1) / 2;
    const int before = Width(context.dc(), text.substr(0, middle - 1));
    const int after = Width(context.dc(), text.substr(0, middle));
    if ((before + after) / 2 <= x)
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

LRESULT CopyText(std::string_view text, LPSTR buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  // Text longer than size - 1 is cut to fit; null or zero size copies nothing and answers 0.
  const size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<LRESULT>(length);
}

}  // namespace qv::detail
