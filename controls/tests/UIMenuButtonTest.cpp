/*
 * Checks the menu button 101 and the link button 102 of the "Rich" form, whose value is the pushed
 * state. Reading gives "1" when the button is checked or pushed and "0" otherwise; focus alone
 * does not count. Writing "1" or "0" sets or clears the pushed state. A click is reported to the
 * form as Clicked followed by ModifyComplete.
 */
#include <gtest/gtest.h>

#include "controls/UILinkButton.h"
#include "controls/UIMenuButton.h"
#include "controls/tests/FrameFormTest.h"

namespace qv::test {
namespace {

class UIMenuButtonTest : public FrameFormTest {
 protected:
  void SetUp() override {
    FrameFormTest::SetUp();
    Open("Rich");
  }
};

TEST_F(UIMenuButtonTest, MenuButtonIsVisibleEnabledAndWithoutTheDescribedExtendedStyle) {
  HWND menu = Item(101);
  EXPECT_TRUE(::IsWindowVisible(menu));
  EXPECT_TRUE(::IsWindowEnabled(menu));
  // Neither button carries WS_EX_CLIENTEDGE.
  for (int id : {101, 102}) EXPECT_FALSE(::GetWindowLong(Item(id), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << id;
}

TEST_F(UIMenuButtonTest, PushedStateIsTheValueAndTheFocusIsNot) {
  for (int id : {101, 102}) {
    SCOPED_TRACE(id);
    CUIWnd& button = *CUIWndFromHwnd(Item(id));
    EXPECT_EQ(Read(button).second.GetText(), "0");
    ::SetFocus(Item(id));
    // The focus bit is confirmed before reading, so the "0" that follows shows it is ignored.
    EXPECT_EQ(::SendMessage(Item(id), BM_GETSTATE, 0, 0) & BST_FOCUS, BST_FOCUS);
    EXPECT_EQ(Read(button).second.GetText(), "0");  // state 8
    EXPECT_EQ(Write(button, "1"), 0);
    EXPECT_TRUE(::SendMessage(Item(id), BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_EQ(Read(button).second.GetText(), "1");  // state 4 (+ 8)
    EXPECT_EQ(Write(button, "0"), 0);
    EXPECT_FALSE(::SendMessage(Item(id), BM_GETSTATE, 0, 0) & BST_PUSHED);
    ::SetFocus(nullptr);
  }
}

TEST_F(UIMenuButtonTest, PushedStateReadsCheckedOrPushedAsOne) {
  CButton box;  // a check box shows the checked bit
  // A plain check box created as child 300 of the form lets ReadPushedState be tried on checked
  // and pushed states directly.
  ASSERT_TRUE(box.Create("x", WS_CHILD | BS_CHECKBOX, RECT{0, 0, 20, 20}, &form, 300));
  struct Case {
    int check;
    BOOL pushed;
    bool focus;
    const char* reads;
  };
  // Each case sets check, pushed state and focus together; only a set check or pushed state reads
  // "1".
  for (const Case& c : {Case{0, FALSE, false, "0"}, Case{0, FALSE, true, "0"}, Case{1, FALSE, false, "1"},
                        Case{0, TRUE, false, "1"}}) {
    box.SetCheck(c.check);
    box.SetState(c.pushed);
    ::SetFocus(c.focus ? box.m_hWnd : nullptr);
    CFeldInhalt value;
    EXPECT_EQ(ReadPushedState(box, value), 0);
    EXPECT_EQ(value.GetText(), c.reads) << box.GetState();
  }
}

TEST_F(UIMenuButtonTest, ClickTellsTheFormClickedThenModifyComplete) {
  for (int id : {101, 102}) {
    form.heard.clear();
    // The click arrives as a BN_CLICKED notification rather than through mouse input.
    SendNotification(id, BN_CLICKED);
    EXPECT_EQ(form.heard, (std::vector<Heard>{{kNotifyClicked, id}, {kNotifyModifyComplete, id}})) << id;
  }
}

}  // namespace
}  // namespace qv::test
