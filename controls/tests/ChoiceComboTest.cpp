/*
 * Tests the choice combo on the "Choices" form with a fake class registered under the choice
 * combo's name, so the form's combos list rows held in memory. The fake's FetchFirst looks up a
 * key when there is no search, and otherwise restarts a wildcard scan that FetchNext continues
 * from a shared cursor. The tests cover the creation flags, criterion mode's silent preselection
 * and empty reading, typing with and without a range, and where a click drops the list.
 */
#include "controls/ChoiceCombo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/WildCompare.h"
#include "controls/tests/FieldFormTest.h"
#include "forms/UIClassFactory.h"

namespace {

using qv::test::FieldFormTest;

// A choice combo on rows held in memory: "*alle" with key 0 stands for no restriction.
class FakeChoiceCombo : public CChoiceCombo {
 public:
  static CUIWnd* Create() { return new FakeChoiceCombo; }
  UICreateFunction GetCreateFunction() const override { return &FakeChoiceCombo::Create; }

  bool FetchFirst(const char* search, CString& text, int32_t& key) override {
    // The cursor is reset first, so each search scans from row 0; a key lookup sets only the text
    // and leaves key as passed in.
    next_ = 0;
    if (search) return FetchNext(search, text, key);
    for (const auto& [rowKey, rowText] : rows_)
      if (rowKey == key) {
        text = rowText;
        return true;
      }
    return false;
  }
  bool FetchNext(const char* search, CString& text, int32_t& key) override {
    for (; next_ < rows_.size(); ++next_)
      if (StrNICmpWild(rows_[next_].second, search, static_cast<int>(std::strlen(search))) == 0) {
        text = rows_[next_].second;
        // The post-increment moves the cursor past the match, so the next call continues after it.
        key = rows_[next_++].first;
        return true;
      }
    return false;
  }

 private:
  std::vector<std::pair<int32_t, const char*>> rows_{{0, "*alle"}, {2, "ABC"}, {3, "ABD"}};
  size_t next_ = 0;
};

class ChoiceComboTest : public FieldFormTest {
 protected:
  void SetUp() override {
    FieldFormTest::SetUp();
    GetUIClassFactory().RegisterClass(&FakeChoiceCombo::Create, "CChoiceCombo");  // the form's choice combos
    Open("Choices");
  }
  CChoiceCombo& Combo(int id) { return Get<CChoiceCombo>(id); }
  std::string Search(int id) { return Combo(id).GetSearchText().GetString(); }
};

// Item 201 shows that one comma can end one word and begin the next, while 203 and 204 lack a
// leading or trailing comma and set nothing.
TEST_F(ChoiceComboTest, CreateParaSetsAFlagOnlyForItsWordBetweenCommas) {
  struct Expected {
    int id;
    bool freeInput, keepCase, criterion, range;
  };
  const Expected table[] = {
      {201, true, true, false, false},   // ",EDIT,NOUP,": the middle comma serves both
      {202, false, false, true, true},   // ",KRIT,RANGE,"
      {203, false, false, false, false},  // "EDIT,NOUP"
      {204, false, false, false, false},  // ",RANGE"
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(e.id);
    EXPECT_EQ(Combo(e.id).IsFreeInput(), e.freeInput);
    EXPECT_EQ(Combo(e.id).KeepsCase(), e.keepCase);
    EXPECT_EQ(Combo(e.id).IsCriterion(), e.criterion);
    EXPECT_EQ(Combo(e.id).IsRange(), e.range);
  }
}

TEST_F(ChoiceComboTest, TheCriterionKeyIsSelectedSilentlyAfterCreation) {
  CString text;
  ASSERT_GE(Combo(205).GetCurSel(), 0);
  Combo(205).GetLBText(Combo(205).GetCurSel(), text);
  EXPECT_EQ(text, "*alle");
  // No notification codes reach the dialog, so the preselection is silent.
  EXPECT_TRUE(dialog.CodesFor(Item(205)).empty());
  EXPECT_EQ(Combo(201).GetCurSel(), -1);  // not in criterion mode
}

TEST_F(ChoiceComboTest, InCriterionModeAnEmptyValueOrOneStartingWithAStarReadsEmpty) {
  CFeldInhalt value;
  EXPECT_EQ(Combo(205).GetValue(value), 1);  // "*alle" selected
  EXPECT_TRUE(value.GetText().IsEmpty());

  EXPECT_EQ(Combo(205).SetValue(CFeldInhalt()), 1);  // no row has key -1
  EXPECT_EQ(Combo(205).GetCurSel(), -1);
  EXPECT_EQ(Combo(205).GetValue(value), 1);
  EXPECT_TRUE(value.GetText().IsEmpty());

  value.SetKey(2);
  Combo(205).SetValue(value);
  // A real key selects its row and reads back with answer 0 and the row's text.
  EXPECT_EQ(Combo(205).GetValue(value), 0);
  EXPECT_EQ(value.GetText(), "ABC");
}

TEST_F(ChoiceComboTest, WithRangeATypedPatternEndingInAStarIsTheValueAndOnlyBackspaceWorks) {
  TypeInto(Item(202), "ab*");
  // Typed letters are uppercased in the search text, because this combo does not keep case.
  EXPECT_EQ(Search(202), "AB*");
  CFeldInhalt value;
  value.SetKey(7);
  // The pattern becomes the value's text, and the key stays as the caller set it, 7.
  EXPECT_EQ(Combo(202).GetValue(value), 0);
  EXPECT_EQ(value.GetText(), "AB*");
  EXPECT_EQ(value.GetKey(), 7);

  // Once the search ends in a star, further letters are ignored, and Backspace removes the star.
  TypeInto(Item(202), "c");
  EXPECT_EQ(Search(202), "AB*");
  Press(VK_BACK);
  EXPECT_EQ(Search(202), "AB");
}

TEST_F(ChoiceComboTest, WithoutRangeTheStarCannotBeTyped) {
  TypeInto(Item(205), "a*b");
  // The star is dropped, but the letters on either side of it are kept.
  EXPECT_EQ(Search(205), "AB");
}

TEST_F(ChoiceComboTest, AClickInTheTextAreaDoesNotDropTheListButOneOnTheArrowDoes) {
  CRect client;
  Combo(201).GetClientRect(&client);
  ::SendMessage(Item(201), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::SendMessage(Item(201), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpDialog();
  EXPECT_FALSE(Combo(201).GetDroppedState());
  // Focus moves to the combo even though the list stays closed.
  EXPECT_EQ(::GetFocus(), Item(201));

  ::SendMessage(Item(201), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 3, 5));
  PumpDialog();
  EXPECT_TRUE(Combo(201).GetDroppedState());
}

}  // namespace
