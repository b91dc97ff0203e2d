/*
 * Implements a popup calculator that takes neither the focus nor the activation; its owning field
 * forwards keys to it through OwnerMessage, found by field handle in a static registry. Typed,
 * forwarded and clicked keys all go through PressKey, which edits the entry string or calls Apply.
 * Apply folds the entry into the accumulator under the pending operator and leaves the result in
 * m_shown. The calculator holds the mouse capture, so a press outside it, the capture moving away,
 * or the field losing the focus calls Close. OnNcDestroy removes the calculator from the registry,
 * and PostNcDestroy deletes it when m_bAutoDelete is set.
 */
#include "platform/kit/PopupCalculator.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/runtime/Scan.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/TextDrawing.h"

IMPLEMENT_DYNAMIC(SECPopupCalculator, CWnd)

BEGIN_MESSAGE_MAP(SECPopupCalculator, CWnd)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_CAPTURECHANGED, &SECPopupCalculator::OnCaptureChanged)
  ON_WM_NCDESTROY()
  ON_WM_PAINT()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {

// The keys row by row.
constexpr char kKeys[SECPopupCalculator::kRows][SECPopupCalculator::kColumns] = {
    {'C', '\b', '/', '*'}, {'7', '8', '9', '-'}, {'4', '5', '6', '+'}, {'1', '2', '3', '='}, {'0', ',', '\r', '\x1B'}};

// Single-character labels share one static buffer. The returned text is valid only until the next
// call, which is enough for OnPaint, since it calls Label twice for the same key.
const char* Label(char key) {
  switch (key) {
    case '\b': return "<";
    case '\r': return "OK";
    case '\x1B': return "Esc";
    default: {
      static char text[2];
      text[0] = key;
      return text;
    }
  }
}

// Caps the entry at 15 digits, not counting the decimal point.
constexpr int kMaxDigits = 15;

// The calculators open, by the field that owns each.
std::map<HWND, SECPopupCalculator*>& OpenCalculators() {
  // Holds one calculator per field handle; a newer calculator for the same field replaces the
  // entry.
  static std::map<HWND, SECPopupCalculator*> open;
  return open;
}

}  // namespace

BOOL SECPopupCalculator::Create(DWORD style, DWORD calculatorStyle, const RECT& fieldRect, CWnd* owner) {
  m_style = calculatorStyle;
  const int width = kColumns * kKeyWidth + 2;  // with the border
  const int height = kDisplayHeight + kRows * kKeyHeight + 2;
  RECT work{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // Example with kAlignToRect unset: a field whose right edge is 300 gives x = 300 - (4 * 28 + 2)
  // = 186.
  const int x = (calculatorStyle & kAlignToRect) ? fieldRect.left : fieldRect.right - width;
  int y = fieldRect.bottom;
  if (y + height > work.bottom && fieldRect.top - height >= work.top) y = fieldRect.top - height;
  // A popup is owned by the top-level window of its owner.
  const HWND ownerWindow = owner ? ::GetAncestor(owner->m_hWnd, GA_ROOT) : nullptr;
  // WS_VISIBLE is held back here and applied below with SWP_NOACTIVATE, so showing the popup does
  // not take the activation from the field's window.
  if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_BORDER | (style & ~WS_VISIBLE), x, y, width, height,
                ownerWindow, nullptr))
    return FALSE;
  m_field = owner ? owner->m_hWnd : nullptr;
  // The calculator is registered only after the window exists, so OpenFor never returns one
  // without a window.
  if (m_field) OpenCalculators()[m_field] = this;
  if (style & WS_VISIBLE)
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::SetCapture(m_hWnd);  // a press outside closes it
  return TRUE;
}

SECPopupCalculator* SECPopupCalculator::OpenFor(HWND field) {
  const auto open = OpenCalculators().find(field);
  return open == OpenCalculators().end() ? nullptr : open->second;
}

