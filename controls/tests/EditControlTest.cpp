#include <gtest/gtest.h>

#include <string>

#include "controls/EditControl.h"
#include "controls/tests/EditFormTest.h"

namespace {

using qv::test::EditFormTest;

class EditControlTest : public EditFormTest {};

TEST_F(EditControlTest, TheFilterInsertsDecimalPointsRefusesWhatTheTypeCannotTakeAndPassesBackspace) {
  Open("Edits");
  struct Case {
    int id;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {101, "1,5", "1.5"},  // type 14: both give the decimal point
      {101, "2.5", "2.5"},
      {102, ",.", ",."},    // type 29 (date): themselves
      {103, ",.", ""},      // type 1: refused
      {104, "a7", "7"},     // type 2: letters refused
      {105, "a7-", "7"},    // type 0x0102 filters like type 2
      {106, "xFg", "xF"},   // type 4 (hexadecimal)
      {103, "-12", "-12"},  // signed
      {115, "1,5", "1.5"},  // type 32: the decimal point, and nothing is dropped:
      {115, "1e2", "1e2"},  // its reading refuses a text that is no such number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ::SetWindowText(Item(c.id), "");
    TypeInto(Item(c.id), c.typed);
    EXPECT_EQ(Text(Item(c.id)), c.shown);
    if (c.id == 103) {
      Press(VK_BACK);  // always passes
      EXPECT_EQ(Text(Item(c.id)), c.shown[0] ? "-1" : "");
    }
    ::SetWindowText(Item(c.id), "");  // the field may be left
  }
}

TEST_F(EditControlTest, ARefusedCharacterSendsZanErrorWithTheIdAndBit31ToTheParent) {
  Open("Edits");
  TypeInto(Item(104), "a");
  ASSERT_EQ(dialog.errors.size(), 1u);
  EXPECT_EQ(dialog.errors[0].first, 104u | 0x80000000u);
  EXPECT_EQ(dialog.errors[0].second, reinterpret_cast<LPARAM>(Item(104)));
  TypeInto(Item(104), "5");
  EXPECT_EQ(dialog.errors.size(), 1u);
}

TEST_F(EditControlTest, TheDescribedFieldTypeChoosesTheFilter) {
  Open("Edits");
  EXPECT_EQ(Get<CEditControl>(105).GetFilterType(), 2);
  EXPECT_EQ(Get<CEditControl>(114).GetFilterType(), 27);
}

}  // namespace
