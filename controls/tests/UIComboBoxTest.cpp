/*
 * Checks CUIComboBox on the "Combos" form through EditFormTest, plus its static GetDropdownRect on
 * a bare description. The fixture reads a combo's items in list order and filters the dialog's
 * notifications for one window down to Modify, ModifyComplete and Return, in the order heard, so
 * the key tests compare just those. Cases cover ordering by field type, FindString on sorted and
 * unsorted lists, confirmed selections, and the flags and type filter passed on to the edit part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/UIComboBox.h"
#include "controls/tests/EditFormTest.h"
#include "forms/UICtrl.h"

namespace {

using qv::test::EditFormTest;
using Items = std::vector<std::string>;

class UIComboBoxTest : public EditFormTest {
 protected:
  CUIComboBox& Combo(int id) { return Get<CUIComboBox>(id); }
  // Walks indexes 0 to GetCount() - 1 with GetLBText, so the vector keeps the list's display
  // order.
  static Items ItemsOf(CComboBox& combo) {
    Items items;
    CString text;
    for (int i = 0; i < combo.GetCount(); ++i) {
      combo.GetLBText(i, text);
      items.emplace_back(text.GetString());
    }
    return items;
  }
  // The Modify, ModifyComplete and Return notifications the form heard about the window.
  std::vector<int32_t> Heard(HWND window) const {
    std::vector<int32_t> codes;
    for (int32_t code : dialog.CodesFor(window))
      if (code == kNotifyModify || code == kNotifyModifyComplete || code == kNotifyReturn) codes.push_back(code);
    return codes;
  }
};

// The 100 x 20 field gives a field height of 20 and a list starting at 20. Ten lines give 252,
// twelve lines of 21; a missing, non-numeric or zero count gives 147.
TEST(ComboDropdownRectTest, TheListHasRoomForTheDescribedLinesPlusTwo) {
  struct Case {
    const char* lines;  // null: no property
    DWORD style;
    int height;
  };
  const Case cases[] = {{nullptr, 0, 147}, {"x", 0, 147}, {"0", 0, 147},
                        {"10", 0, 252},    {nullptr, CBS_OWNERDRAWFIXED, 161}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines ? c.lines : "none");
    CUICtrl description;
    description.SetStyle(WS_CHILD | CBS_DROPDOWNLIST | c.style);
    description.GetLayout().placed = CRect(1000, 2000, 11000, 4000);  // 100 x 20 pixels
    if (c.lines) description.SetProperty("DropdownLines", c.lines);
    RECT rect;
    int fieldHeight = 0;
    CUIComboBox::GetDropdownRect(description, rect, fieldHeight);
    EXPECT_EQ(fieldHeight, 20);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.bottom - rect.top, c.height);
  }
}

// Combo 202 sorts its strings alphabetically, but number combo 203 keeps 9, 10, 11 in numeric
// order, where plain text order would put "9" last.
TEST_F(UIComboBoxTest, SortedCombosKeepTheOrderOfTheFieldTypesValues) {
  Open("Combos");
  CUIComboBox& bytes = Combo(202);
  for (const char* text : {"B", "D", "A", "C", "E"}) bytes.AddString(text);
  EXPECT_EQ(ItemsOf(bytes), (Items{"A", "B", "C", "D", "E"}));

  CUIComboBox& numbers = Combo(203);
  for (const char* text : {"9", "10", "11"}) numbers.AddString(text);
  EXPECT_EQ(ItemsOf(numbers), (Items{"9", "10", "11"}));
  EXPECT_EQ(numbers.FindString(-1, "9"), 0);
  EXPECT_EQ(numbers.FindString(-1, "10"), 1);
  EXPECT_EQ(numbers.FindString(-1, "11"), 2);
}

// Unsorted 201 finds "ber" as a prefix, ignoring case, at index 1 after "Bonn"; sorted 202, where
// "Berlin" moves to index 0, matches only the exact text.
TEST_F(UIComboBoxTest, UnsortedFindsAPrefixWithoutCaseSortedOnlyAnEqualItem) {
  Open("Combos");
  for (int id : {201, 202})
    for (const char* text : {"Bonn", "Berlin"}) Combo(id).AddString(text);
  EXPECT_EQ(Combo(201).FindString(-1, "ber"), 1);
  EXPECT_EQ(Combo(202).FindString(-1, "ber"), CB_ERR);
  EXPECT_EQ(Combo(202).FindString(-1, "Ber"), CB_ERR);
  EXPECT_EQ(Combo(202).FindString(-1, "Berlin"), 0);
}

// Starting from selection 0, combo 204 hears Return after a confirmed selection, before or after
// ModifyComplete depending on the keys, and only Modify notices after Escape; 205 and 206 never
// hear Return.
TEST_F(UIComboBoxTest, AConfirmedSelectionActsAsReturnOnlyWithReturnOnSelOk) {
  Open("Combos");
  struct Case {
    int id;
    std::vector<UINT> keys;
    std::vector<int32_t> heard;
  };
  const Case cases[] = {
      {204, {VK_F4, VK_DOWN, VK_RETURN}, {kNotifyModify, kNotifyModifyComplete, kNotifyReturn}},
      {204, {VK_DOWN}, {kNotifyModify, kNotifyReturn, kNotifyModifyComplete}},
      {204, {VK_F4, VK_DOWN, VK_ESCAPE}, {kNotifyModify, kNotifyModify}},  // browsed, then brought back
      {205, {VK_F4, VK_DOWN, VK_RETURN}, {kNotifyModify, kNotifyModifyComplete}},
      {205, {VK_DOWN}, {kNotifyModify, kNotifyModifyComplete}},
      {206, {VK_F4, VK_DOWN, VK_RETURN}, {kNotifyModify, kNotifyModifyComplete}},
      {206, {VK_DOWN}, {kNotifyModify, kNotifyModifyComplete}},
  };
  for (int id : {204, 205, 206})
    for (const char* text : {"eins", "zwei", "drei", "vier"}) Combo(id).AddString(text);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " keys " << c.keys.size());
    ::SetFocus(Item(c.id));
    PumpDialog();
    Combo(c.id).SetCurSel(0);
    // Cleared so the check below proves the keys set kUIEntered again.
    Combo(c.id).ClearUIFlags(kUIEntered);
    dialog.notifications.clear();
    bool enteredAtModify = false;
    for (UINT key : c.keys) {
      Press(key);
      // Captured at the first key after which a notice is heard, so kUIEntered must already be set
      // by then.
      if (!enteredAtModify && !Heard(Item(c.id)).empty()) enteredAtModify = Combo(c.id).TestUIFlags(kUIEntered);
    }
    EXPECT_EQ(Heard(Item(c.id)), c.heard);
    EXPECT_TRUE(enteredAtModify);
  }
}

// Flags set on number combo 203 appear on its edit part together with kUIFocusToParent, and the
// edit's filter follows the combo's type, so "1a2" types as "12"; kUIDisabled makes the edit part
// read-only and clearing it undoes that.
TEST_F(UIComboBoxTest, FlagsReturnFieldAndCellControlReachTheEditPartWhichFiltersByTheCombosType) {
  Open("Combos");
  CUIComboBox& numbers = Combo(203);
  numbers.SetUIFlags(kUIWantsTab | kUIReturnField);
  auto* edit = dynamic_cast<CEditControl*>(numbers.GetEditPart());
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->TestUIFlags(kUIWantsTab));
  EXPECT_TRUE(edit->TestUIFlags(kUIReturnField));
  EXPECT_TRUE(edit->TestUIFlags(kUIFocusToParent));
  EXPECT_EQ(edit->GetFilterType(), 6);
  EXPECT_EQ(dynamic_cast<CEditControl*>(Combo(202).GetEditPart())->GetFilterType(), 27);
  TypeInto(Item(203), "1a2");
  EXPECT_EQ(Text(Item(203)), "12");

  // Flag 16 turns the edit part read-only.
  numbers.SetUIFlags(kUIDisabled);
  EXPECT_TRUE(edit->GetStyle() & ES_READONLY);
  numbers.ClearUIFlags(kUIDisabled);
  EXPECT_FALSE(edit->GetStyle() & ES_READONLY);
}

}  // namespace