// Returns false when no calculator is open for the field, so the field handles the message itself.
bool SECPopupCalculator::OwnerMessage(HWND field, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  SECPopupCalculator* calculator = OpenFor(field);
  if (!calculator) return false;
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_GETDLGCODE:
      result = ::SendMessage(calculator->m_hWnd, message, wParam, lParam);
      return true;
    case WM_KILLFOCUS:
      calculator->Close();
      return false;
    default:
      return false;
  }
}

void SECPopupCalculator::SetValue(double value) {
  m_entry.clear();
  // Clears the error too: this is the only way out of the error state, and "C" calls it with 0.
  m_shown = value;
  m_accumulator = 0;
  m_pending = 0;
  m_error = false;
  if (m_hWnd) Invalidate();
}

double SECPopupCalculator::Current() const {
  // While nothing has been typed, the operand is the value already shown, for example the last
  // result.
  if (m_entry.empty()) return m_shown;
  double value = 0;
  qv::ScanNumber(m_entry, value);
  return value;
}

double SECPopupCalculator::GetValue() const { return Current(); }

CString SECPopupCalculator::GetDisplayText() const {
  if (m_error) return "Fehler";
  std::string text = m_entry;
  if (text.empty()) {
    char buffer[40];
    // When no entry is being typed, the shown value is printed with up to 12 significant digits;
    // the decimal point becomes a comma either way.
    std::snprintf(buffer, sizeof buffer, "%.12g", m_shown);
    text = buffer;
  }
  for (char& ch : text)
    if (ch == '.') ch = ',';
  return CString(text.c_str());
}

void SECPopupCalculator::Apply() {
  const double operand = Current();
  double result = operand;
  // With no pending operator, the result is the operand itself, so "=" after digits alone just
  // moves the entry into m_shown.
  switch (m_pending) {
    case '+': result = m_accumulator + operand; break;
    case '-': result = m_accumulator - operand; break;
    case '*': result = m_accumulator * operand; break;
    case '/':
      // On an error, m_entry, m_shown and m_pending stay as they were; PressKey then ignores
      // everything except "C" and Escape.
      if (operand == 0) {
        m_error = true;
        return;
      }
      result = m_accumulator / operand;
      break;
    default: break;
  }
  // Example: 6, "-", 2 gives 6 - 2 = 4; the entry is cleared and the operator is consumed.
  if (!std::isfinite(result)) {
    m_error = true;
    return;
  }
  m_shown = result;
  m_entry.clear();
  m_pending = 0;
}

void SECPopupCalculator::PressKey(char key) {
  if (key == '\x1B') {
    Close();
    return;
  }
  if (key == 'C' || key == 'c') {
    SetValue(0);
    return;
  }
  if (m_error) return;
  switch (key) {
    case ',':
    case '.':
      // Only the first separator counts, and an empty entry becomes "0.", so "," then "5" reads
      // 0.5.
      if (m_entry.find('.') == std::string::npos) m_entry += m_entry.empty() ? "0." : ".";
      break;
    case '\b':
      if (!m_entry.empty()) m_entry.pop_back();
      break;
    case '+':
    case '-':
    case '*':
    case '/':
      // Applying first lets operators chain: "2 + 3 *" computes 5, which becomes the accumulator
      // for "*".
      Apply();
      if (m_error) break;
      m_accumulator = m_shown;
      m_pending = key;
      break;
    case '=': Apply(); break;
    case '\r':
      Apply();
      if (m_error) break;
      if (m_style & kEnterEnds) {
        // OnResult runs before Close; the return then skips Invalidate, because Close may already
        // have deleted the object.
        OnResult(m_shown);
        Close();
        return;
      }
      break;
    default:
      if (key >= '0' && key <= '9') {
        // Example: for "12.34" the size is 5 and the point is excluded, so 4 digits are counted.
        const size_t digits = m_entry.size() - (m_entry.find('.') == std::string::npos ? 0 : 1);
        if (digits < kMaxDigits) m_entry += key;
      }
      break;
  }
  if (m_hWnd) Invalidate();
}

