/*
 * Tests ZANComboBtn, a tool-bar combo button, inside a FakeBar built from a button map under a
 * RecordingFrame that keeps each WM_COMMAND wParam. FakeBar creates each button through its class
 * record, initialises it with its command id and, for window buttons, creates the window as a
 * child of the bar's window. It also supplies the image manager and the notification window. Tests
 * check the combo style and its bar edit, the Enter command that reaches the frame, item height
 * measuring, and the field-value messages on RowsComboBtn, which serves two rows from memory.
 * TearDown destroys the bar before the frame, because the bar's windows are the frame's children.
 */
#include "controls/ZANComboBtn.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "controls/tests/EditFormTest.h"
#include "platform/kit/BarNotifyWnd.h"

namespace {

// Keeps the commands that reach it.
class RecordingFrame : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The command is recorded before default handling, so it is kept whatever the frame then does
    // with it.
    if (message == WM_COMMAND) commands.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<WPARAM> commands;
};

// A bar made from a button map: each entry's button is made through its class record,
// and a window button's window as a child of the bar's window with the given style.
class FakeBar : public SECButtonBar {
 public:
  struct Entry {
    const SECButtonClass* buttonClass;
    UINT commandId;
    DWORD style;
  };
  FakeBar(HWND frame, const std::vector<Entry>& map) {
    window.Attach(::CreateWindowEx(0, "Plain", "bar", WS_CHILD | WS_VISIBLE, 0, 0, 400, 40, frame, nullptr, nullptr,
                                   nullptr));
    notify.Create(frame);
    for (const Entry& entry : map) {
      // create() returns a raw pointer, which the unique_ptr owns from here on.
      buttons.emplace_back(entry.buttonClass->create());
      buttons.back()->Init(this, entry.commandId, {});
      // Only window buttons get a window. The map's style is or'ed with WS_CHILD and WS_VISIBLE in
      // a 150 by 120 rectangle.
      if (auto* windowButton = dynamic_cast<SECWndBtn*>(buttons.back().get()))
        windowButton->CreateWnd(entry.style | WS_CHILD | WS_VISIBLE, RECT{0, 0, 150, 120}, &window, entry.commandId);
    }
  }
  ~FakeBar() override {
    // The buttons are released first, while the notification and bar windows still exist, and then
    // those two windows are destroyed.
    buttons.clear();
    notify.DestroyWindow();
    window.DestroyWindow();
  }
  SECBtnImageMgr* GetImageManager() override { return &images; }
  HWND GetNotifyWnd() override { return notify.m_hWnd; }
  ZANComboBtn& Combo(size_t index) { return dynamic_cast<ZANComboBtn&>(*buttons[index]); }

  CWnd window;
  SECBarNotifyWnd notify;
  SECBtnImageMgr images;
  std::vector<std::unique_ptr<SECStdBtn>> buttons;
};

class ZANComboBtnTest : public qv::test::EditFormTest {
 protected:
  void SetUp() override {
    EditFormTest::SetUp();
    // The frame subclasses a new top-level window, so its WindowProc sees the commands sent to
    // that window.
    frame.SubclassWindow(MakeTopLevel());
  }
  void TearDown() override {
    // The bar goes first, because its destructor destroys windows created under the frame.
    bar.reset();
    frame.DestroyWindow();
    EditFormTest::TearDown();
  }
  void MakeBar(const std::vector<FakeBar::Entry>& map) { bar = std::make_unique<FakeBar>(frame.m_hWnd, map); }

  RecordingFrame frame;
  std::unique_ptr<FakeBar> bar;
};

TEST_F(ZANComboBtnTest, StyleZeroIsADropDownListWithoutEditAndADropDownsEditIsTheBarEdit) {
  MakeBar({{&ZANComboBtn::classRecord, 40300, 0}, {&ZANComboBtn::classRecord, 40301, CBS_DROPDOWN}});
  ZANComboBtn& list = bar->Combo(0);
  EXPECT_EQ(list.GetType(), SECWndBtn::kTypeWindow);
  // The low two style bits hold the combo type, and map style 0 gives CBS_DROPDOWNLIST. Such a
  // combo has no edit child, and its bar edit has no window.
  EXPECT_EQ(list.GetStyle() & 3, static_cast<DWORD>(CBS_DROPDOWNLIST));
  EXPECT_EQ(::GetWindow(list.m_hWnd, GW_CHILD), nullptr);
  EXPECT_EQ(list.GetBarEdit().m_hWnd, nullptr);

  ZANComboBtn& dropDown = bar->Combo(1);
  const HWND edit = ::GetWindow(dropDown.m_hWnd, GW_CHILD);
  ASSERT_NE(edit, nullptr);
  // In a CBS_DROPDOWN combo, the edit child is the permanent CWnd of the bar edit, and the bar
  // edit's button points back to the combo.
  EXPECT_EQ(CWnd::FromHandlePermanent(edit), &dropDown.GetBarEdit());
  EXPECT_EQ(dropDown.GetBarEdit().GetButton(), &dropDown);
  EXPECT_EQ(reinterpret_cast<HFONT>(dropDown.SendMessage(WM_GETFONT)), GetUIFont("NULL", 0));
}

