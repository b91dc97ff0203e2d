/*
 * Implements a popup month grid that a date control opens below or above itself. It holds one
 * year, month and day. Arrow keys, Page Up/Down and clicks change the date through MoveDays and
 * MoveMonths, which recompute the date and repaint. OnPaint lays the days out through FirstColumn
 * and DayRect. Enter or a click on a day ends in Choose, which sends the date to the control and
 * destroys the window. Escape or a focus loss ends in Close. Both set m_closing first so that only
 * one destroy runs, and PostNcDestroy then deletes the object.
 */
#include "platform/kit/MonthCalendar.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/kit/DateTimeCtrl.h"
#include "platform/runtime/DateNames.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/TextDrawing.h"

IMPLEMENT_DYNAMIC(SECMonthCalendar, CWnd)

BEGIN_MESSAGE_MAP(SECMonthCalendar, CWnd)
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_KILLFOCUS()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {

// The grid is seven columns wide and holds the month line, the weekday line and six weeks, which
// is enough for a month of 31 days that starts on a Sunday.
constexpr int kWidth = 7 * SECMonthCalendar::kCellWidth;
constexpr int kHeight = SECMonthCalendar::kHeaderHeight + SECMonthCalendar::kWeeks * SECMonthCalendar::kCellHeight;

int DaysInMonth(int year, int month) {
  int lastYear = 0, lastMonth = 0, lastDay = 0;
  // Takes the OLE date of the first day of the next month (January of the next year after
  // December) and steps back one day. For February 2008 it steps back from 1 March and returns 29.
  const double next = *SECDateTimeCtrl::ToOleDate(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1);
  SECDateTimeCtrl::FromOleDate(next - 1, lastYear, lastMonth, lastDay);
  return lastDay;
}

}  // namespace

BOOL SECMonthCalendar::Create(const RECT& controlRect, HWND control, int year, int month, int day) {
  // An invalid start date creates no window, so every member of a live popup holds an existing
  // date.
  if (!SECDateTimeCtrl::DateExists(year, month, day)) return FALSE;
  m_control = control;
  m_year = year;
  m_month = month;
  m_day = day;
  RECT work{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const int width = kWidth + 2;  // with the border
  const int height = kHeight + 2;
  int y = controlRect.bottom;
  // The popup flips above the control only when it overflows the work area below and fits above
  // it; otherwise it stays below, even if it is cut off.
  if (y + height > work.bottom && controlRect.top - height >= work.top) y = controlRect.top - height;
  // A popup is owned by the top-level window of the control.
  const HWND owner = control ? ::GetAncestor(control, GA_ROOT) : nullptr;
  if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_BORDER | WS_VISIBLE, controlRect.left, y, width, height,
                owner, nullptr))
    return FALSE;
  // The focus is needed so that keys reach OnKeyDown, and losing it later is what closes the
  // popup.
  SetFocus();
  return TRUE;
}

CString SECMonthCalendar::GetTitle() const {
  // m_month is in the range 1 to 12, so month 9 reads index 8 of the name table.
  const std::string title = std::string(qv::kMonthNames[static_cast<size_t>(m_month - 1)]) + ' ' + std::to_string(m_year);
  return CString(title.c_str());
}

int SECMonthCalendar::FirstColumn() const {
  // The OLE day 0, 30.12.1899, was a Saturday (column 5).
  const auto days = static_cast<int64_t>(*SECDateTimeCtrl::ToOleDate(m_year, m_month, 1));
  // Day 0 sits in column 5, so column = (days + 5) mod 7. Day 1 gives 6 (Sunday). The extra + 7
  // keeps negative days in range: day -1 gives ((4 % 7) + 7) % 7 = 4 (Friday).
  return static_cast<int>(((days + 5) % 7 + 7) % 7);
}

CRect SECMonthCalendar::DayRect(int day) const {
  // Cells are numbered row by row from the first column of the first week. With FirstColumn 2, day
  // 10 is cell 11: column 4, row 1, left 96, top 32 + 16 = 48.
  const int cell = FirstColumn() + day - 1;
  const int left = (cell % 7) * kCellWidth;
  const int top = kHeaderHeight + (cell / 7) * kCellHeight;
  return CRect(left, top, left + kCellWidth, top + kCellHeight);
}

void SECMonthCalendar::MoveDays(int days) {
  const std::optional<double> date = SECDateTimeCtrl::ToOleDate(m_year, m_month, m_day);
  int year = 0, month = 0, day = 0;
  // When the moved date cannot be converted back, the date stays as it was, but the window is
  // still repainted.
  if (date && SECDateTimeCtrl::FromOleDate(*date + days, year, month, day)) {
    m_year = year;
    m_month = month;
    m_day = day;
  }
  Invalidate();
}

