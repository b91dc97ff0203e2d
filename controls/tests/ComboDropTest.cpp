/*
 * Tests the drop combo and the drop edit on the "Drops" form. It covers setting values with and
 * without the add-typed-text switch, taking over typed text, per-item tips kept through sorting
 * and deletion, and the tool tip shown for a tip or a text too wide to fit. It also covers the
 * dropped list's width with tabs expanded and the drop edit's typed number input. ItemsOf reads
 * every list entry back as a string, so lists can be compared whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ComboDrop.h"
#include "controls/EditDrop.h"
#include "controls/tests/EditFormTest.h"
#include "forms/UIInputError.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/TextDrawing.h"

namespace {

using qv::test::EditFormTest;
using Items = std::vector<std::string>;

class ComboDropTest : public EditFormTest {
 protected:
  void SetUp() override {
    EditFormTest::SetUp();
    Open("Drops");
  }
  CComboDrop& Combo(int id) { return Get<CComboDrop>(id); }
  static Items ItemsOf(CComboBox& combo) {
    Items items;
    CString text;
    for (int i = 0; i < combo.GetCount(); ++i) {
      combo.GetLBText(i, text);
      items.emplace_back(text.GetString());
    }
    return items;
  }
};

TEST_F(ComboDropTest, SetValueSelectsAnEqualItemAddsAnAbsentOneOnlyWithTheSwitchAndClearsOnEmpty) {
  struct Case {
    bool addTypedText;
    const char* value;
    int answer;
    const char* selected;  // null: nothing
    size_t count;
  };
  // Each case starts from Anna and Bert with Anna selected. An equal item is found without regard
  // to case. With the switch, an absent text such as An is added and selected. Without it, a
  // prefix selects the item it begins, and an absent text answers -1 and clears the selection.
  // Empty always clears.
  const Case cases[] = {
      {true, "bert", 0, "Bert", 2},  {true, "An", 0, "An", 3},      {true, "Zoe", 0, "Zoe", 3},
      {true, "", 0, nullptr, 2},     {false, "bert", 0, "Bert", 2}, {false, "An", 0, "Anna", 2},
      {false, "Zoe", -1, nullptr, 2}, {false, "", 0, nullptr, 2},
  };
  CComboDrop& combo = Combo(301);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.addTypedText << " '" << c.value << "'");
    combo.ResetEntries();
    combo.AddEntry("Anna", nullptr, -1);
    combo.AddEntry("Bert", nullptr, -1);
    combo.SetCurSel(0);
    combo.SetAddTypedText(c.addTypedText);
    EXPECT_EQ(combo.SetValue(CFeldInhalt(c.value)), c.answer);
    CString text;
    if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_EQ(std::string(text.GetString()), c.selected ? c.selected : "");
    EXPECT_EQ(combo.GetCurSel() >= 0, c.selected != nullptr);
    EXPECT_EQ(static_cast<size_t>(combo.GetCount()), c.count);
  }
}

TEST_F(ComboDropTest, ValidateTakesOverTypedTextOnceAndGetValueTrims) {
  CComboDrop& combo = Combo(301);
  combo.AddEntry("Anna", nullptr, -1);
  ::SetWindowText(Item(301), " Neu ");
  EXPECT_EQ(combo.Validate(), 0);
  // The second call adds nothing, since the typed text is already an item.
  EXPECT_EQ(combo.Validate(), 0);
  // The surrounding blanks are trimmed before the text becomes an item.
  EXPECT_EQ(ItemsOf(combo), (Items{"Anna", "Neu"}));
  CFeldInhalt value;
  EXPECT_EQ(combo.GetValue(value), 0);
  EXPECT_EQ(value.GetText(), "Neu");
  combo.SetCurSel(-1);
  ::SetWindowText(Item(301), "  ");
  // Blank text with no selection reads as empty and answers 1.
  EXPECT_EQ(combo.GetValue(value), 1);
}

TEST_F(ComboDropTest, EachItemKeepsItsOwnTipInASortedComboAndLongTipsAreCut) {
  CComboDrop& combo = Combo(302);
  combo.AddEntry("Bert", "tip B", -1);
  combo.AddEntry("Anna", "tip A", -1);
  // Item data above 16 bits, here 70000, is kept whole.
  combo.AddEntry("Carl", "tip C", 70000);
  EXPECT_EQ(ItemsOf(combo), (Items{"Anna", "Bert", "Carl"}));
  EXPECT_EQ(combo.GetItemTip(0), "tip A");
  EXPECT_EQ(combo.GetItemTip(1), "tip B");
  EXPECT_EQ(combo.GetItemTip(2), "tip C");
  EXPECT_EQ(combo.GetItemData(2), 70000u);
  combo.DeleteEntry(0);
  // Tips move with their items when an earlier item is deleted.
  EXPECT_EQ(combo.GetItemTip(0), "tip B");
  EXPECT_EQ(combo.GetItemTip(1), "tip C");

  const std::string longTip(100, 't');
  combo.SetFieldValueWithTip(CFeldInhalt("Bert"), longTip.c_str());
  // A 100-character tip is cut to 79 characters, both for the selection and for the tool tip.
  EXPECT_EQ(combo.GetSelectionTip().GetLength(), 79);
  EXPECT_EQ(combo.GetToolTipText().GetLength(), 79);
}

TEST_F(ComboDropTest, TheToolTipShowsOnlyATipOrATextThatDoesNotFit) {
  CComboDrop& combo = Combo(301);
  combo.AddEntry("Kurz", nullptr, -1);
  combo.AddEntry("Mit Tipp", "Hilfe", -1);
  combo.AddEntry(std::string(40, 'W').c_str(), nullptr, -1);
  combo.SetFieldValueWithKey(CFeldInhalt("Kurz"), nullptr);
  // A short text without a tip gives no tool tip.
  EXPECT_EQ(combo.GetToolTipText(), "");
  combo.SetFieldValueWithKey(CFeldInhalt("Mit Tipp"), nullptr);
  EXPECT_EQ(combo.GetToolTipText(), "Hilfe");
  combo.SetFieldValueWithKey(CFeldInhalt(std::string(40, 'W').c_str()), nullptr);
  // Forty W characters do not fit the field, so the text itself becomes the tip.
  EXPECT_EQ(combo.GetToolTipText(), std::string(40, 'W').c_str());
}

// An entry with a tab is drawn with the tab going to the next tab stop; the list is as wide
// as that, so no entry ends under the list's edge.
TEST_F(ComboDropTest, TheDroppedListFitsItsWidestEntryWithItsTabsExpanded) {
  CComboDrop& combo = Combo(301);
  const CString entry = "1\tMEYER, Hannelore Meyer, Am Deich 12, 28215 Bremen";
  combo.AddEntry("Kurz", nullptr, -1);
  combo.AddEntry(entry, nullptr, -1);
  const HDC dc = ::GetDC(Item(301));
  ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(Item(301), WM_GETFONT, 0, 0)));
  // With no tab stops given, default stops are used, and the low word of the result is the drawn
  // width.
  const int drawn = LOWORD(::GetTabbedTextExtent(dc, entry, entry.GetLength(), 0, nullptr));
  ::ReleaseDC(Item(301), dc);
  combo.ShowDropDown(TRUE);
  PumpDialog();
  EXPECT_GT(combo.SendMessage(CB_GETDROPPEDWIDTH), drawn);
  combo.ShowDropDown(FALSE);
}

TEST_F(ComboDropTest, TheComboShowsItsToolTipWhenThePointerRests) {
  CComboDrop& combo = Combo(301);
  combo.AddEntry("Mit Tipp", "Hilfe", -1);
  combo.AddEntry("Kurz", nullptr, -1);
  ASSERT_NE(combo.GetToolTip(), nullptr);
  const HWND tip = combo.GetToolTip()->m_hWnd;
  struct Case {
    const char* value;
    bool shown;
    const char* text;
  };
  for (const Case& c : {Case{"Mit Tipp", true, "Hilfe"}, Case{"Kurz", false, ""}}) {
    SCOPED_TRACE(c.value);
    combo.SetFieldValueWithKey(CFeldInhalt(c.value), nullptr);
    ::SendMessage(Item(301), WM_MOUSEMOVE, 0, MAKELPARAM(c.shown ? 5 : 6, 5));
    // Advancing the test clock by the double-click time lets the hover delay pass without waiting.
    clock.Advance(::GetDoubleClickTime());
    PumpDialog();
    EXPECT_EQ(::IsWindowVisible(tip) != FALSE, c.shown);
    if (c.shown) {
      EXPECT_EQ(Text(tip), c.text);
    }
    ::SendMessage(Item(301), WM_LBUTTONDOWN, 0, MAKELPARAM(6, 5));  // hides the tip
  }
}

TEST_F(ComboDropTest, TheDroppedListShowsEachItemsOwnTipBeforeAndAfterADeletion) {
  CComboDrop& combo = Combo(302);
  combo.AddEntry("Bert", "tip B", -1);
  combo.AddEntry("Anna", "tip A", -1);
  combo.AddEntry("Carl", "tip C", -1);
  ::SetFocus(Item(302));
  PumpDialog();
  auto tipsShown = [&] {
    // F4 drops the list, and Escape at the end closes it again for the next call.
    Press(VK_F4);
    CTipListBox* list = combo.GetTipList();
    std::vector<std::string> shown;
    // A missing list or tool tip gives an empty result, so the expectation reports the difference.
    if (!list || !list->m_hWnd || !list->GetToolTip()) return shown;
    for (int i = 0; i < combo.GetCount(); ++i) {
      RECT item;
      list->GetItemRect(i, &item);
      // The point lies just inside each item's top-left corner.
      list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(item.left + 3, item.top + 2));
      clock.Advance(::GetDoubleClickTime());
      PumpDialog();
      shown.push_back(Text(list->GetToolTip()->m_hWnd));
    }
    Press(VK_ESCAPE);
    return shown;
  };
  // The list is sorted, so the tips come back in Anna, Bert, Carl order.
  EXPECT_EQ(tipsShown(), (std::vector<std::string>{"tip A", "tip B", "tip C"}));
  combo.DeleteEntry(0);
  EXPECT_EQ(tipsShown(), (std::vector<std::string>{"tip B", "tip C"}));
}

// Typed, as every number field: what it cannot take is refused when it is read, not dropped.
TEST_F(ComboDropTest, TheDropEditIsATypedEditField) {
  CEditDrop& edit = Get<CEditDrop>(303);
  EXPECT_EQ(edit.GetFilterType(), 2);
  TypeInto(Item(303), "a1");
  EXPECT_EQ(Text(Item(303)), "a1");
  CFeldInhalt value;
  // Reading refuses the text with -1 and leaves the error text for the form.
  EXPECT_EQ(edit.GetValue(value), -1);
  EXPECT_EQ(GetInputErrorText(), "Keine ganze Zahl");
}

}  // namespace
