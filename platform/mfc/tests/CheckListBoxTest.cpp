/*
 * Tests a check list box placed on a plain popup form. Checks must stay with their items as
 * strings are inserted, deleted or added, even by raw list-box messages. Space and clicks on the
 * box must toggle the state and notify the parent through its message map, and painting must draw
 * each item's text with a tick only for checked items. SetUp creates the form and the list with id
 * kList, fixes the item height at 16 and adds three items, so item i covers client rows i*16 to
 * i*16+15.
 */
#include "platform/mfc/CheckListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/Input.h"

namespace {

using Log = std::vector<std::string>;
// Filled by Form's handlers in the order the parent receives the list's notifications; cleared in
// SetUp and before each case so earlier events never reach an expectation.
Log notifications;

// Control id of the list; the message map below routes only notifications carrying this id to
// Form.
constexpr UINT kList = 7;

class Form : public CWnd {
 protected:
  afx_msg void OnSelChange() { notifications.push_back("selchange"); }
  afx_msg void OnCheckChange() { notifications.push_back("chkchange"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Form, CWnd)
  ON_CONTROL(LBN_SELCHANGE, kList, &Form::OnSelChange)
  ON_CONTROL(CLBN_CHKCHANGE, kList, &Form::OnCheckChange)
END_MESSAGE_MAP()

class CheckListBoxTest : public qv::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    notifications.clear();
    // The form is created first because the list is its child; a failed ASSERT ends SetUp before
    // any test body runs.
    ASSERT_TRUE(form.CreateEx(0, "Plain", "form", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    // Only LBS_NOTIFY is asked for; the first test shows the owner-draw and has-strings styles are
    // added by the control itself.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(10, 10, 210, 110), &form, kList));
    // Every item is 16 pixels high, which OnBox, OnText and the drawing test's row arithmetic all
    // rely on.
    list.SetItemHeight(0, 16);
    for (const char* text : {"Anna", "Bert", "Carl"}) list.AddString(text);
  }

  // Reads the state of every item in index order, so one expectation compares the whole list.
  std::vector<int> Checks() const {
    std::vector<int> checks;
    for (int i = 0; i < list.GetCount(); ++i) checks.push_back(list.GetCheck(i));
    return checks;
  }

  // A client point of the item: on its box, or on its text.
  CPoint OnBox(int index) const { return {4, index * 16 + 8}; }
  // x 100 lies well right of the box at the left edge; y index*16+8 is the middle of the row, e.g.
  // 40 for item 2.
  CPoint OnText(int index) const { return {100, index * 16 + 8}; }

  Form form;
  CCheckListBox list;
};

TEST_F(CheckListBoxTest, ChecksFollowTheItemsHoweverTheyAreAddedOrRemoved) {
  EXPECT_TRUE(list.GetStyle() & LBS_OWNERDRAWFIXED);
  EXPECT_TRUE(list.GetStyle() & LBS_HASSTRINGS);
  // State 2 is kept as a third state, so Carl ends with 2 beside Anna's 1.
  list.SetCheck(0, 1);
  list.SetCheck(2, 2);
  EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 2}));

  // Inserting at index 1 shifts the later checks down: {1,0,2} becomes {1,0,0,2}, and the new item
  // starts unchecked.
  list.InsertString(1, "Dora");
  EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 0, 2}));
  ::SendMessage(list, LB_DELETESTRING, 0, 0);  // sent past the object
  // Deleting index 0 drops Anna's 1 and keeps the rest aligned with their items.
  EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 2}));
  // Index 9 does not exist, so the list reports LB_ERR and no check moves.
  EXPECT_EQ(list.DeleteString(9), LB_ERR);
  EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 2}));
  ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Emil"));
  EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 2, 0}));

  list.SetCheck(1, 3);   // no such state
  list.SetCheck(7, 1);   // no such item
  EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 2, 0}));
  // Indices outside 0..count-1 read as -1 instead of failing.
  EXPECT_EQ(list.GetCheck(-1), -1);
  EXPECT_EQ(list.GetCheck(4), -1);
  EXPECT_TRUE(notifications.empty());  // setting is silent

  list.ResetContent();
  EXPECT_EQ(list.GetCount(), 0);
  // After clearing there is no item 0, so its check also reads -1.
  EXPECT_EQ(list.GetCheck(0), -1);
}

TEST_F(CheckListBoxTest, SpaceOrAClickOnTheBoxTogglesAndTellsTheParent) {
  list.SetCheck(1, 1);
  list.SetCheck(2, 2);
  // The list needs the focus for the Space cases to reach it.
  list.SetFocus();
  struct Case {
    const char* action;
    int item;
    bool onBox;       // click: on the box or on the text; ignored for Space
    std::vector<int> checks;
    Log notifications;
  };
  // Cases run in order on the same list, each starting from the state the previous one left,
  // beginning at {0,1,2}.
  const Case cases[] = {
      // The list reports its selection at button-up, after the box toggled at button-down.
      {"click", 0, true, {1, 1, 2}, {"chkchange", "selchange"}},
      {"click", 1, false, {1, 1, 2}, {"selchange"}},
      {"space", 1, false, {1, 0, 2}, {"chkchange"}},
      {"click", 2, true, {1, 0, 1}, {"chkchange", "selchange"}},  // indeterminate becomes checked
      {"space", 2, false, {1, 0, 0}, {"chkchange"}},
      {"click", 2, true, {1, 0, 1}, {"chkchange"}},  // a double click: no press to report
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.item));
    notifications.clear();
    if (std::string(c.action) == "click") {
      qv::input::Click(list, c.onBox ? OnBox(c.item) : OnText(c.item));
    } else {
      qv::input::PressKey(VK_SPACE);
    }
    Pump();
    // Every case, Space included, leaves the item acted on as the current selection.
    EXPECT_EQ(list.GetCurSel(), c.item);
    EXPECT_EQ(Checks(), c.checks);
    EXPECT_EQ(notifications, c.notifications);
  }
}

TEST_F(CheckListBoxTest, EachItemIsDrawnWithItsBoxTickAndText) {
  list.SetCheck(1, 1);
  qv::DrawingRecorder& recording = qv::WindowRecording(list);
  // Cleared so only the repaint forced by Invalidate and UpdateWindow below is examined.
  recording.Clear();
  list.Invalidate();
  list.UpdateWindow();
  EXPECT_EQ(recording.Texts(), (std::vector<std::string>{"Anna", "Bert", "Carl"}));
  std::vector<int> tickRows;
  // Every line drawn is taken as part of a tick, and its start must lie inside the check box of
  // the row it falls in.
  for (const qv::DrawCall& call : recording.Calls()) {
    if (call.kind != qv::DrawCall::Kind::Line) continue;
    // The row is from.y/16; e.g. y 21 gives row 1, whose item rect runs from 16 to 32 and is 196
    // wide.
    const CRect box = CCheckListBox::CheckBoxRect(CRect(0, call.from.y / 16 * 16, 196, call.from.y / 16 * 16 + 16));
    EXPECT_TRUE(::PtInRect(&box, call.from)) << call.Describe();
    // Consecutive lines in one row are recorded once, so a tick made of several strokes yields a
    // single entry.
    if (tickRows.empty() || tickRows.back() != call.from.y / 16) tickRows.push_back(call.from.y / 16);
  }
  EXPECT_EQ(tickRows, (std::vector<int>{1}));  // only the checked item has a tick
}

}  // namespace
