/*
 * Exercises the date-time control through WM_CHAR messages, synthesised keys and clicks. It covers
 * OLE date conversion, digit entry per field with a two-digit-year pivot, arrow stepping, month
 * names chosen by letters, read-only mode, Tab handling and the drop-down month calendar. The
 * fixture enables advance on full fields and the arrow keys, and gives the control the focus. A
 * test subclass records the field callbacks and counts the calendar's closing message, while the
 * parent counts EN_CHANGE. The default format shows day, month and four-digit year separated by
 * dots, with underscores for blanks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kit/DateTimeCtrl.h"
#include "platform/kit/MonthCalendar.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"

namespace qv::test {
namespace {

constexpr UINT kDateId = 10;

// Logs the EN_CHANGE notifications that reach it.
class DateTimeParent : public CWnd {
 public:
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
    if (id == kDateId && code == EN_CHANGE) ++changes;
    return CWnd::OnCmdMsg(id, code, extra, info);
  }
  int changes = 0;
};

// Counts the field callbacks and the calendar's closing messages.
class TestDateCtrl : public SECDateTimeCtrl {
 public:
  std::vector<int> fieldCodes;
  int closes = 0;

 protected:
  void OnFieldChanged(int code, int, int) override { fieldCodes.push_back(code); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kCalendarClosedMessage) ++closes;
    return SECDateTimeCtrl::WindowProc(message, wParam, lParam);
  }
};

class DateTimeCtrlTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                nullptr, nullptr));
    ASSERT_TRUE(date.Create(WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE, CRect(10, 10, 200, 30), &parent, kDateId));
    date.EnableOptions(SECDateTimeCtrl::kAdvanceOnFull | SECDateTimeCtrl::kArrowKeys, true);
    date.SetFocus();
    Pump();
  }
  void TearDown() override {
    date.DestroyWindow();
    parent.DestroyWindow();
    WindowTest::TearDown();
  }
  void Type(std::string_view text) {
    for (char ch : text) date.SendMessage(WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)), 1);
  }
  void Key(UINT key) {
    qv::input::PressKey(key);
    Pump();
  }
  // From the first field, empty.
  void StartEmpty() {
    date.SetEmpty();
    // EditableField maps the nth editable field to its index in the field list, as the long-format
    // test shows with its weekday field.
    date.SetCurrentField(date.EditableField(0));
  }
  std::string Shown() const { return date.GetDisplayText().GetString(); }
  static SECMonthCalendar* OpenCalendar() {
    // An open calendar holds the focus, so the focused window's permanent CWnd is that calendar
    // when it is one.
    return dynamic_cast<SECMonthCalendar*>(CWnd::FromHandlePermanent(::GetFocus()));
  }

  DateTimeParent parent;
  TestDateCtrl date;
};

TEST_F(DateTimeCtrlTest, OleDatesCountDaysFromTheLastDaysOf1899) {
  EXPECT_EQ(SECDateTimeCtrl::ToOleDate(1899, 12, 30), 0.0);
  EXPECT_EQ(SECDateTimeCtrl::ToOleDate(2008, 9, 17), 39708.0);
  EXPECT_FALSE(SECDateTimeCtrl::ToOleDate(2001, 2, 29));
  int year = 0, month = 0, day = 0;
  // The day comes from the whole part and the half is the time of day, so -1.5 lands one day back,
  // not two as flooring would give.
  ASSERT_TRUE(SECDateTimeCtrl::FromOleDate(-1.5, year, month, day));  // noon of the day before day 0
  EXPECT_EQ(std::vector<int>({year, month, day}), std::vector<int>({1899, 12, 29}));
  EXPECT_FALSE(SECDateTimeCtrl::FromOleDate(3e6, year, month, day));
}

TEST_F(DateTimeCtrlTest, TypedDigitsFillTheFieldsAndTwoDigitYearsFollowThePivot) {
  struct Case {
    const char* typed;
    SECDateTimeCtrl::Status status;
    int year, month, day;
    const char* shown;
  };
  // Two-digit years up to 27 become 20xx and from 28 on become 19xx. A separator ends a field
  // early, so single digits get padded. Dates that do not exist and partly filled dates are
  // kInvalid but are still shown as typed.
  const Case cases[] = {
      {"17092008", SECDateTimeCtrl::kValid, 2008, 9, 17, "17.09.2008"},
      {"170908", SECDateTimeCtrl::kValid, 2008, 9, 17, "17.09.2008"},
      {"170927", SECDateTimeCtrl::kValid, 2027, 9, 17, "17.09.2027"},
      {"170928", SECDateTimeCtrl::kValid, 1928, 9, 17, "17.09.1928"},
      {"1.9.8", SECDateTimeCtrl::kValid, 2008, 9, 1, "01.09.2008"},
      {"31022008", SECDateTimeCtrl::kInvalid, 0, 0, 0, "31.02.2008"},
      {"17", SECDateTimeCtrl::kInvalid, 0, 0, 0, "17.__.____"},
      {"", SECDateTimeCtrl::kEmpty, 0, 0, 0, "__.__.____"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    StartEmpty();
    Type(c.typed);
    // CommitField takes in the digits of the field being edited, which would otherwise wait until
    // the field is left.
    date.CommitField();
    EXPECT_EQ(date.GetStatus(), c.status);
    EXPECT_EQ(Shown(), c.shown);
    int year = 0, month = 0, day = 0;
    if (c.status == SECDateTimeCtrl::kValid) {
      ASSERT_TRUE(date.GetDate(year, month, day));
      EXPECT_EQ(std::vector<int>({year, month, day}), std::vector<int>({c.year, c.month, c.day}));
    } else {
      EXPECT_FALSE(date.GetDate(year, month, day));
      EXPECT_FALSE(date.GetOleDate());
    }
  }
}

TEST_F(DateTimeCtrlTest, DigitsCountOnlyWhenTheFieldIsLeft) {
  StartEmpty();
  Type("1709");
  // The two year digits are held until the field is left, when the pivot turns 20 into 2020.
  Type("20");
  EXPECT_EQ(Shown(), "17.09.20__");
  EXPECT_EQ(date.GetStatus(), SECDateTimeCtrl::kInvalid);  // the year is not yet there
  Key(VK_LEFT);
  EXPECT_EQ(date.GetStatus(), SECDateTimeCtrl::kValid);
  EXPECT_EQ(Shown(), "17.09.2020");
}

TEST_F(DateTimeCtrlTest, ArrowsMoveBetweenFieldsAndStepTheirValue) {
  ASSERT_TRUE(date.SetDate(2008, 9, 30));
  date.SetCurrentField(date.EditableField(0));
  // Stepping the day runs up to 31 whatever the month, so 31.09 appears before it wraps back to
  // 01.
  Key(VK_UP);
  EXPECT_EQ(Shown(), "31.09.2008");
  Key(VK_UP);
  EXPECT_EQ(Shown(), "01.09.2008");  // wraps
  Key(VK_RIGHT);
  EXPECT_EQ(date.GetCurrentField(), date.EditableField(1));
  Key(VK_DOWN);
  EXPECT_EQ(Shown(), "01.08.2008");
  Key(VK_RIGHT);
  Key(VK_RIGHT);  // stays in the last field
  Key(VK_UP);
  EXPECT_EQ(Shown(), "01.08.2009");
  Key(VK_LEFT);
  Key(VK_LEFT);
  EXPECT_EQ(date.GetCurrentField(), date.EditableField(0));
}

TEST_F(DateTimeCtrlTest, BackspaceTakesBackOneDigit) {
  ASSERT_TRUE(date.SetDate(2008, 9, 17));
  date.SetCurrentField(date.EditableField(0));
  // Backspace removes the field's last digit and keeps the field in editing; the next digit fills
  // it, and the full field then moves the caret on to the month.
  Key(VK_BACK);
  EXPECT_EQ(Shown(), "1_.09.2008");
  Type("5");
  EXPECT_EQ(Shown(), "15.09.2008");
  EXPECT_EQ(date.GetCurrentField(), date.EditableField(1));
}

TEST_F(DateTimeCtrlTest, LettersChooseAMonthByTheBeginningOfItsName) {
  date.SetFormat(SECDateTimeCtrl::kCustom, "d. MMMM yyyy 'um' MMM");
  ASSERT_TRUE(date.SetDate(2008, 1, 5));
  date.SetCurrentField(date.EditableField(1));
  // Each entry starts a fresh name after leaving and re-entering the month field. Letters, in any
  // case, choose the first month in calendar order whose name begins with them, so "M" picks an
  // earlier month than "Ma" does, and a letter no month begins with changes nothing. Both month
  // fields follow.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"S", "5. September 2008 um Sep"}, {"Ma", "5. Mai 2008 um Mai"}, {"M", "5. M\xE4rz 2008 um M\xE4r"},
      {"jul", "5. Juli 2008 um Jul"},    {"x", "5. Juli 2008 um Jul"}};
  for (const auto& [typed, shown] : cases) {
    SCOPED_TRACE(typed);
    Key(VK_LEFT);  // a new name begins after leaving the field
    Key(VK_RIGHT);
    Type(typed);
    EXPECT_EQ(Shown(), shown);
  }
}

TEST_F(DateTimeCtrlTest, TheLongFormatShowsTheWeekdayItCannotEdit) {
  date.SetFormat(SECDateTimeCtrl::kLongDate);
  ASSERT_TRUE(date.SetDate(2008, 9, 17));
  EXPECT_EQ(Shown(), "Mittwoch, 17. September 2008");
  // Asking for the weekday field lands on the day instead, because the weekday is shown but cannot
  // be edited.
  date.SetCurrentField(0);  // the weekday
  EXPECT_EQ(date.GetCurrentField(), date.EditableField(0));
  EXPECT_EQ(date.GetFields()[static_cast<size_t>(date.EditableField(0))].kind, SECDateTimeCtrl::kDay);
}

TEST_F(DateTimeCtrlTest, OnlyUserEditsNotify) {
  // Setting the value from code, by date, by OLE value or by emptying it, triggers neither the
  // field callback nor EN_CHANGE.
  date.SetDate(2008, 9, 17);
  date.SetOleDate(39709);
  date.SetEmpty();
  EXPECT_TRUE(date.fieldCodes.empty());
  EXPECT_EQ(parent.changes, 0);
  date.SetCurrentField(date.EditableField(0));
  Type("1");
  EXPECT_EQ(date.fieldCodes, std::vector<int>{SECDateTimeCtrl::kFieldTyped});
  EXPECT_EQ(parent.changes, 0);  // the digit counts when the field is left
  // The second digit fills the day, so the control moves on to the month, reports kFieldMoved and
  // takes the day's value, which sends EN_CHANGE once.
  Type("7");
  EXPECT_EQ(date.fieldCodes, (std::vector<int>{SECDateTimeCtrl::kFieldTyped, SECDateTimeCtrl::kFieldTyped,
                                               SECDateTimeCtrl::kFieldMoved}));
  EXPECT_EQ(parent.changes, 1);
}

TEST_F(DateTimeCtrlTest, ReadOnlyStopsEditingAndTheCalendar) {
  ASSERT_TRUE(date.SetDate(2008, 9, 17));
  date.SendMessage(EM_SETREADONLY, TRUE, 0);
  date.SetCurrentField(date.EditableField(0));
  // While the control is read-only, digits, Up, Backspace and F4 change nothing and open no
  // calendar.
  Type("01");
  Key(VK_UP);
  Key(VK_BACK);
  Key(VK_F4);
  EXPECT_EQ(Shown(), "17.09.2008");
  EXPECT_EQ(date.GetCalendar(), nullptr);
  Key(VK_RIGHT);  // moving stays possible
  EXPECT_EQ(date.GetCurrentField(), date.EditableField(1));
  date.SendMessage(EM_SETREADONLY, FALSE, 0);
  Key(VK_UP);
  EXPECT_EQ(Shown(), "17.10.2008");
}

TEST_F(DateTimeCtrlTest, TabLeavesOnlyFromTheLastFieldAndShiftTabOnlyFromTheFirst) {
  // WM_GETDLGCODE with the Tab key message asks whether the control keeps Tab for itself instead
  // of letting the dialog move the focus.
  auto wantsTab = [&] {
    MSG msg{date.m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    return (date.SendMessage(WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTTAB) != 0;
  };
  date.SetCurrentField(date.EditableField(0));
  EXPECT_FALSE(wantsTab());  // without the option Tab always leaves
  date.EnableOptions(SECDateTimeCtrl::kTabKeys, true);
  EXPECT_TRUE(wantsTab());
  Key(VK_TAB);
  EXPECT_EQ(date.GetCurrentField(), date.EditableField(1));
  date.SetCurrentField(date.EditableField(2));
  EXPECT_FALSE(wantsTab());
  // With Shift held down Tab goes backwards, so the control wants it in the last field but not in
  // the first.
  qv::input::KeyDown(VK_SHIFT);
  Pump();
  EXPECT_TRUE(wantsTab());
  date.SetCurrentField(date.EditableField(0));
  EXPECT_FALSE(wantsTab());
  qv::input::KeyUp(VK_SHIFT);
  Pump();
}

TEST_F(DateTimeCtrlTest, CalendarChoosesWithEnterOrAClickAndClosesWithoutAChoiceOtherwise) {
  ASSERT_TRUE(date.SetDate(2008, 9, 17));
  date.SetFocus();
  Key(VK_F4);
  SECMonthCalendar* calendar = OpenCalendar();
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(date.GetCalendar(), calendar);
  EXPECT_EQ(calendar->GetTitle(), "September 2008");
  // Right moves one day and Page Down one month, so the chosen day becomes 18.10. Enter takes it,
  // closes the calendar and sends one EN_CHANGE.
  Key(VK_RIGHT);
  Key(VK_NEXT);
  Key(VK_RETURN);
  EXPECT_EQ(OpenCalendar(), nullptr);
  EXPECT_EQ(date.GetCalendar(), nullptr);
  EXPECT_EQ(Shown(), "18.10.2008");
  EXPECT_EQ(parent.changes, 1);
  EXPECT_EQ(date.closes, 1);

  date.SendMessage(WM_SYSKEYDOWN, VK_DOWN, 0);  // Alt+Down
  calendar = OpenCalendar();
  ASSERT_NE(calendar, nullptr);
  const CRect day = calendar->DayRect(5);  // 5 October 2008 was a Sunday
  // Sunday falls in the seventh column, so weeks start on Monday.
  EXPECT_EQ(day.left, 6 * SECMonthCalendar::kCellWidth);
  qv::input::Click(calendar->m_hWnd, {day.left + 2, day.top + 2});
  Pump();
  EXPECT_EQ(Shown(), "05.10.2008");
  EXPECT_EQ(parent.changes, 2);

  // Escape, or the focus moving elsewhere, closes the calendar with no choice: the day reached
  // with Down is dropped and no EN_CHANGE is sent.
  for (bool escape : {true, false}) {
    date.SetFocus();
    Key(VK_F4);
    ASSERT_NE(OpenCalendar(), nullptr);
    Key(VK_DOWN);
    if (escape)
      Key(VK_ESCAPE);
    else
      ::SetFocus(parent.m_hWnd);
    Pump();
    EXPECT_EQ(date.GetCalendar(), nullptr);
    EXPECT_EQ(Shown(), "05.10.2008");
    EXPECT_EQ(parent.changes, 2);
  }
  // Each closing sends the closed message, whether a day was chosen or not, so two choices and two
  // dismissals make four.
  EXPECT_EQ(date.closes, 4);
}

}  // namespace
}  // namespace qv::test
