/*
 * Tests the tab control's item list, selection and notifications. The fixture inserts three tabs,
 * each with lParam set to its insert index times 10. The parent's handler logs every WM_NOTIFY as
 * SELCHANGING or SELCHANGE together with the selection at that moment. It returns 1 for
 * TCN_SELCHANGING while veto is set, which stops the change. Selecting by message sends no
 * notifications; clicks and Ctrl+Tab ask the parent first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/comctl/CommonControlRegistration.h"
#include "platform/win32/tests/support/ControlTest.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/Input.h"

namespace {

using Lines = std::vector<std::string>;

class TabControlTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    qv::RegisterCommonControls();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
    tabs = CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 300, 200, dialog,
                          reinterpret_cast<HMENU>(50), nullptr, nullptr);
    for (const char* text : {"Allgemein", "Kosten", "Termine"}) Insert(Count(), text);
    // The parent records each notification with the selection it sees, and vetoes while asked to.
    onMessage = [this](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
      if (window != dialog || message != WM_NOTIFY) return std::nullopt;
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const char* name = header->code == TCN_SELCHANGING ? "SELCHANGING" : "SELCHANGE";
      notes.push_back(std::string(name) + " " + std::to_string(Selection()));
      return header->code == TCN_SELCHANGING && veto ? 1 : 0;
    };
  }

  int Insert(int at, const char* text) {
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPSTR>(text);
    // The number comes from the requested index, so Insert(99, ...) stores 990 even though the tab
    // lands at the end.
    item.lParam = at * 10;
    return static_cast<int>(SendMessage(tabs, TCM_INSERTITEM, at, reinterpret_cast<LPARAM>(&item)));
  }
  int Count() { return static_cast<int>(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0)); }
  int Selection() { return static_cast<int>(SendMessage(tabs, TCM_GETCURSEL, 0, 0)); }
  std::string Text(int index) {
    char buffer[5] = {};
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    return SendMessage(tabs, TCM_GETITEM, index, reinterpret_cast<LPARAM>(&item)) ? buffer : "<none>";
  }
  void ClickTab(int index) {
    RECT rect;
    // ASSERT_TRUE returns from ClickTab on failure, so no click is sent for a tab without a
    // rectangle.
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect)));
    qv::input::Click(tabs, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    Pump(dialog);
  }

  HWND dialog = nullptr;
  HWND tabs = nullptr;
  bool veto = false;
  Lines notes;
};

TEST_F(TabControlTest, ItemsAreInsertedDeletedAndRenamedKeepingTheSelectionOnItsTab) {
  EXPECT_EQ(Selection(), 0);  // the first tab inserted
  // TCM_SETCURSEL returns the previous selection.
  EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 1, 0), 0);
  EXPECT_EQ(Insert(0, "Vorne"), 0);
  EXPECT_EQ(Selection(), 2);  // still "Kosten"
  // An index past the end inserts at the end, which is index 4 with five tabs.
  EXPECT_EQ(Insert(99, "Hinten"), 4);
  EXPECT_EQ(Text(0), "Vorn");  // cut to the buffer
  EXPECT_EQ(Text(5), "<none>");
  TCITEM rename;
  rename.mask = TCIF_TEXT;
  rename.pszText = const_cast<LPSTR>("Neu");
  EXPECT_TRUE(SendMessage(tabs, TCM_SETITEM, 4, reinterpret_cast<LPARAM>(&rename)));
  EXPECT_EQ(Text(4), "Neu");
  TCITEM param;
  param.mask = TCIF_PARAM;
  SendMessage(tabs, TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&param));
  // After "Vorne" went in front, "Termine" is at 3 but keeps the 20 from its original insert at 2.
  EXPECT_EQ(param.lParam, 20);  // "Termine" keeps its number

  EXPECT_TRUE(SendMessage(tabs, TCM_DELETEITEM, 0, 0));
  // Removing tab 0 moves the selected "Kosten" from 2 to 1.
  EXPECT_EQ(Selection(), 1);
  EXPECT_TRUE(SendMessage(tabs, TCM_DELETEITEM, 1, 0));
  EXPECT_EQ(Selection(), -1);  // the selected tab went
  EXPECT_FALSE(SendMessage(tabs, TCM_DELETEITEM, 7, 0));
  EXPECT_EQ(Count(), 3);
  // With three tabs, index 3 is out of range and returns -1.
  EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 3, 0), -1);
  EXPECT_TRUE(notes.empty());  // nothing set by message notifies
}

TEST_F(TabControlTest, ClicksAndCtrlTabAskTheParentWhichMayKeepTheSelection) {
  ClickTab(2);
  // SELCHANGING still sees the old selection 0, and SELCHANGE sees the new 2.
  EXPECT_EQ(notes, (Lines{"SELCHANGING 0", "SELCHANGE 2"}));
  notes.clear();
  ClickTab(2);  // the selected tab again
  EXPECT_TRUE(notes.empty());

  SetFocus(tabs);
  qv::input::PressKeyWith({VK_CONTROL}, VK_TAB);  // wraps to the first
  Pump(dialog);
  // Ctrl+Tab wraps from the last tab, 2, to 0, and Ctrl+Shift+Tab goes back from 0 to 2.
  qv::input::PressKeyWith({VK_CONTROL, VK_SHIFT}, VK_TAB);
  Pump(dialog);
  EXPECT_EQ(notes, (Lines{"SELCHANGING 2", "SELCHANGE 0", "SELCHANGING 0", "SELCHANGE 2"}));
  EXPECT_EQ(GetFocus(), tabs);  // the dialog manager left Ctrl+Tab to the tab control

  notes.clear();
  veto = true;
  ClickTab(1);
  qv::input::PressKeyWith({VK_CONTROL}, VK_TAB);
  Pump(dialog);
  // Both the click and Ctrl+Tab are vetoed, so each sends only SELCHANGING and the selection stays
  // at 2.
  EXPECT_EQ(notes, (Lines{"SELCHANGING 2", "SELCHANGING 2"}));
  EXPECT_EQ(Selection(), 2);
}

TEST_F(TabControlTest, AdjustRectConvertsBetweenWindowAndDisplayArea) {
  RECT rect{10, 10, 310, 210};
  SendMessage(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
  RECT tab;
  SendMessage(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
  // The tab's rectangle is in the control's coordinates, hence the offset of 10; the display area
  // starts at or below the row's bottom.
  EXPECT_GT(rect.top, 10 + tab.bottom - 1);  // below the row of tabs
  EXPECT_GT(rect.left, 10);
  EXPECT_LT(rect.right, 310);
  EXPECT_LT(rect.bottom, 210);
  // TRUE converts the display area back to a window rectangle, giving the original exactly.
  SendMessage(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 10);
  EXPECT_EQ(rect.right, 310);
  EXPECT_EQ(rect.bottom, 210);
}

}  // namespace
