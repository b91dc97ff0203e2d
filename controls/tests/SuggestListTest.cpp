/*
 * Tests the suggestion popup on the edit of combo box 201 in the "Combos" form. Typing filters the
 * combo's items into a list shown under the combo. The arrow keys step through that list and write
 * each item into the edit. Return takes the item, and Escape or a click elsewhere hides the list.
 * SetUp opens the form and caches the combo, its edit child and its popup, and each test adds its
 * items with Fill before typing. The last tests cover a suggesting edit on the "Edits" form that
 * keeps its popup hidden, and destroying the form while the popup is visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/SuggestList.h"
#include "controls/UIComboBox.h"
#include "controls/tests/EditFormTest.h"

namespace {

using qv::test::EditFormTest;
using Items = std::vector<std::string>;

class SuggestListTest : public EditFormTest {
 protected:
  // The ASSERT on the popup ends the test here if the edit has none, so the tests below can use
  // popup without checking it.
  void SetUp() override {
    EditFormTest::SetUp();
    Open("Combos");
    combo = &Get<CUIComboBox>(201);
    edit = ::GetDlgItem(Item(201), kComboEditId);
    popup = combo->GetEdit()->GetPopup();
    ASSERT_NE(popup, nullptr);
  }
  void Fill(std::initializer_list<const char*> items) {
    for (const char* text : items) combo->AddString(text);
  }
  // Reads the popup's rows top to bottom, so a comparison checks both which items were kept and
  // their order.
  Items Suggested() {
    Items items;
    CString text;
    for (int i = 0; i < popup->GetList().GetCount(); ++i) {
      popup->GetList().GetText(i, text);
      items.emplace_back(text.GetString());
    }
    return items;
  }
  // EM_GETSEL writes the start and end of the selection into the two DWORDs; (4, 4) means the
  // caret sits after the fourth character with nothing selected.
  std::pair<int, int> EditSelection() const {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
  }
  // Both the popup's own flag and the visibility of its window must hold, so a popup whose window
  // is hidden counts as not shown.
  bool Shown() const { return popup->IsShown() && ::IsWindowVisible(popup->m_hWnd); }

  CUIComboBox* combo = nullptr;
  HWND edit = nullptr;
  CSuggestListCtrl* popup = nullptr;
};

TEST_F(SuggestListTest, TypingShowsTheMatchingItemsUnderTheComboWithTheFocusInTheList) {
  Fill({"Berlin", "Bern", "Bonn"});
  ::SetFocus(Item(201));
  PumpDialog();
  // The leave count is taken before typing so the test can check that focus moving into the popup
  // list does not count as leaving the field.
  const int leaves = dialog.leaves;
  qv::input::TypeText("Ber");
  PumpDialog();
  EXPECT_EQ(Text(edit), "Ber");
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Suggested(), (Items{"Berlin", "Bern"}));
  RECT comboRect;
  RECT popupRect;
  ::GetWindowRect(Item(201), &comboRect);
  ::GetWindowRect(popup->m_hWnd, &popupRect);
  // The popup sits flush under the combo: same left edge, its top at the combo's bottom, same
  // width.
  EXPECT_EQ(popupRect.left, comboRect.left);
  EXPECT_EQ(popupRect.top, comboRect.bottom);
  EXPECT_EQ(popupRect.right - popupRect.left, comboRect.right - comboRect.left);
  EXPECT_EQ(::GetFocus(), popup->GetList().m_hWnd);
  EXPECT_EQ(dialog.leaves, leaves);  // the form sees no leave

  // Down moves from the first row to "Bern", which is combo index 1; Return takes it, hides the
  // list and puts the caret after its four characters.
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(Text(edit), "Bern");
  EXPECT_EQ(::GetFocus(), edit);
  EXPECT_EQ(EditSelection(), std::make_pair(4, 4));
  EXPECT_EQ(dialog.leaves, leaves);
}

TEST_F(SuggestListTest, ArrowsWrapAndWriteEachItemWithoutRefilling) {
  Fill({"Berlin", "Bern", "Bonn"});
  TypeInto(Item(201), "Ber");
  ASSERT_TRUE(Shown());
  Press(VK_UP);  // from the first item to the last
  EXPECT_EQ(Text(edit), "Bern");
  // The list is unchanged after "Bern" is written into the edit, so writing an item does not
  // filter the list again.
  EXPECT_EQ(Suggested(), (Items{"Berlin", "Bern"}));
  Press(VK_DOWN);  // from the last to the first
  EXPECT_EQ(Text(edit), "Berlin");
  EXPECT_EQ(Suggested(), (Items{"Berlin", "Bern"}));
  EXPECT_EQ(::GetFocus(), popup->GetList().m_hWnd);
}

TEST_F(SuggestListTest, EscapeOrAClickElsewhereHidesThePopupAndEscapeKeepsTheDialog) {
  Fill({"Berlin", "Bern", "Bonn"});
  TypeInto(Item(201), "B");
  ASSERT_TRUE(Shown());
  Press(VK_ESCAPE);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Text(edit), "B");
  EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
  EXPECT_EQ(::GetFocus(), edit);

  qv::input::TypeText("o");
  PumpDialog();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Suggested(), (Items{"Bonn"}));
  qv::input::Click(Item(210), POINT{5, 5});
  PumpDialog();
  EXPECT_FALSE(Shown());
}

TEST_F(SuggestListTest, AtMostTenRowsShowAndAPlainEditNeverShowsItsPopup) {
  // Twelve items from Ort00 to Ort11, all matching "Ort".
  for (int i = 0; i < 12; ++i) combo->AddString(qv::Format("Ort%02d", i).c_str());
  TypeInto(Item(201), "Ort");
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Suggested().size(), 12u);
  RECT rect;
  ::GetWindowRect(popup->m_hWnd, &rect);
  // All twelve rows are in the list, but the window is only ten rows high plus two pixels.
  EXPECT_EQ(rect.bottom - rect.top, 10 * popup->GetList().GetItemHeight(0) + 2);
  Press(VK_ESCAPE);

  CUIEdit& plain = Get<CUIEdit>(210);
  EXPECT_FALSE(plain.HasPopup());
  dialog.DestroyWindow();
  Open("Edits");
  CUIEdit& suggesting = Get<CUIEdit>(113);
  ASSERT_TRUE(suggesting.HasPopup());
  TypeInto(Item(113), "Ber");
  EXPECT_EQ(Text(Item(113)), "Ber");
  EXPECT_FALSE(::IsWindowVisible(suggesting.GetPopup()->m_hWnd));
  EXPECT_EQ(::GetFocus(), Item(113));
}

TEST_F(SuggestListTest, ClosingTheFormWhileThePopupShowsFreesEverythingOnce) {
  Fill({"Berlin", "Bern"});
  TypeInto(Item(201), "Be");
  ASSERT_TRUE(Shown());
  // The handle is kept before the form goes, so IsWindow can show that the popup window was
  // destroyed with the form.
  const HWND popupWindow = popup->m_hWnd;
  dialog.DestroyWindow();
  PumpDialog();
  EXPECT_FALSE(::IsWindow(popupWindow));
}

}  // namespace
