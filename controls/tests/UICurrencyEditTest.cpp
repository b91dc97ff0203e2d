/*
 * Tests CUICurrencyEdit on the "Currency" form of CurrencyFormTest and, in the last test, as a
 * cell of a CUITable on "CurrencyTable". CommandLog and FocusLog subclass a window by swapping its
 * GWLP_WNDPROC, forward every message to the old procedure and restore it when destroyed; the
 * procedure finds its log through a static current_, which the newest log overwrites. MenuOffer
 * answers popup menus for its lifetime and keeps what they offered. The fixture adds focus,
 * selection, clipboard and calculator helpers used across the cases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/TableControlsRegistration.h"
#include "controls/UICurrencyEdit.h"
#include "controls/UITable.h"
#include "controls/tests/CurrencyFormTest.h"
#include "platform/mfc/ThreadState.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Input.h"

namespace {

using qv::test::CurrencyFormTest;

// Records the WM_COMMAND codes a window receives from its children.
class CommandLog {
 public:
  // The static current_ is how Proc, which gets no object pointer, reaches this log.
  explicit CommandLog(HWND window) : window_(window) {
    current_ = this;
    // The old procedure is kept so Proc can forward every message and the destructor can put it
    // back.
    previous_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~CommandLog() {
    ::SetWindowLongPtr(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    current_ = nullptr;
  }
  std::vector<int> CodesFrom(HWND control) const {
    std::vector<int> result;
    for (const auto& [code, from] : codes_)
      if (from == control) result.push_back(code);
    return result;
  }

 private:
  static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // What reaches a locked-out window is ignored there.
    if (message == WM_COMMAND && current_ && AfxGetThreadState()->m_hLockoutNotifyWindow != window)
      current_->codes_.push_back({HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    // Forwarding keeps the window behaving as before; the log only watches.
    return ::CallWindowProc(current_->previous_, window, message, wParam, lParam);
  }
  static inline CommandLog* current_ = nullptr;
  HWND window_;
  WNDPROC previous_ = nullptr;
  // Pairs of notification code, from HIWORD(wParam), and the sending control's handle, from
  // lParam.
  std::vector<std::pair<int, HWND>> codes_;
};

// Counts the focus a window receives.
class FocusLog {
 public:
  explicit FocusLog(HWND window) : window_(window) {
    current_ = this;
    previous_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~FocusLog() {
    ::SetWindowLongPtr(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    current_ = nullptr;
  }
  // Incremented on each WM_SETFOCUS the window's procedure sees while the log exists.
  int received = 0;

 private:
  static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS) ++current_->received;
    return ::CallWindowProc(current_->previous_, window, message, wParam, lParam);
  }
  static inline FocusLog* current_ = nullptr;
  HWND window_;
  WNDPROC previous_ = nullptr;
};

// Answers a popup menu with nothing and keeps the items it offered (grayed ones are not).
class MenuOffer : public qv::Responder {
 public:
  // The responder is set for the object's lifetime, so a test bounds it by scope.
  MenuOffer() { qv::SetResponder(this); }
  ~MenuOffer() override { qv::SetResponder(nullptr); }
  // Each call replaces offered with that call's choices, so it holds only the latest menu.
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    offered.clear();
    for (const qv::BlockingChoice& choice : call.choices) offered[choice.id] = choice.label;
    return qv::BlockingAnswer{0, ""};
  }
  std::map<int, std::string> offered;
};

class UICurrencyEditTest : public CurrencyFormTest {
 protected:
  CUICurrencyEdit& Field(int id) { return Get<CUICurrencyEdit>(id); }
  // A start of -1 drops any selection; then 1000, past the end of the text used here, puts the
  // caret at the end, since an edit control clamps positions to the text length.
  void FocusWithCaretAtEnd(int id) {
    ::SetFocus(Item(id));
    PumpDialog();
    ::SendMessage(Item(id), EM_SETSEL, static_cast<WPARAM>(-1), -1);
    ::SendMessage(Item(id), EM_SETSEL, 1000, 1000);
  }
  std::pair<int, int> Selection(int id) const {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessage(Item(id), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
  }
  // Fails the test unless GetValue answers 0; an empty field answers 1.
  CString ValueText(int id) {
    CFeldInhalt value;
    EXPECT_EQ(Field(id).GetValue(value), 0);
    return value.GetText();
  }
  // Copies the text with its terminating zero into a movable global block; after SetClipboardData
  // the clipboard owns the block, so it is not freed here.
  static void PutOnClipboard(const char* text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
  }
  // The calculator open for the focused field (which keeps the focus), if there is one.
  static SECPopupCalculator* OpenCalculator() {
    return SECPopupCalculator::OpenFor(::GetFocus());
  }
  // Presses and releases 2 pixels inside the button's top-left corner, then pumps so the popup can
  // open.
  void ClickDropButton(int id) {
    const CRect button = Field(id).GetButtonRect();
    const LPARAM point = MAKELPARAM(button.left + 2, button.top + 2);
    ::SendMessage(Item(id), WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::SendMessage(Item(id), WM_LBUTTONUP, 0, point);
    PumpDialog();
  }
  // Focuses the field, clicks its button and returns the calculator that opened, or null.
  SECPopupCalculator* OpenCalculatorOf(int id) {
    ::SetFocus(Item(id));
    PumpDialog();
    ClickDropButton(id);
    return OpenCalculator();
  }
};

// Four keys give four Modify notices; the shown text uses the comma while the value text uses a
// point, "12.50".
TEST_F(UICurrencyEditTest, TypedAmountWithAPointShowsAsEuroHundredthsWithOneModifyPerKey) {
  Open("Currency");
  EXPECT_EQ(Text(Item(301)), "");  // the empty state
  TypeInto(Item(301), "12");
  // The point is posted back as the format's comma.
  ::SendMessage(Item(301), WM_CHAR, '.', 1);
  MSG posted;
  // PM_NOREMOVE only peeks, so the posted comma stays queued for PumpDialog to deliver.
  ASSERT_TRUE(::PeekMessage(&posted, Item(301), WM_CHAR, WM_CHAR, PM_NOREMOVE));
  EXPECT_EQ(posted.wParam, static_cast<WPARAM>(','));
  PumpDialog();
  TypeInto(Item(301), "5");
  EXPECT_EQ(Text(Item(301)), "12,50 \x80");
  EXPECT_EQ(ModifyCount(301), 4);
  EXPECT_EQ(ValueText(301), "12.50");
}

// Each accepted value answers 1, is rounded to hundredths (12.345 to 12.35, 0.285 to 0.29) and
// sends the parent EN_UPDATE then EN_CHANGE; 30000000 is refused with 0 and the value stays 0.29.
TEST_F(UICurrencyEditTest, SetValueMessageRoundsToHundredthsAndSendsUpdateThenChange) {
  Open("Currency");
  // Logged on the dialog, since the field's notifications reach its parent as WM_COMMAND.
  CommandLog log(dialog.m_hWnd);
  struct Case {
    double sent;
    const char* hundredths;
  };
  for (const Case& c : {Case{12.345, "12.35"}, Case{0.285, "0.29"}}) {
    SCOPED_TRACE(c.sent);
    double value = c.sent;
    EXPECT_EQ(::SendMessage(Item(301), g_currencySetValueMessage, 0, reinterpret_cast<LPARAM>(&value)), 1);
    EXPECT_EQ(ValueText(301), c.hundredths);
  }
  EXPECT_EQ(log.CodesFrom(Item(301)), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  double outside = 30000000;
  EXPECT_EQ(::SendMessage(Item(301), g_currencySetValueMessage, 0, reinterpret_cast<LPARAM>(&outside)), 0);
  EXPECT_EQ(ValueText(301), "0.29");
}

// With the caret before the decimal comma, "8" would make 2147483648, one more than the largest
// 32-bit signed value; both fields refuse it and keep text, caret and value, but only 302 beeps.
TEST_F(UICurrencyEditTest, ADigitBeyondTheRangeIsRefusedWithTextAndCaretKeptAndBeepsOnlyWhenAsked) {
  Open("Currency");
  for (int id : {302, 303}) {
    SCOPED_TRACE(id);
    qv::ClearRecordedSounds();
    Field(id).SetValue(CFeldInhalt("214748364"));
    FocusWithCaretAtEnd(id);
    // The caret behind the last whole digit.
    const std::string before = Text(Item(id));
    const int whole = static_cast<int>(before.find(','));
    ::SendMessage(Item(id), EM_SETSEL, static_cast<WPARAM>(whole), whole);
    const auto caret = Selection(id);
    TypeInto(Item(id), "8");
    EXPECT_EQ(Text(Item(id)), before);
    EXPECT_EQ(Selection(id), caret);
    EXPECT_EQ(ValueText(id), "214748364");
    EXPECT_EQ(qv::RecordedSounds().size(), id == 302 ? 1u : 0u);
  }
}

// Field 304 keeps 5,00 when a minus is typed, yet one Modify is still reported.
TEST_F(UICurrencyEditTest, MinusBeyondTheMinimumKeepsTheValueAndStillReportsAnUpdate) {
  Open("Currency");
  Field(304).SetValue(CFeldInhalt("5"));
  FocusWithCaretAtEnd(304);
  TypeInto(Item(304), "-");
  EXPECT_EQ(Text(Item(304)), "5,00");
  EXPECT_EQ(ModifyCount(304), 1);
}

// A correction amount may be negative: the sign typed before or after the digits.
TEST_F(UICurrencyEditTest, TypedSignAndDigitsGiveTheNegativeAmountInAnEmptyFieldAndOverTheValueSelectedOnFocus) {
  Open("Currency");
  struct Case {
    const char* before;  // nullptr: the empty state
    const char* typed;
    const char* text;
    const char* value;
  };
  // An empty field takes a sign typed before or after the digits; a lone minus shows "-0,00" but
  // reads 0.00, and two minuses cancel. Over a selected value a lone minus negates it, 5.00
  // becoming -5.00, while a minus with digits replaces it.
  for (const Case& c : {Case{nullptr, "-3", "-3,00 \x80", "-3.00"},
                        Case{nullptr, "-3,50", "-3,50 \x80", "-3.50"},
                        Case{nullptr, "3-", "-3,00 \x80", "-3.00"},
                        Case{nullptr, "-", "-0,00 \x80", "0.00"},
                        Case{nullptr, "--3", "3,00 \x80", "3.00"},
                        Case{"0.00", "-3", "-3,00 \x80", "-3.00"},
                        Case{"5.00", "-3,50", "-3,50 \x80", "-3.50"},
                        Case{"5.00", "3-", "-3,00 \x80", "-3.00"},
                        Case{"5.00", "-", "-5,00 \x80", "-5.00"}}) {
    SCOPED_TRACE(std::string(c.before ? c.before : "empty") + " " + c.typed);
    // Focusing 312 first makes TypeInto a fresh focus gain for 301.
    Field(301).SetValue(c.before ? CFeldInhalt(c.before) : CFeldInhalt());
    ::SetFocus(Item(312));
    TypeInto(Item(301), c.typed);  // the focus selects the whole text
    EXPECT_EQ(Text(Item(301)), c.text);
    EXPECT_EQ(ValueText(301), c.value);
  }
}

// Field 305 has "@" as decimal separator, so the typed point is dropped and "1." then "2" give
// "12"; on field 306 "1,5" shows as "1.50".
TEST_F(UICurrencyEditTest, SeparatorsFollowTheDescription) {
  Open("Currency");
  EXPECT_EQ(Field(305).GetFormat().GetDecimalSeparator(), '@');
  TypeInto(Item(305), "1.");
  EXPECT_EQ(Text(Item(305)), "1");
  TypeInto(Item(305), "2");
  EXPECT_EQ(Text(Item(305)), "12");

  TypeInto(Item(306), "1,5");
  EXPECT_EQ(Text(Item(306)), "1.50");
}

// The amount fields of the product forms: a point as decimal mark and no thousands mark.
TEST_F(UICurrencyEditTest, APointFieldShowsNoGroupsPastesItsOwnTextBackAndSaysWhenADigitFindsNoPlace) {
  // Field 313 shows 1234.50 without a group mark, and its own copied text pastes back to the same
  // value.
  Open("Currency");
  Field(313).SetValue(CFeldInhalt("1234.50"));
  EXPECT_EQ(Text(Item(313)), "1234.50");
  ::SetFocus(Item(313));
  PumpDialog();
  ::SendMessage(Item(313), WM_COPY, 0, 0);
  Field(313).SetValue(CFeldInhalt("1.00"));
  ::SendMessage(Item(313), WM_PASTE, 0, 0);
  EXPECT_EQ(ValueText(313), "1234.50");

  // A click right of the text of a field without the focus, then a digit.
  ::SetFocus(Item(301));
  PumpDialog();
  qv::ClearRecordedSounds();
  const CRect button = Field(313).GetButtonRect();
  // Clicked 4 pixels left of the drop button while another field had the focus; the following "7"
  // leaves the text unchanged and beeps once.
  qv::input::Click(Item(313), {button.left - 4, button.top + 4});
  PumpDialog();
  ASSERT_EQ(::GetFocus(), Item(313));
  TypeInto(Item(313), "7");
  EXPECT_EQ(Text(Item(313)), "1234.50");
  EXPECT_EQ(qv::RecordedSounds().size(), 1u);
}

// On field 303 "99999999999" is refused and the value stays 7, while "1.234" is read as 1234.
TEST_F(UICurrencyEditTest, PastingANumberBeyondTheTypeIsRefused) {
  Open("Currency");
  Field(303).SetValue(CFeldInhalt("7"));
  ::SetFocus(Item(303));
  PumpDialog();
  PutOnClipboard("99999999999");
  ::SendMessage(Item(303), WM_PASTE, 0, 0);
  EXPECT_EQ(ValueText(303), "7");
  PutOnClipboard("1.234");
  ::SendMessage(Item(303), WM_PASTE, 0, 0);
  EXPECT_EQ(ValueText(303), "1234");
}

// Delete on 0.00 empties the field, whose GetValue then answers 1; Backspace in the empty field
// changes nothing and the empty state remains.
TEST_F(UICurrencyEditTest, DeleteOnZeroEmptiesAndBackspaceInAnEmptyFieldDoesNothing) {
  Open("Currency");
  CFeldInhalt value;
  Field(312).SetValue(CFeldInhalt("0.00"));
  ::SetFocus(Item(312));
  PumpDialog();
  Press(VK_DELETE);
  EXPECT_EQ(Text(Item(312)), "");
  EXPECT_EQ(Field(312).GetValue(value), 1);
  Press(VK_BACK);
  EXPECT_EQ(Text(Item(312)), "");
  EXPECT_TRUE(Field(312).IsEmptyState());
}

// Read-only 307 keeps 0,00 against Delete and Backspace and, once set empty, stays empty through a
// typed key and a click.
TEST_F(UICurrencyEditTest, ReadOnlyFieldsNeitherEnterNorLeaveTheEmptyState) {
  Open("Currency");
  CFeldInhalt value;
  Field(307).SetValue(CFeldInhalt("0.00"));
  ::SetFocus(Item(307));
  PumpDialog();
  Press(VK_DELETE);
  Press(VK_BACK);
  EXPECT_EQ(Text(Item(307)), "0,00");
  Field(307).SetValue(CFeldInhalt());
  TypeInto(Item(307), "5");
  ::SendMessage(Item(307), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::SendMessage(Item(307), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpDialog();
  EXPECT_EQ(Text(Item(307)), "");
  EXPECT_EQ(Field(307).GetValue(value), 1);
}

// 301 has a drop button but 307, 308 and 309 do not; 312 keeps its button under kUIDisabled yet
// opens no calculator until the flag is cleared.
TEST_F(UICurrencyEditTest, NoCalculatorOpensForReadOnlyDisabledFlag16OrNoCalcFields) {
  Open("Currency");
  EXPECT_TRUE(Field(301).HasDropButton());
  for (int id : {307, 308, 309}) EXPECT_FALSE(Field(id).HasDropButton()) << id;
  Field(312).SetUIFlags(kUIDisabled);
  ASSERT_TRUE(Field(312).HasDropButton());
  EXPECT_EQ(OpenCalculatorOf(312), nullptr);
  Field(312).ClearUIFlags(kUIDisabled);
  SECPopupCalculator* calculator = OpenCalculatorOf(312);
  ASSERT_NE(calculator, nullptr);
  Press(VK_ESCAPE);
}

// The calculator starts showing 1 for 1.00, typing "2*3" replaces it, and Return writes 6.00 and
// gives the focus back to the field; with kUIWantsTab, "+1" on 6 gives 7.00 and the dialog gets
// the focus once.
TEST_F(UICurrencyEditTest, CalculatorResultGoesIntoTheFieldAndTheFocusComesBack) {
  Open("Currency");
  Field(301).SetValue(CFeldInhalt("1.00"));
  ASSERT_NE(OpenCalculatorOf(301), nullptr);
  EXPECT_EQ(OpenCalculator()->GetDisplayText(), "1");
  TypeInto(::GetFocus(), "2*3");
  Press(VK_RETURN);
  EXPECT_EQ(OpenCalculator(), nullptr);
  EXPECT_EQ(ValueText(301), "6.00");
  EXPECT_EQ(::GetFocus(), Item(301));

  Field(301).SetUIFlags(kUIWantsTab);  // 0x40: the focus goes to the parent
  ASSERT_NE(OpenCalculatorOf(301), nullptr);
  TypeInto(::GetFocus(), "+1");
  {
    // The dialog takes the focus (and hands it on to its remembered control).
    FocusLog parentFocus(dialog.m_hWnd);
    Press(VK_RETURN);
    EXPECT_EQ(parentFocus.received, 1);
  }
  // The block has ended the FocusLog, restoring the dialog's procedure, before the value is read.
  EXPECT_EQ(ValueText(301), "7.00");
}

// Division by zero keeps the calculator open with its error text; Escape, Escape after typing, and
// moving the focus to 303 each close it and leave 1.00.
TEST_F(UICurrencyEditTest, CalculatorErrorsEscapeAndLostFocusBringNoResult) {
  Open("Currency");
  Field(301).SetValue(CFeldInhalt("1.00"));
  ASSERT_NE(OpenCalculatorOf(301), nullptr);
  TypeInto(::GetFocus(), "1/0");
  Press(VK_RETURN);
  ASSERT_NE(OpenCalculator(), nullptr);
  EXPECT_EQ(OpenCalculator()->GetDisplayText(), "Fehler");
  Press(VK_ESCAPE);
  EXPECT_EQ(OpenCalculator(), nullptr);
  EXPECT_EQ(ValueText(301), "1.00");

  ASSERT_NE(OpenCalculatorOf(301), nullptr);
  TypeInto(::GetFocus(), "5");
  Press(VK_ESCAPE);
  EXPECT_EQ(ValueText(301), "1.00");

  ASSERT_NE(OpenCalculatorOf(301), nullptr);
  TypeInto(::GetFocus(), "5");
  ::SetFocus(Item(303));
  PumpDialog();
  EXPECT_EQ(OpenCalculator(), nullptr);
  EXPECT_EQ(ValueText(301), "1.00");
}

TEST_F(UICurrencyEditTest, ContextMenuGraysByItsRules) {
  Open("Currency");
  MenuOffer menu;
  // Sends WM_CONTEXTMENU and returns the ids MenuOffer kept, which leave out grayed items.
  auto offered = [&](int id) {
    ::SendMessage(Item(id), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(id)), MAKELPARAM(5, 5));
    PumpDialog();
    std::set<int> ids;
    for (const auto& [command, label] : menu.offered) ids.insert(command);
    return ids;
  };
  // Everything on: a selection, something to undo, a number on the clipboard.
  PutOnClipboard("3");
  // Typing gives something to undo; selecting the first character gives a selection.
  TypeInto(Item(312), "4");
  ::SendMessage(Item(312), EM_SETSEL, 0, 1);
  EXPECT_EQ(offered(312), (std::set<int>{57643, 57635, 57634, 57637, 57632, 57642}));
  EXPECT_EQ(menu.offered[57643], "&R\xFC" "ckg\xE4ngig");
  EXPECT_EQ(menu.offered[57635], "&Ausschneiden");
  EXPECT_EQ(menu.offered[57634], "&Kopieren");
  EXPECT_EQ(menu.offered[57637], "&Einf\xFCgen");
  EXPECT_EQ(menu.offered[57632], "&L\xF6schen");
  EXPECT_EQ(menu.offered[57642], "Alles &markieren");
  // No selection: cut, copy and delete gray.
  ::SendMessage(Item(312), EM_SETSEL, 1, 1);
  EXPECT_EQ(offered(312), (std::set<int>{57643, 57637, 57642}));
  // No number on the clipboard: paste grays.
  PutOnClipboard("abc");
  EXPECT_EQ(offered(312), (std::set<int>{57643, 57642}));
  // Read-only: only copy and select all remain.
  PutOnClipboard("3");
  Field(312).SetUIFlags(kUIDisabled);
  ::SendMessage(Item(312), EM_SETSEL, 0, 1);
  EXPECT_EQ(offered(312), (std::set<int>{57634, 57642}));
  // Empty text: select all grays too; nothing to undo grays undo.
  EXPECT_EQ(offered(303), (std::set<int>{57637}));
}

// With the program's own resource folder set before Open, 301 still gets the drop button and 309
// still has none.
TEST_F(UICurrencyEditTest, TheProgramsOwnResourcesHoldTheCalculatorButton) {
  qv::SetResourceFolder(QV_PROGRAM_RESOURCES);
  Open("Currency");
  EXPECT_TRUE(Field(301).HasDropButton());
  EXPECT_FALSE(Field(309).HasDropButton());
}

// One record whose amount the table's currency column edits.
class OneAmount : public CUIRecordBuffer {
 public:
  OneAmount() { SetCapabilities(kCanEdit); }
  int32_t GetRecordCount() override { return 1; }
  int ReadRecord(int32_t record) override { return record == 0 ? 0 : -1; }
  int GetFieldValue(int32_t, CFeldInhalt& value) override {
    value = CFeldInhalt("1.00");
    return 0;
  }
};

// An amount cell: Escape closes its open calculator first (no result), then puts back the
// amount in force; the form hears no Cancel.
TEST_F(UICurrencyEditTest, InATableCellEscapeClosesTheCalculatorThenPutsBackTheAmount) {
  RegisterTableControls();
  Open("CurrencyTable");
  OneAmount buffer;
  auto& table = Get<CUITable>(150);
  table.SetRecordBuffer(&buffer);
  // Sends real key input, then PumpAsProgram processes it.
  const auto press = [](UINT key) {
    qv::input::PressKey(key);
    PumpAsProgram();
  };
  ::SetFocus(table.m_hWnd);
  PumpAsProgram();
  const HWND cell = ::GetDlgItem(table.m_hWnd, 301);
  // Focusing the table puts the focus in its amount cell 301.
  ASSERT_EQ(::GetFocus(), cell);
  qv::input::TypeText("5");
  PumpAsProgram();
  ASSERT_EQ(Text(cell), "5.00");
  auto& amount = *dynamic_cast<CUICurrencyEdit*>(CUIWndFromHwnd(cell));
  const CRect button = amount.GetButtonRect();
  ::SendMessage(cell, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.left + 2, button.top + 2));
  ::SendMessage(cell, WM_LBUTTONUP, 0, MAKELPARAM(button.left + 2, button.top + 2));
  ASSERT_NE(OpenCalculator(), nullptr);
  // The first Escape closes only the calculator, keeping 5.00; the second puts back 1.00 from the
  // buffer while the focus stays in the cell and the dialog stays visible.
  press(VK_ESCAPE);
  EXPECT_EQ(OpenCalculator(), nullptr);
  EXPECT_EQ(Text(cell), "5.00");
  press(VK_ESCAPE);
  EXPECT_EQ(Text(cell), "1.00");
  EXPECT_EQ(::GetFocus(), cell);
  EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
  // Detached before the local buffer goes out of scope.
  table.SetRecordBuffer(nullptr);
}

}  // namespace