void SECMonthCalendar::MoveMonths(int months) {
  // Counts months from year 0 so that the carry works across years: January 2008 minus one gives
  // 24095, which is year 2007, month 12.
  const int index = m_year * 12 + (m_month - 1) + months;
  const int year = index / 12;
  const int month = index % 12 + 1;
  if (!SECDateTimeCtrl::DateExists(year, month, 1)) return;
  m_year = year;
  m_month = month;
  // Clamps the day to the new month's length: 31 January plus one month becomes 29 February 2008.
  m_day = std::min(m_day, DaysInMonth(year, month));
  Invalidate();
}

void SECMonthCalendar::Choose() {
  if (m_closing) return;
  // m_closing is set before the message because the control takes the focus back during it. The
  // resulting OnKillFocus then finds the flag set and does not destroy the window a second time.
  m_closing = true;  // the control takes the focus back
  const double date = *SECDateTimeCtrl::ToOleDate(m_year, m_month, m_day);
  // The date is a local variable; passing its address is valid only because SendMessage returns
  // after the control has handled it.
  if (m_control) ::SendMessage(m_control, SECDateTimeCtrl::kDateChosenMessage, 0, reinterpret_cast<LPARAM>(&date));
  // No member may be touched after this call: OnDestroy reports the close and PostNcDestroy frees
  // the object.
  DestroyWindow();  // deletes this
}

void SECMonthCalendar::Close() {
  if (m_closing || !m_hWnd) return;
  m_closing = true;
  DestroyWindow();  // deletes this
}

void SECMonthCalendar::OnDestroy() {
  // Runs for every close path, including after Choose, so the control always hears
  // kCalendarClosedMessage, unless ForgetControl cleared m_control.
  if (m_control) ::SendMessage(m_control, SECDateTimeCtrl::kCalendarClosedMessage, 0, 0);
  CWnd::OnDestroy();
}

void SECMonthCalendar::PostNcDestroy() { delete this; }

void SECMonthCalendar::OnKeyDown(UINT key, UINT, UINT) {
  switch (key) {
    case VK_LEFT: MoveDays(-1); break;
    case VK_RIGHT: MoveDays(+1); break;
    case VK_UP: MoveDays(-7); break;
    case VK_DOWN: MoveDays(+7); break;
    case VK_PRIOR: MoveMonths(-1); break;
    case VK_NEXT: MoveMonths(+1); break;
    case VK_RETURN: Choose(); break;
    case VK_ESCAPE: Close(); break;
    default: break;
  }
}

void SECMonthCalendar::OnLButtonDown(UINT, CPoint point) {
  // Only the month line changes the month. A click in the weekday line falls through to the day
  // loop, where it matches no day and does nothing.
  if (point.y < kCellHeight) {
    // The month line: its left half goes back a month, its right half on.
    MoveMonths(point.x < kWidth / 2 ? -1 : +1);
    return;
  }
  for (int day = 1; day <= DaysInMonth(m_year, m_month); ++day) {
    const CRect rect = DayRect(day);
    if (::PtInRect(&rect, point)) {
      m_day = day;
      Choose();
      return;
    }
  }
}

void SECMonthCalendar::OnKillFocus(CWnd* newFocus) {
  // Focus moving to any other window, or to none, closes the popup.
  if (!newFocus || newFocus->m_hWnd != m_hWnd) Close();
}

// Asks for every key, so that Enter, Escape and the arrows reach OnKeyDown inside a dialog.
UINT SECMonthCalendar::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void SECMonthCalendar::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  RECT client;
  GetClientRect(&client);
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ previousFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  constexpr UINT kCentred = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX;
  RECT titleRect{0, 0, kWidth, kCellHeight};
  ::FillRect(dc, &titleRect, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawText(dc, "<", 1, &titleRect, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
  ::DrawText(dc, ">", 1, &titleRect, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
  const CString title = GetTitle();
  ::DrawText(dc, title, title.GetLength(), &titleRect, kCentred);
  for (int column = 0; column < 7; ++column) {
    // The weekday line is the second cell-height band, from kCellHeight down to kHeaderHeight.
    RECT rect{column * kCellWidth, kCellHeight, (column + 1) * kCellWidth, kHeaderHeight};
    // Column 0 (Monday) reads index 1 and column 6 reads index 0, so the name table is read as
    // starting with Sunday. Only the first two characters of each name are drawn.
    const std::string_view name = qv::kWeekdayNames[static_cast<size_t>((column + 1) % 7)];
    ::DrawText(dc, name.data(), 2, &rect, kCentred);
  }
  for (int day = 1; day <= DaysInMonth(m_year, m_month); ++day) {
    RECT rect = DayRect(day);
    const std::string text = std::to_string(day);
    if (day == m_day) {
      ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_HIGHLIGHT));
      const COLORREF previous = ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
      ::DrawText(dc, text.c_str(), -1, &rect, kCentred);
      ::SetTextColor(dc, previous);
    } else {
      ::DrawText(dc, text.c_str(), -1, &rect, kCentred);
    }
  }
  ::SelectObject(dc, previousFont);
  ::EndPaint(m_hWnd, &paint);
}
