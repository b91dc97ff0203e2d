#pragma once
// SECMonthCalendar: the popup month grid of the date control. It shows one month, weeks
// from Monday, with the chosen day marked. Keys: the arrows move by a day or a week,
// Page Up and Page Down by a month; Enter or a click on a day chooses it; Escape or the
// focus going elsewhere closes it without a choice. A choice is sent to the control as
// SECDateTimeCtrl::kDateChosenMessage before it closes; every close sends
// SECDateTimeCtrl::kCalendarClosedMessage. The popup deletes itself when its window goes.

#include "platform/mfc/Wnd.h"

class SECMonthCalendar : public CWnd {
  DECLARE_DYNAMIC(SECMonthCalendar)

 public:
  static constexpr int kCellWidth = 24;
  static constexpr int kCellHeight = 16;
  static constexpr int kHeaderHeight = 2 * kCellHeight;  // month line and weekday line
  static constexpr int kWeeks = 6;

  // Below the control's screen rectangle (above when the work area has no room), with
  // the focus, showing the date's month.
  using CWnd::Create;
  BOOL Create(const RECT& controlRect, HWND control, int year, int month, int day);

  int GetYear() const { return m_year; }
  int GetMonth() const { return m_month; }
  int GetDay() const { return m_day; }
  // "September 2008".
  CString GetTitle() const;
  // Client rectangle of a day of the shown month.
  CRect DayRect(int day) const;
  // The control is going away: nothing more is sent to it.
  void ForgetControl() { m_control = nullptr; }

 protected:
  void PostNcDestroy() override;

  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnKillFocus(CWnd* newFocus);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg UINT OnGetDlgCode();

  DECLARE_MESSAGE_MAP()

 private:
  // Column (0 Monday) of the first day of the shown month.
  int FirstColumn() const;
  void MoveDays(int days);
  void MoveMonths(int months);
  void Choose();
  void Close();

  HWND m_control = nullptr;
  int m_year = 2000;
  int m_month = 1;
  int m_day = 1;
  bool m_closing = false;
};
