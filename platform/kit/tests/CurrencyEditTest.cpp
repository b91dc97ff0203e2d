/*
 * Drives a currency edit with real keystrokes, clipboard pastes and clicks, checking its text,
 * caret, value, its drop button and the EN_UPDATE and EN_CHANGE notifications its parent logs. The
 * format in use shows a comma as decimal separator, a dot between groups and two fraction digits.
 * The test edit refuses values above a settable limit and counts button clicks. Each test starts
 * from value 0, with the focus on the edit and the log emptied.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kit/CurrencyEdit.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/Caret.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/Sound.h"

namespace qv::test {
namespace {

constexpr UINT kEditId = 10;

// Logs the edit notifications that reach it.
class NotifiedParent : public CWnd {
 public:
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
    if (id == kEditId && (code == EN_UPDATE || code == EN_CHANGE)) codes.push_back(code);
    return CWnd::OnCmdMsg(id, code, extra, info);
  }
  std::vector<int> codes;
};

// Refuses values above a limit; counts drop-button clicks.
class TestEdit : public SECCurrencyEdit {
 public:
  double limit = 1e9;
  int clicks = 0;

 protected:
  // Returning false makes the edit drop the keystroke, as the refused-edit test shows.
  bool AcceptValue(double value) override { return value <= limit; }
  void OnButtonClicked() override { ++clicks; }
};

class CurrencyEditTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qv::SetResourceFolder(QV_TEST_DATA_DIR "/res");
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                nullptr, nullptr));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 30), &parent, kEditId));
    edit.SetValue(0);
    edit.SetFocus();
    // The pump lets focus and setup messages arrive before the log is cleared, so each test sees
    // only its own notifications.
    Pump();
    parent.codes.clear();
  }
  void TearDown() override {
    edit.DestroyWindow();
    parent.DestroyWindow();
    qv::SetResourceFolder({});
    WindowTest::TearDown();
  }
  void Type(std::string_view text) {
    qv::input::TypeText(text);
    Pump();
  }
  void Press(UINT key) {
    qv::input::PressKey(key);
    Pump();
  }
  std::string Text() const { return qv::GetWindowTextString(edit.m_hWnd); }
  int Caret() const {
    int start = 0;
    int end = 0;
    edit.GetSel(start, end);
    return end;
  }
  static void PutOnClipboard(const char* text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // CF_TEXT needs a movable global block that holds the terminated string; after
    // SetClipboardData the clipboard owns the block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
  }

  NotifiedParent parent;
  TestEdit edit;
};

TEST_F(CurrencyEditTest, TypedDigitsAndSeparatorFillWholeAndFractionWithTheCaretBehindTheDigit) {
  // The separator moves the caret into the fraction and the fraction is padded to two digits, so
  // the caret ends at 4, behind the 5.
  Type("12,5");
  EXPECT_EQ(Text(), "12,50");
  EXPECT_EQ(Caret(), 4);
  EXPECT_DOUBLE_EQ(edit.GetValue(), 12.5);
  // Each key taken: EN_UPDATE, then EN_CHANGE.
  EXPECT_EQ(parent.codes.size(), 8u);
  EXPECT_EQ(parent.codes[0], EN_UPDATE);
  EXPECT_EQ(parent.codes[1], EN_CHANGE);
  edit.SetSel(0, 0);
  Type("9999");
  EXPECT_EQ(Text(), "999.912,50");
  EXPECT_EQ(Caret(), 5);  // behind the fourth 9, past the group separator
}

TEST_F(CurrencyEditTest, OtherCharactersAreRefusedSilently) {
  // Of these five characters only the 1 is taken (the dot is refused as well), which gives a
  // single EN_UPDATE and EN_CHANGE pair.
  Type("1x.@ ");
  EXPECT_EQ(Text(), "1,00");
  EXPECT_EQ(parent.codes.size(), 2u);
}

TEST_F(CurrencyEditTest, BackspaceAndDeleteRemoveOneDigitAndAFractionDigitBecomesZero) {
  Type("123,45");
  // Backspace in the fraction turns the digit before the caret into 0 instead of shortening the
  // fraction.
  Press(VK_BACK);
  EXPECT_EQ(Text(), "123,40");
  edit.SetSel(1, 1);
  Press(VK_DELETE);
  EXPECT_EQ(Text(), "13,40");
  EXPECT_EQ(Caret(), 1);
  edit.SetSel(0, 2);
  // Removing every whole digit leaves a 0 in front of the separator.
  Press(VK_BACK);
  EXPECT_EQ(Text(), "0,40");
}

TEST_F(CurrencyEditTest, MinusNegatesKeepsTheCaretBehindItsDigitAndReportsOnlyAnUpdate) {
  Type("5");
  parent.codes.clear();
  // Negating sends EN_UPDATE with no EN_CHANGE, and the caret moves from 1 to 2 so that it stays
  // behind the 5 once the sign is in front.
  Type("-");
  EXPECT_EQ(parent.codes, std::vector<int>{EN_UPDATE});
  EXPECT_EQ(Text(), "-5,00");
  EXPECT_EQ(Caret(), 2);
  EXPECT_DOUBLE_EQ(edit.GetValue(), -5);
}

TEST_F(CurrencyEditTest, MinusKeepsTheSelectedDigitsSelectedSoTheNextDigitReplacesThemUnderTheSign) {
  struct Case {
    const char* typed;
    int from, to;
    int selectedFrom, selectedTo;  // after "-"
    const char* afterDigit;
  };
  // The sign shifts the selection one place right, so the next digit replaces the same characters:
  // in 123,45 the selected 2 (1 to 2) becomes 2 to 3, and typing 9 gives -193,45.
  for (const Case& c : {Case{"12,5", 0, 5, 1, 6, "-9,00"},  // the whole text, as a field selects it on focus
                        Case{"123,45", 1, 2, 2, 3, "-193,45"}}) {
    SCOPED_TRACE(c.typed);
    edit.SetValue(0);
    Type(c.typed);
    edit.SetSel(c.from, c.to);
    parent.codes.clear();
    Type("-");
    EXPECT_EQ(parent.codes, std::vector<int>{EN_UPDATE});
    int start = 0;
    int end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, c.selectedFrom);
    EXPECT_EQ(end, c.selectedTo);
    Type("9");
    EXPECT_EQ(Text(), c.afterDigit);
  }
}

TEST_F(CurrencyEditTest, ARefusedEditLeavesTextValueAndCaretAsTheyWereAndSendsNothing) {
  edit.limit = 50;
  Type("9,9");
  edit.SetSel(1, 1);
  parent.codes.clear();
  // The 1 would make 19,90, which is over the limit of 50, so the text, the value and the caret
  // stay as they were.
  Type("1");
  EXPECT_EQ(Text(), "9,90");
  EXPECT_EQ(Caret(), 1);
  EXPECT_DOUBLE_EQ(edit.GetValue(), 9.9);
  EXPECT_TRUE(parent.codes.empty());
}

TEST_F(CurrencyEditTest, ValuesAndTextsSetFromCodeSendNothing) {
  edit.SetValue(1234.565);
  EXPECT_EQ(Text(), "1.234,57");
  edit.WriteText("");
  EXPECT_EQ(Text(), "");
  // WriteText empties the text but leaves the value, and ShowValue writes that value again in the
  // changed format; positive format 3 puts the symbol after the amount, separated by a space.
  edit.GetFormat().SetMonetarySymbol("DM");
  edit.GetFormat().SetPositiveFormat(3);
  edit.ShowValue();
  EXPECT_EQ(Text(), "1.234,57 DM");
  EXPECT_TRUE(parent.codes.empty());
}

TEST_F(CurrencyEditTest, PasteReadsTheFormatsTextAndUndoTakesOneStepBack) {
  Type("7");
  PutOnClipboard("1.234,5");
  edit.SendMessage(WM_PASTE);
  EXPECT_DOUBLE_EQ(edit.GetValue(), 1234.5);
  // Text the format cannot read changes nothing and leaves no undo step, so undo goes back to the
  // state before the first paste.
  PutOnClipboard("zw\xF6lf");
  edit.SendMessage(WM_PASTE);
  EXPECT_DOUBLE_EQ(edit.GetValue(), 1234.5);
  EXPECT_TRUE(edit.SendMessage(EM_CANUNDO));
  edit.SendMessage(WM_UNDO);
  EXPECT_EQ(Text(), "7,00");
}

TEST_F(CurrencyEditTest, TheDropButtonIsThereOnlyWithABitmapAndAClickReachesTheEdit) {
  EXPECT_FALSE(edit.HasDropButton());
  EXPECT_TRUE(edit.GetButtonRect().IsRectEmpty());
  ASSERT_TRUE(edit.SetBitmap(142));
  const CRect button = edit.GetButtonRect();
  CRect client;
  edit.GetClientRect(&client);
  // The button is one scroll-bar width wide and sits at the right edge of the client area.
  EXPECT_EQ(button.Width(), ::GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(button.right, client.right);
  qv::input::Click(edit.m_hWnd, {button.left + 2, button.top + 2});
  Pump();
  EXPECT_EQ(edit.clicks, 1);
  // A quick second click (a double click) on the button is a click too.
  qv::input::Click(edit.m_hWnd, {button.left + 2, button.top + 2});
  Pump();
  EXPECT_EQ(edit.clicks, 2);
  // A long amount keeps its caret, and so the digits typed, left of the button.
  edit.limit = 1e15;
  Type("123456789012345");
  POINT caret{};
  ::GetCaretPos(&caret);
  EXPECT_GT(caret.x, button.left - 20);
  EXPECT_LT(caret.x, button.left);
  // Bitmap 0 removes the button, so the same click is no longer counted.
  edit.SetBitmap(0);
  qv::input::Click(edit.m_hWnd, {button.left + 2, button.top + 2});
  Pump();
  EXPECT_EQ(edit.clicks, 2);
}

TEST_F(CurrencyEditTest, ADigitWithNoPlaceBehindTheFractionBeeps) {
  Type("3,25");
  // The sound log is cleared so that only this digit's beep is counted.
  qv::ClearRecordedSounds();
  parent.codes.clear();
  // Both fraction digits are filled and the caret is at the end, so the 7 has no place to go.
  Type("7");
  EXPECT_EQ(Text(), "3,25");
  EXPECT_EQ(qv::RecordedSounds().size(), 1u);
  EXPECT_TRUE(parent.codes.empty());
}

}  // namespace
}  // namespace qv::test
