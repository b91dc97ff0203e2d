/*
 * Tests the text edit control on the form "Edits": the conversion between stored and shown text,
 * number validation with its error texts, read-only states, the context menu, the length limit,
 * the cue banner and selection offsets. It also covers the DragThreshold helper. Selection and
 * PutOnClipboard work on the window and the clipboard directly rather than through the control.
 * MenuChoice installs itself as the responder to blocking calls for as long as it lives, answering
 * any popup with a fixed id and recording the ids offered, so menu tests run without a user.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/UIEdit.h"
#include "controls/tests/EditFormTest.h"
#include "forms/UIInputError.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Menu.h"

namespace {

using qv::test::EditFormTest;

class UIEditTest : public EditFormTest {
 protected:
  static std::pair<int, int> Selection(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
  }
  static void PutOnClipboard(const char* text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // The clipboard takes a movable global block; the size includes the terminating null, and the
    // system owns the block once SetClipboardData succeeds.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
  }
};

// Answers a popup menu with one id and keeps the ids it was offered.
class MenuChoice : public qv::Responder {
 public:
  explicit MenuChoice(int id) : id_(id) { qv::SetResponder(this); }
  ~MenuChoice() override { qv::SetResponder(nullptr); }
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    offered.clear();
    for (const qv::BlockingChoice& choice : call.choices) offered.push_back(choice.id);
    // Every call gets the same id and an empty text, whatever was offered.
    return qv::BlockingAnswer{id_, ""};
  }
  std::vector<int> offered;

 private:
  int id_;
};

TEST_F(UIEditTest, ValuesReadTrimmedWithLfAndShowWithCrLfExceptInAComboPart) {
  Open("Edits");
  CFeldInhalt value;
  ::SetWindowText(Item(110), "a\r\nb");
  EXPECT_EQ(Get<CUIEdit>(110).GetValue(value), 0);
  EXPECT_EQ(value.GetText(), "a\nb");
  Get<CUIEdit>(110).SetValue(CFeldInhalt("x\ny"));
  EXPECT_EQ(Text(Item(110)), "x\r\ny");

  CUIEdit& plain = Get<CUIEdit>(114);
  ::SetWindowText(Item(114), "ab  ");
  // Field 114 trims trailing blanks, but kUIFocusToParent keeps them.
  EXPECT_EQ(plain.GetValue(value), 0);
  EXPECT_EQ(value.GetText(), "ab");
  plain.SetUIFlags(kUIFocusToParent);  // the edit part of a combo box
  EXPECT_EQ(plain.GetValue(value), 0);
  EXPECT_EQ(value.GetText(), "ab  ");
  plain.ClearUIFlags(kUIFocusToParent);

  ::SetWindowText(Item(114), "");
  CFeldInhalt empty("x");
  // An empty window answers 1 and empties the value, which held "x" before.
  EXPECT_EQ(plain.GetValue(empty), 1);
  EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(UIEditTest, TheSameTextKeepsCaretAndSelectionANewTextPutsTheCaretAtTheStart) {
  Open("Edits");
  CUIEdit& edit = Get<CUIEdit>(114);
  edit.SetValue(CFeldInhalt("abcd"));
  edit.SetSel(1, 3);
  // The same text again keeps the selection from 1 to 3; the different text after it puts the
  // caret at 0.
  edit.SetValue(CFeldInhalt("abcd"));
  EXPECT_EQ(Selection(Item(114)), std::make_pair(1, 3));
  edit.SetValue(CFeldInhalt("xyz"));
  EXPECT_EQ(Text(Item(114)), "xyz");
  EXPECT_EQ(Selection(Item(114)), std::make_pair(0, 0));
}

TEST_F(UIEditTest, ValidateShowsTheValueInTheFormatOfItsType) {
  Open("Edits");
  ::SetWindowText(Item(107), "2.5");
  // Validate reformats the accepted text: 107 shows two decimals and 101 shows four.
  EXPECT_EQ(Get<CUIEdit>(107).Validate(), 0);
  EXPECT_EQ(Text(Item(107)), "2.50");
  ::SetWindowText(Item(101), "1.5");
  EXPECT_EQ(Get<CUIEdit>(101).Validate(), 0);
  EXPECT_EQ(Text(Item(101)), "1.5000");
}

TEST_F(UIEditTest, ATextThatIsNoNumberOfTheTypeIsAnInputErrorAndStays) {
  Open("Edits");
  struct Case {
    int id;
    const char* text;
    bool pasted;
    const char* error;
  };
  // The cases imply the field types: 101 takes a number with an exponent, 108 a signed integer
  // that holds -2147483648 but not one below, 109 an unsigned value up to 255, and 115 a
  // fixed-point number with two decimals whose range ends at -21474836.48. Pasted text is checked
  // the same way as typed text.
  const Case cases[] = {
      {101, "1.2.3", false, "Zahl falsch geschrieben"},
      {101, "--", false, "Zahl falsch geschrieben"},
      {101, "abc", true, "Zahl falsch geschrieben"},  // pasted as typed
      {108, "1-2", false, "Keine ganze Zahl"},
      {108, "1.5", false, "Keine ganze Zahl"},  // never 15
      {108, "1,5", true, "Keine ganze Zahl"},
      {109, "-1", false, "Keine ganze Zahl"},  // no sign in an unsigned type
      {108, "99999999999", false, "Zahl ausserhalb des Wertebereichs"},
      {108, "-2147483649", false, "Zahl ausserhalb des Wertebereichs"},
      {109, "300", false, "Zahl ausserhalb des Wertebereichs"},  // beyond 8 bits
      {115, "1.2.3", false, "Keine Festkommazahl"},
      {115, "1e2", false, "Keine Festkommazahl"},  // no exponent
      {115, "1 2", false, "Keine Festkommazahl"},  // nothing after the number is dropped
      {115, "0.175", false, "Nur 2 Nachkommastellen erlaubt"},
      {115, "99999999999", false, "Zahl ausserhalb des Wertebereichs"},
      {115, "-21474836.49", false, "Zahl ausserhalb des Wertebereichs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ::SetWindowText(Item(c.id), "");
    if (c.pasted) {
      PutOnClipboard(c.text);
      ::SendMessage(Item(c.id), WM_PASTE, 0, 0);
    } else {
      ::SetWindowText(Item(c.id), c.text);
    }
    EXPECT_EQ(Text(Item(c.id)), c.text);
    // Validate answers -1, leaves the wrong text in place and sets the error text.
    EXPECT_EQ(Get<CUIEdit>(c.id).Validate(), -1);
    EXPECT_EQ(Text(Item(c.id)), c.text);
    EXPECT_EQ(GetInputErrorText(), c.error);
    status.calls.clear();
    // Both sinks are cleared so that only the reports of UpdateData are searched, in either sink.
    box.calls.clear();
    EXPECT_EQ(dialog.UpdateData(TRUE, c.id), -1);
    std::vector<std::string> reported;
    for (const auto* sink : {&status, &box})
      for (const CMSGPacket& packet : sink->calls) reported.emplace_back(packet.text.GetString());
    EXPECT_NE(std::find(reported.begin(), reported.end(), c.error), reported.end());
    ::SetWindowText(Item(c.id), "");
  }
  // Texts that the cases refuse have valid neighbours that read with 0, including both an exponent
  // and the lowest fixed-point value.
  CFeldInhalt value;
  ::SetWindowText(Item(108), "-12");
  EXPECT_EQ(Get<CUIEdit>(108).GetValue(value), 0);
  ::SetWindowText(Item(101), "-1.5e3");
  EXPECT_EQ(Get<CUIEdit>(101).GetValue(value), 0);
  ::SetWindowText(Item(115), "-21474836.48");
  EXPECT_EQ(Get<CUIEdit>(115).GetValue(value), 0);
}

TEST_F(UIEditTest, AReadOnlyStyleMakesFlag16AndARefusingEditThatStaysEnabled) {
  Open("Edits");
  CUIEdit& fixed = Get<CUIEdit>(112);
  // Field 112 is read-only by its description: it has the flag and ES_READONLY but stays enabled,
  // so it can take the focus. Typing, pasting, cutting and clearing all leave "fest".
  EXPECT_TRUE(fixed.TestUIFlags(kUIDisabled));
  EXPECT_TRUE(fixed.GetStyle() & ES_READONLY);
  EXPECT_TRUE(::IsWindowEnabled(Item(112)));
  PutOnClipboard("neu");
  TypeInto(Item(112), "x");
  EXPECT_EQ(::GetFocus(), Item(112));
  ::SendMessage(Item(112), WM_PASTE, 0, 0);
  fixed.SetSel(0, -1);
  for (int id : {kEditCut, kEditClear}) {
    // A new MenuChoice for each id, so the responder is set and cleared once per choice.
    MenuChoice choice(id);
    ::SendMessage(Item(112), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(112)), MAKELPARAM(5, 5));
    PumpDialog();
  }
  EXPECT_EQ(Text(Item(112)), "fest");

  // A plain edit: a state-6 value makes it read-only the same way, state 0 undoes it.
  CUIEdit& plain = Get<CUIEdit>(114);
  CFeldInhalt locked("gesperrt");
  // Status 6 locks the edit like the read-only style; a value with the default status unlocks it
  // again.
  locked.SetStatus(6);
  plain.SetFieldValue(locked);
  EXPECT_TRUE(plain.GetStyle() & ES_READONLY);
  EXPECT_TRUE(::IsWindowEnabled(Item(114)));
  TypeInto(Item(114), "x");
  EXPECT_EQ(Text(Item(114)), "gesperrt");
  CFeldInhalt open("offen");
  plain.SetFieldValue(open);
  EXPECT_FALSE(plain.GetStyle() & ES_READONLY);
  ::SendMessage(Item(114), EM_SETSEL, 5, 5);
  TypeInto(Item(114), "x");
  EXPECT_EQ(Text(Item(114)), "offenx");
}

TEST_F(UIEditTest, TheContextMenuOffersCutCopyAndClearOnlyWithASelectionAndUndoWhenPossible) {
  Open("Edits");
  HMENU menu = ::LoadMenu(nullptr, MAKEINTRESOURCE(kEditContextMenu));
  HMENU popup = ::GetSubMenu(menu, 0);
  std::vector<UINT> ids;
  for (int i = 0; i < ::GetMenuItemCount(popup); ++i) ids.push_back(::GetMenuItemID(popup, i));
  // A separator reads as id 0.
  EXPECT_EQ(ids, (std::vector<UINT>{kEditUndo, 0, kEditCut, kEditCopy, kEditPaste, kEditClear, 0, kEditSelectAll}));
  ::DestroyMenu(menu);

  ::SetWindowText(Item(114), "abc");
  ::SetFocus(Item(114));
  Get<CUIEdit>(114).SetSel(3, 3);
  // Answer 0 chooses nothing. Only enabled items are offered: Paste and Select All without a
  // selection, Cut, Copy and Clear once text is selected, and Undo after a WM_CLEAR, which also
  // leaves no selection.
  MenuChoice nothing(0);
  ::SendMessage(Item(114), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(114)), MAKELPARAM(5, 5));
  EXPECT_EQ(nothing.offered, (std::vector<int>{kEditPaste, kEditSelectAll}));
  Get<CUIEdit>(114).SetSel(0, 2);
  ::SendMessage(Item(114), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(114)), MAKELPARAM(5, 5));
  EXPECT_EQ(nothing.offered, (std::vector<int>{kEditCut, kEditCopy, kEditPaste, kEditClear, kEditSelectAll}));
  ::SendMessage(Item(114), WM_CLEAR, 0, 0);  // something to undo
  ::SendMessage(Item(114), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(114)), MAKELPARAM(5, 5));
  EXPECT_EQ(nothing.offered, (std::vector<int>{kEditUndo, kEditPaste, kEditSelectAll}));

  // The newer responder replaces the first. After "ab" was cleared from "abc" one character
  // remains, so Select All gives 0 to 1.
  MenuChoice selectAll(kEditSelectAll);
  ::SendMessage(Item(114), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(114)), MAKELPARAM(5, 5));
  EXPECT_EQ(Selection(Item(114)), std::make_pair(0, 1));
}

TEST_F(UIEditTest, TheFieldLengthLimitsTypingAndEachUpdateIsOneModify) {
  Open("Edits");
  // The field length is 10: of 12 typed characters 10 remain, with one Modify for each accepted
  // character.
  TypeInto(Item(111), "0123456789AB");
  EXPECT_EQ(Text(Item(111)), "0123456789");
  const std::vector<int32_t> codes = dialog.CodesFor(Item(111));
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kNotifyModify), 10);
}

TEST_F(UIEditTest, TheCueBannerIsUnescaped) {
  Open("Edits");
  WCHAR banner[16] = {};
  // EM_GETCUEBANNER fills a wide-character buffer, which is compared as UTF-16.
  ASSERT_TRUE(::SendMessage(Item(111), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(banner), 16));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(banner)), u"Stra\u00DFe");
}

TEST_F(UIEditTest, SetEditSelectionCountsALineBreakAsOneCharacter) {
  Open("Edits");
  CWnd* edit = CWnd::FromHandle(Item(110));
  struct Case {
    const char* text;
    int start;
    int selected;
  };
  // The selection is given in characters with each line break counted once. In "a\r\nbc",
  // character 3 sits after the b, at window offset 4; in "a\r\nb\r\nc", character 4 sits after the
  // second break, at offset 6.
  for (const Case& c : {Case{"a\r\nbc", 3, 4}, Case{"a\r\nb\r\nc", 4, 6}, Case{"abc", 2, 2}}) {
    SCOPED_TRACE(c.text);
    ::SetWindowText(Item(110), c.text);
    SetEditSelection(edit, c.start, c.start, TRUE);
    EXPECT_EQ(Selection(Item(110)), std::make_pair(c.selected, c.selected));
  }
}

TEST(DragThresholdTest, AMoveBecomesADragOnceBeyondFivePixels) {
  // The cases fit a sum of the horizontal and vertical distance above 5: 3 plus 2 is not a drag, 3
  // plus 3 is. Once reported, the threshold reads false until Start arms it again.
  DragThreshold drag;
  EXPECT_FALSE(drag.Exceeded(MAKELPARAM(100, 100)));  // not armed
  drag.Start(MAKELPARAM(10, 10));
  EXPECT_FALSE(drag.Exceeded(MAKELPARAM(13, 12)));
  EXPECT_TRUE(drag.Exceeded(MAKELPARAM(13, 13)));
  EXPECT_FALSE(drag.Exceeded(MAKELPARAM(30, 30)));
  drag.Start(MAKELPARAM(0, static_cast<WORD>(-3)));
  EXPECT_FALSE(drag.Exceeded(MAKELPARAM(0, 2)));  // y is signed: 5 pixels
  EXPECT_TRUE(drag.Exceeded(MAKELPARAM(0, 3)));
}

}  // namespace
