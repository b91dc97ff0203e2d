/*
 * Checks the plain list box 101 and the check list boxes 102 to 105 of the "Lists" form. Check
 * states are read and written as comma-separated texts, one token per item. The tests also cover
 * which notifications the form hears on a selection or check change, what a right click on a box
 * does, the item height, and scrolling while the thumb is dragged. Mouse and key input go through
 * the input helpers, followed by Pump() so the messages are handled before each check.
 */
#include <gtest/gtest.h>

#include "controls/UICheckListBox.h"
#include "controls/UIListBox.h"
#include "controls/tests/FrameFormTest.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/TextDrawing.h"

namespace qv::test {
namespace {

class UIListBoxTest : public FrameFormTest {
 protected:
  void SetUp() override {
    FrameFormTest::SetUp();
    Open("Lists");
  }
  // Presses the button at one screen point and moves to another, without releasing.
  void Drag(POINT from, POINT to) {
    input::MouseButton(VK_LBUTTON, true, from);
    // Pumping after the press lets the list take the button down before the move arrives.
    Pump();
    input::MoveMouse(to);
    Pump();
  }
};

TEST_F(UIListBoxTest, CheckListReadsItsStatesCommaSeparated) {
  auto& list = Get<CUICheckListBox>(102);
  list.SetCheck(0, 1);
  list.SetCheck(2, 1);
  EXPECT_EQ(Read(list).first, 0);
  // Items 0 and 2 checked and item 1 not give one token per item, in item order.
  EXPECT_EQ(Read(list).second.GetText(), "1,0,1");
  const auto [answer, value] = Read(Get<CUICheckListBox>(104));
  EXPECT_EQ(answer, 0);
  // List 104 still answers 0, with an empty text.
  EXPECT_TRUE(value.GetText().IsEmpty());
}

TEST_F(UIListBoxTest, CheckListSetsFromTokensAndUnchecksTheRest) {
  struct Case {
    int id;
    const char* value;
    std::vector<int> checks;
  };
  // Tokens are taken in item order. An empty or non-numeric token unchecks, a nonzero number such
  // as 2 or 3 checks, and items without a token are unchecked.
  for (const Case& c : {Case{103, "1,,x,3", {1, 0, 0, 1}}, Case{102, "1", {1, 0, 0}}, Case{102, "2,0,0", {1, 0, 0}}}) {
    SCOPED_TRACE(c.value);
    auto& list = Get<CUICheckListBox>(c.id);
    // Checking every item first makes each uncheck visible.
    for (int i = 0; i < list.GetCount(); ++i) list.SetCheck(i, 1);
    EXPECT_EQ(Write(list, c.value), 0);
    std::vector<int> checks;
    for (int i = 0; i < list.GetCount(); ++i) checks.push_back(list.GetCheck(i));
    EXPECT_EQ(checks, c.checks);
  }
}

TEST_F(UIListBoxTest, ListBoxTellsModifyThenModifyCompleteOnASelectionChange) {
  auto& list = Get<CUIListBox>(101);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(Read(list).first, -1);  // no value of its own
  // Items are 13 pixels high, so y = 15 falls into item 1 (pixels 13 to 25).
  input::Click(Item(101), {5, 15});
  Pump();
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(form.heard, (std::vector<Heard>{{kNotifyModify, 101}, {kNotifyModifyComplete, 101}}));
  // The form commits the field on ModifyComplete, which clears the dirty flag again.
  EXPECT_EQ(form.flagsHeard[0] & (kUIDirty | kUIModified), kUIDirty | kUIModified);
  EXPECT_TRUE(list.TestUIFlags(kUIModified));
  EXPECT_TRUE(::GetWindowLong(Item(101), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

TEST_F(UIListBoxTest, CheckListTellsModifyCompleteAlsoForSpaceOnTheSelectedItem) {
  auto& list = Get<CUICheckListBox>(102);
  input::Click(Item(102), {40, 15});  // on the text of item 1: a selection change
  Pump();
  // A selection change in a check list reports only ModifyComplete, with no Modify before it.
  EXPECT_EQ(form.heard, (std::vector<Heard>{{kNotifyModifyComplete, 102}}));
  form.heard.clear();
  ::SetFocus(Item(102));
  // Space toggles the check of the selected item 1 and reports one more ModifyComplete.
  input::PressKey(VK_SPACE);
  Pump();
  EXPECT_EQ(list.GetCheck(1), 1);
  EXPECT_EQ(form.heard, (std::vector<Heard>{{kNotifyModifyComplete, 102}}));
}

TEST_F(UIListBoxTest, RightClickOnABoxTogglesAndSelects) {
  auto& list = Get<CUICheckListBox>(102);
  RECT item;
  list.GetItemRect(2, &item);
  const RECT box = CCheckListBox::CheckBoxRect(item);
  // The click aims at the centre of the check box inside item 2's rectangle, with the right
  // button.
  input::Click(Item(102), {(box.left + box.right) / 2, (box.top + box.bottom) / 2}, VK_RBUTTON);
  Pump();
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(list.GetCheck(2), 1);
}

TEST_F(UIListBoxTest, ItemIsOneFontLineHigh) {
  EXPECT_EQ(Get<CUIListBox>(101).GetItemHeight(0), 13);
  EXPECT_EQ(Get<CUICheckListBox>(102).GetItemHeight(0), 13);
}

TEST_F(UIListBoxTest, DraggingTheThumbScrollsBeforeRelease) {
  auto& list = Get<CUICheckListBox>(105);
  HWND window = Item(105);
  const ScrollBarParts parts = ScrollBarPartsOf(window, SB_VERT);
  ASSERT_LT(parts.thumb.top, parts.thumb.bottom);
  RECT frame;
  ::GetWindowRect(window, &frame);
  // The scroll bar parts are relative to the window, so the frame's top-left is added to give the
  // screen point at the thumb's centre.
  const POINT grip{frame.left + (parts.thumb.left + parts.thumb.right) / 2, frame.top + (parts.thumb.top + parts.thumb.bottom) / 2};
  // The drag stops one pixel above the lower arrow, far enough down to move the top index.
  Drag(grip, {grip.x, frame.top + parts.moreArrow.top - 1});
  EXPECT_GT(list.GetTopIndex(), 0);
  // Releasing the button afterwards leaves it up for later input.
  input::MouseButton(VK_LBUTTON, false, {grip.x, frame.top + parts.moreArrow.top - 1});
  Pump();
}

}  // namespace
}  // namespace qv::test