TEST_F(ZANComboBtnTest, EnterTellsTheBarsNotificationWindowTheIdWithCode0x201) {
  MakeBar({{&ZANComboBtn::classRecord, 40301, CBS_DROPDOWN}});
  ZANComboBtn& combo = bar->Combo(0);
  MSG enter{::GetWindow(combo.m_hWnd, GW_CHILD), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  // Return in the edit is consumed by the pre-translate walk. The frame receives MAKEWPARAM(40301,
  // kEnterNotification). A plain 'A' sent to the combo is not consumed, so the walk returns false.
  EXPECT_TRUE(CWnd::WalkPreTranslateTree(nullptr, &enter));
  EXPECT_EQ(frame.commands, std::vector<WPARAM>{MAKEWPARAM(40301, ZANComboBtn::kEnterNotification)});
  MSG other{combo.m_hWnd, WM_KEYDOWN, 'A', 0, 0, {}};
  EXPECT_FALSE(CWnd::WalkPreTranslateTree(nullptr, &other));
}

TEST_F(ZANComboBtnTest, ItemsAreAsHighAsTheUIFontAndTheHeightIsKept) {
  MakeBar({{&ZANComboBtn::classRecord, 40300, 0}});
  MEASUREITEMSTRUCT item{};
  bar->Combo(0).MeasureItem(&item);
  // The measured height of 13 is written into the struct and also kept in GetItemHeightMeasured.
  EXPECT_EQ(item.itemHeight, 13u);
  EXPECT_EQ(bar->Combo(0).GetItemHeightMeasured(), 13);
}

// A tool-bar combo on rows held in memory.
class RowsComboBtn : public ZANComboBtn {
 public:
  static SECStdBtn* Make() { return new RowsComboBtn; }
  // With a search text, listing restarts at row 0. Without one, the key passed in is looked up and
  // its text returned, and false means no row has that key.
  bool FetchFirst(const char* search, CString& text, int32_t& key) override {
    next_ = 0;
    if (search) return FetchNext(search, text, key);
    for (const auto& [rowKey, rowText] : kRows)
      if (rowKey == key) {
        text = rowText;
        return true;
      }
    return false;
  }
  bool FetchNext(const char*, CString& text, int32_t& key) override {
    // Each call returns the next row in kRows order and false after the last one.
    if (next_ >= std::size(kRows)) return false;
    key = kRows[next_].first;
    text = kRows[next_++].second;
    return true;
  }

 private:
  static constexpr std::pair<int32_t, const char*> kRows[] = {{1, "Alpha"}, {2, "Beta"}};
  size_t next_ = 0;
};

TEST_F(ZANComboBtnTest, FieldValueMessagesWriteAndReadTheKeyAndRefillListsFromTheFirstRow) {
  // The class record ties the name to Make, so FakeBar creates a RowsComboBtn for this entry.
  static const SECButtonClass rowsClass{"RowsComboBtn", &RowsComboBtn::Make};
  MakeBar({{&rowsClass, 40300, 0}});
  ZANComboBtn& combo = bar->Combo(0);
  CFeldInhalt beta;
  beta.SetKey(2);
  // Key 2 is written through kSetFieldValue, and kGetFieldValue reads back both the key and its
  // row's text "Beta".
  EXPECT_EQ(combo.SendMessage(ZANComboBtn::kSetFieldValue, 0, reinterpret_cast<LPARAM>(&beta)), 0);
  CFeldInhalt read;
  EXPECT_EQ(combo.SendMessage(ZANComboBtn::kGetFieldValue, 0, reinterpret_cast<LPARAM>(&read)), 0);
  EXPECT_EQ(read.GetKey(), 2);
  EXPECT_EQ(read.GetText(), "Beta");

  // After kRefill, the list holds one item and the value read is key 1, the first row.
  EXPECT_EQ(combo.SendMessage(ZANComboBtn::kRefill), 0);
  EXPECT_EQ(combo.GetCount(), 1);
  EXPECT_EQ(combo.SendMessage(ZANComboBtn::kGetFieldValue, 0, reinterpret_cast<LPARAM>(&read)), 0);
  EXPECT_EQ(read.GetKey(), 1);
}

}  // namespace
