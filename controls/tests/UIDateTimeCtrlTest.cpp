/*
 * Exercises the date fields 701 to 705 of the form "Dates": empty and loaded values, typed dates,
 * formatting, the drop-down calendar and locked fields. Shown reads a field's display text, Heard
 * counts notification codes that the dialog recorded for one field, and Date builds the CDatum to
 * compare against. FocusCount subclasses a window for as long as it lives to count WM_SETFOCUS.
 * ChooseNextDayInTheCalendar opens the calendar with F4, moves one day with Right and confirms
 * with Return, asserting that the calendar opened and closed again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Datum.h"
#include "controls/UIDateTimeCtrl.h"
#include "controls/tests/CurrencyFormTest.h"
#include "forms/UIInputError.h"
#include "platform/kit/MonthCalendar.h"

namespace {

using qv::test::CurrencyFormTest;

// Counts the focus a window receives.
class FocusCount {
 public:
  explicit FocusCount(HWND window) : window_(window) {
    // current_ is static because Proc is a plain function with no object, so only one FocusCount
    // can count at a time.
    current_ = this;
    previous_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~FocusCount() {
    ::SetWindowLongPtr(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    // The previous procedure is restored before current_ is cleared, so no message reaches Proc
    // once current_ is null.
    current_ = nullptr;
  }
  int received = 0;

 private:
  static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS) ++current_->received;
    // Every message, counted or not, goes on to the previous procedure, so the window behaves as
    // it did before.
    return ::CallWindowProc(current_->previous_, window, message, wParam, lParam);
  }
  static inline FocusCount* current_ = nullptr;
  HWND window_;
  WNDPROC previous_ = nullptr;
};

class UIDateTimeCtrlTest : public CurrencyFormTest {
 protected:
  void SetUp() override {
    CurrencyFormTest::SetUp();
    Open("Dates");
  }
  CUIDateTimeCtrl& Field(int id) { return Get<CUIDateTimeCtrl>(id); }
  std::string Shown(int id) { return Field(id).GetDisplayText().GetString(); }
  // How many notifications of that code the form heard from the field.
  int Heard(int id, int32_t code) const {
    int count = 0;
    for (int32_t heard : dialog.CodesFor(Item(id)))
      if (heard == code) ++count;
    return count;
  }
  static CDatum Date(int day, int month, int year) {
    CDatum date;
    // Make takes day, month and year in that order.
    date.Make(static_cast<uint16_t>(day), static_cast<uint16_t>(month), static_cast<uint16_t>(year));
    return date;
  }
  static SECMonthCalendar* OpenCalendar() {
    // An open calendar holds the focus, so the focused window's permanent wrapper casts to
    // SECMonthCalendar only while it is open; otherwise the result is null.
    return dynamic_cast<SECMonthCalendar*>(CWnd::FromHandlePermanent(::GetFocus()));
  }
  void ChooseNextDayInTheCalendar(int id) {
    ::SetFocus(Item(id));
    PumpDialog();
    Press(VK_F4);
    ASSERT_NE(OpenCalendar(), nullptr);
    Press(VK_RIGHT);
    Press(VK_RETURN);
    // Return must have closed the calendar again.
    ASSERT_EQ(OpenCalendar(), nullptr);
  }
};

TEST_F(UIDateTimeCtrlTest, AnEmptyDateShowsPlaceholdersAndReadsAsEmpty) {
  EXPECT_EQ(Shown(701), "__.__.____");
  CFeldInhalt value;
  // GetValue answers 1 for an empty date, and setting an empty value succeeds with 0.
  EXPECT_EQ(Field(701).GetValue(value), 1);
  EXPECT_EQ(Field(701).SetValue(CFeldInhalt()), 0);
  EXPECT_EQ(Shown(701), "__.__.____");
}

TEST_F(UIDateTimeCtrlTest, TypedDatesThatDoNotExistOrCannotBeStoredReadAsErrors) {
  struct Case {
    const char* typed;
    int answer;
    const char* error;
  };
  // Each entry is eight digits, day, month and year. 31.02 does not exist; 2030 and 1850 are real
  // dates outside what the field can store. Only the valid date answers 0 and leaves the error
  // text empty.
  const Case cases[] = {
      {"17092008", 0, ""},
      {"31022008", -1, "Nicht existierendes Datum"},
      {"15032030", -1, kTextDateOutOfRange},
      {"01011850", -1, kTextDateOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Emptied first so that each case types into a blank field.
    Field(701).SetValue(CFeldInhalt());
    ::SetFocus(Item(705));  // typing starts in the first field
    TypeInto(Item(701), c.typed);
    CFeldInhalt value;
    EXPECT_EQ(Field(701).GetFieldValue(value), c.answer);
    EXPECT_EQ(std::string(GetInputErrorText().GetString()), c.error);
    if (c.answer == 0) {
      EXPECT_EQ(value.GetDatum(), Date(17, 9, 2008));
    }
  }
  // Each typed digit reports a change.
  EXPECT_GE(ModifyCount(701), 8);
}

TEST_F(UIDateTimeCtrlTest, LoadedValuesTheDateCannotHoldAreRefusedAndFormatAsTheirOwnText) {
  struct Case {
    const char* text;
    int answer;
    const char* error;
  };
  // A refused value sets the error text and FormatValue returns the raw text unchanged. An
  // accepted value formats as 17.09.08, even though the field itself shows a four-digit year.
  const Case cases[] = {
      {"17.09.2008", 0, ""},
      {"17.09.2030", -1, kTextDateOutOfRange},
      {"29.02.2001", -1, "Nicht existierendes Datum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared so that each case sees only its own error text.
    SetInputErrorText("");
    Field(701).SetValue(CFeldInhalt());
    EXPECT_EQ(Field(701).SetValue(CFeldInhalt(c.text)), c.answer);
    EXPECT_EQ(std::string(GetInputErrorText().GetString()), c.error);
    CString text;
    EXPECT_EQ(Field(701).FormatValue(CFeldInhalt(c.text), text), 0);
    EXPECT_EQ(std::string(text.GetString()), c.answer == 0 ? "17.09.08" : c.text);
  }
  // Every refused value left the field as it was emptied at the start of its case.
  EXPECT_EQ(Shown(701), "__.__.____");
}

TEST_F(UIDateTimeCtrlTest, DeleteEmptiesAFilledDateWithModifyButChangesNoLockedOne) {
  const CFeldInhalt loaded("17.09.2008");
  ASSERT_EQ(Field(701).SetValue(loaded), 0);
  ::SetFocus(Item(701));
  PumpDialog();
  // Delete empties a filled field and reports exactly one Modify.
  Press(VK_DELETE);
  EXPECT_EQ(Shown(701), "__.__.____");
  EXPECT_EQ(ModifyCount(701), 1);

  // Described read-only, then UI flag 16.
  ASSERT_EQ(Field(702).SetValue(loaded), 0);
  ASSERT_EQ(Field(705).SetValue(loaded), 0);
  // 702 is read-only by its description; 705 is locked through kUIDisabled at run time.
  Field(705).SetUIFlags(kUIDisabled);
  // No key, typing, Up or F4 may change either field: no calendar opens, the date stays and no
  // Modify is reported.
  for (int id : {702, 705}) {
    SCOPED_TRACE(id);
    ::SetFocus(Item(id));
    PumpDialog();
    Press(VK_DELETE);
    Press(VK_BACK);
    TypeInto(Item(id), "1");
    Press(VK_UP);
    Press(VK_F4);
    EXPECT_EQ(OpenCalendar(), nullptr);
    EXPECT_EQ(Shown(id), "17.09.2008");
    EXPECT_EQ(ModifyCount(id), 0);
  }
  // Clearing the flag makes 705 editable again, as Delete then shows.
  Field(705).ClearUIFlags(kUIDisabled);
  ::SetFocus(Item(705));
  PumpDialog();
  Press(VK_DELETE);
  EXPECT_EQ(Shown(705), "__.__.____");
}

TEST_F(UIDateTimeCtrlTest, TheLongFormatNamesWeekdayAndMonth) {
  ASSERT_EQ(Field(703).SetValue(CFeldInhalt("17.09.2008")), 0);
  // 17.09.2008 fell on a Wednesday; the shown text and FormatValue give the same long form.
  EXPECT_EQ(Shown(703), "Mittwoch, 17. September 2008");
  CString text;
  Field(703).FormatValue(CFeldInhalt("17.09.2008"), text);
  EXPECT_EQ(std::string(text.GetString()), "Mittwoch, 17. September 2008");
}

TEST_F(UIDateTimeCtrlTest, TheCustomFormatEditsItsPatternAndTheFocusStartsAtTheOffset) {
  ASSERT_EQ(Field(704).SetValue(CFeldInhalt("17.09.2008")), 0);
  EXPECT_EQ(Shown(704), "2008-09-17");
  CString text;
  Field(704).FormatValue(CFeldInhalt("17.09.2008"), text);
  EXPECT_EQ(std::string(text.GetString()), "2008-09-17");
  ::SetFocus(Item(704));
  PumpDialog();
  // The focus starts at editable field 1, the month in the year-month-day pattern. Only this
  // custom field has kTabKeys. Typing "10" therefore replaces the month, which gives 17.10.2008.
  EXPECT_EQ(Field(704).GetCurrentField(), Field(704).EditableField(1));
  EXPECT_TRUE(Field(704).HasOption(SECDateTimeCtrl::kTabKeys));
  EXPECT_FALSE(Field(701).HasOption(SECDateTimeCtrl::kTabKeys));
  TypeInto(Item(704), "10");
  CFeldInhalt value;
  ASSERT_EQ(Field(704).GetValue(value), 0);
  EXPECT_EQ(value.GetDatum(), Date(17, 10, 2008));
}

TEST_F(UIDateTimeCtrlTest, ACalendarChoiceReportsModifyCompleteAndGivesTheFocusBack) {
  ASSERT_EQ(Field(701).SetValue(CFeldInhalt("17.09.2008")), 0);
  // Right moves one day, and confirming counts as one ModifyComplete with no Modify; afterwards
  // the focus is back on the field.
  ChooseNextDayInTheCalendar(701);
  EXPECT_EQ(Shown(701), "18.09.2008");
  EXPECT_EQ(Heard(701, kNotifyModifyComplete), 1);
  EXPECT_EQ(Heard(701, kNotifyModify), 0);
  EXPECT_EQ(::GetFocus(), Item(701));

  Field(701).SetUIFlags(kUIWantsTab);  // 0x40: the focus goes to the parent
  {
    // The block ends before the date is checked, so the parent's window procedure is restored
    // first.
    FocusCount parentFocus(dialog.m_hWnd);
    ChooseNextDayInTheCalendar(701);
    EXPECT_GE(parentFocus.received, 1);
  }
  EXPECT_EQ(Shown(701), "19.09.2008");
}

TEST_F(UIDateTimeCtrlTest, EscapeInTheCalendarOnlyClosesIt) {
  ASSERT_EQ(Field(701).SetValue(CFeldInhalt("17.09.2008")), 0);
  ::SetFocus(Item(701));
  PumpDialog();
  ::SendMessage(Item(701), WM_SYSKEYDOWN, VK_DOWN, 0);  // Alt+Down
  ASSERT_NE(OpenCalendar(), nullptr);
  Press(VK_RIGHT);
  // Escape discards the day moved with Right, closes the calendar without notifying, and returns
  // the focus to the field.
  Press(VK_ESCAPE);
  EXPECT_EQ(OpenCalendar(), nullptr);
  EXPECT_EQ(Field(701).GetCalendar(), nullptr);
  EXPECT_EQ(Shown(701), "17.09.2008");
  EXPECT_EQ(Heard(701, kNotifyModifyComplete), 0);
  EXPECT_EQ(Heard(701, kNotifyModify), 0);
  EXPECT_EQ(::GetFocus(), Item(701));
}

}  // namespace