void SECPopupCalculator::Close() {
  // The guard matters because DestroyWindow releases the capture, which sends WM_CAPTURECHANGED
  // and calls Close again.
  if (m_closing || !m_hWnd) return;
  m_closing = true;
  DestroyWindow();  // may delete this
}

void SECPopupCalculator::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

void SECPopupCalculator::OnChar(UINT ch, UINT, UINT) {
  // These three keys arrive as both WM_KEYDOWN and WM_CHAR; skipping the character form stops each
  // press from acting twice.
  if (ch == '\r' || ch == '\x1B' || ch == '\b') return;  // WM_KEYDOWN has them
  PressKey(static_cast<char>(ch));
}

void SECPopupCalculator::OnKeyDown(UINT key, UINT, UINT) {
  switch (key) {
    case VK_RETURN: PressKey('\r'); break;
    case VK_ESCAPE: PressKey('\x1B'); break;
    case VK_BACK: PressKey('\b'); break;
    default: break;
  }
}

char SECPopupCalculator::KeyAt(CPoint point) {
  // Checking x < 0 is needed because integer division rounds toward zero: without it, x = -10
  // would map to column 0.
  if (point.y < kDisplayHeight || point.x < 0) return 0;
  const int column = point.x / kKeyWidth;
  const int row = (point.y - kDisplayHeight) / kKeyHeight;
  if (column >= kColumns || row >= kRows) return 0;
  // Example: point (60, 50) gives column 60 / 28 = 2 and row (50 - 24) / 22 = 1, which is the '9'
  // key.
  return kKeys[row][column];
}

CRect SECPopupCalculator::KeyRect(char key) {
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      if (kKeys[row][column] == key) {
        const int left = column * kKeyWidth;
        const int top = kDisplayHeight + row * kKeyHeight;
        return CRect(left, top, left + kKeyWidth, top + kKeyHeight);
      }
  return CRect(0, 0, 0, 0);
}

void SECPopupCalculator::OnLButtonDown(UINT, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // Because of the capture, presses anywhere on the screen arrive here in client coordinates, so
  // an outside press shows up as a point outside the client rectangle.
  if (!::PtInRect(&client, point)) {
    Close();  // the press outside goes no further
    return;
  }
  if (const char key = KeyAt(point)) PressKey(key);
}

// Clicks on the popup leave the activation, and so the focus, with the field.
int SECPopupCalculator::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

LRESULT SECPopupCalculator::OnCaptureChanged(WPARAM, LPARAM) {
  Close();
  return 0;
}

void SECPopupCalculator::OnNcDestroy() {
  // The entry is erased only when it still points to this object, so a newer calculator registered
  // for the same field stays findable.
  if (const auto open = OpenCalculators().find(m_field); open != OpenCalculators().end() && open->second == this)
    OpenCalculators().erase(open);
  CWnd::OnNcDestroy();
}

// Asks for all keys and characters, so that the field's forwarded WM_GETDLGCODE answer keeps Enter
// and Escape away from the dialog.
UINT SECPopupCalculator::OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_WANTCHARS; }

void SECPopupCalculator::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  RECT client;
  GetClientRect(&client);
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ previousFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  // The display is inset 2 pixels inside the top band of kDisplayHeight, above the key grid.
  RECT display{2, 2, client.right - 2, kDisplayHeight - 2};
  ::FillRect(dc, &display, ::GetSysColorBrush(COLOR_WINDOW));
  ::DrawEdge(dc, &display, EDGE_SUNKEN, BF_RECT);
  const CString text = GetDisplayText();
  RECT textRect{display.left + 2, display.top, display.right - 4, display.bottom};
  ::DrawText(dc, text, text.GetLength(), &textRect, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
  for (const auto& row : kKeys)
    for (char key : row) {
      RECT rect = KeyRect(key);
      ::DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT);
      ::DrawText(dc, Label(key), static_cast<int>(std::strlen(Label(key))), &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
  ::SelectObject(dc, previousFont);
  ::EndPaint(m_hWnd, &paint);
}
