/*
 * Tests how the key combos map a field value to a selected item: CSelectCombo by item data, and
 * CSelectShortCut by the part of its item data before a 0x01 byte. SetUp opens the KeyCombos form
 * and fills both, and Check runs one KeyCase step: it sets a value, then compares the answer, the
 * selection and what the field reads back.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/SelectCombo.h"
#include "controls/SelectShortCut.h"
#include "controls/tests/ProductFormTest.h"
#include "forms/UICommands.h"

namespace {

using qv::test::ProductFormTest;

// One step on a key combo: the value set ("" for empty), the answer, the selection that
// follows and what the field then reads (1 and "" when empty).
struct KeyCase {
  const char* set;
  int answer;
  int selected;
  int readResult;
  const char* read;
};

class KeyCombosTest : public ProductFormTest {
 protected:
  void SetUp() override {
    ProductFormTest::SetUp();
    Open("KeyCombos");
    CSelectCombo& keys = Get<CSelectCombo>(302);
    // C carries key -1, which the test below shows reads as empty.
    const std::pair<const char*, int> items[] = {{"A", 1}, {"B", 2}, {"C", -1}};
    for (const auto& [text, key] : items)
      keys.SetItemData(keys.CComboBox::AddString(text), static_cast<DWORD_PTR>(static_cast<LONG_PTR>(key)));
    CSelectShortCut& shortCuts = Get<CSelectShortCut>(303);
    // Keys AB and ABC come before the 0x01 byte; Z has no such byte and so no key.
    shortCuts.AddItem("first", "AB\x01x");
    shortCuts.AddItem("second", "ABC\x01y");
    shortCuts.AddItem("third", "Z");
  }
  static CFeldInhalt Value(const char* text) {
    CFeldInhalt value;
    value.SetText(CString(text));
    return value;
  }
  static void Check(CUIWnd& combo, const KeyCase& c) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(combo.SetValue(Value(c.set)), c.answer);
    EXPECT_EQ(static_cast<int>(::SendMessage(combo.GetCWnd()->m_hWnd, CB_GETCURSEL, 0, 0)), c.selected);
    CFeldInhalt read;
    EXPECT_EQ(combo.GetValue(read), c.readResult);
    EXPECT_EQ(std::string(read.GetText().GetString()), c.read);
  }
};

TEST_F(KeyCombosTest, KeysSelectTheirItemAndAMissingKeyClearsTheSelection) {
  const KeyCase selectCombo[] = {
      {"2", 0, 1, 0, "2"},    // B
      {"-1", 0, 2, 1, ""},    // C reads empty
      {"2", 0, 1, 0, "2"},
      {"7", -1, -1, 1, ""},   // no stale B
      {"", 0, -1, 1, ""},
  };
  // Each step starts from the one before, so a failed lookup must clear the earlier selection.
  for (const KeyCase& c : selectCombo) Check(Get<CSelectCombo>(302), c);
  const KeyCase shortCut[] = {
      {"AB", 0, 0, 0, "AB"},  // not "ABC\x01"
      {"A", -1, -1, 1, ""},   // no stale AB
      {"Z", -1, -1, 1, ""},   // no 0x01 in its data
  };
  for (const KeyCase& c : shortCut) Check(Get<CSelectShortCut>(303), c);
  // "Z" is selectable by hand but still reads empty.
  Get<CSelectShortCut>(303).SetCurSel(2);
  CFeldInhalt read;
  EXPECT_EQ(Get<CSelectShortCut>(303).GetValue(read), 1);
}

TEST_F(KeyCombosTest, CellTextOfAKeyIsItsItemText) {
  // Formats key 2 as its item text B; an unknown key answers -1.
  CZANCmd_OnFormatWert known(Value("2"), 0);
  Get<CSelectCombo>(302).OnCmd(known);
  EXPECT_EQ(known.GetResult(), 0);
  EXPECT_EQ(std::string(known.text.GetString()), "B");
  CZANCmd_OnFormatWert unknown(Value("7"), 0);
  Get<CSelectCombo>(302).OnCmd(unknown);
  EXPECT_EQ(unknown.GetResult(), -1);
}

TEST_F(KeyCombosTest, ShortCutKeepsItsOwnCopyOfTheItemData) {
  std::string data = "Q\x01z";
  Get<CSelectShortCut>(303).AddItem("fourth", data);
  // Overwriting the caller's string after AddItem leaves the key Q findable.
  data = "garbage";
  EXPECT_EQ(Get<CSelectShortCut>(303).SetValue(Value("Q")), 0);
  CFeldInhalt read;
  EXPECT_EQ(Get<CSelectShortCut>(303).GetValue(read), 0);
  EXPECT_EQ(std::string(read.GetText().GetString()), "Q");
}

}  // namespace
