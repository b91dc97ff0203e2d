#include <gtest/gtest.h>

#include <string>

#include "controls/EditControl.h"
#include "controls/tests/EditFormTest.h"
#include "platform/win32/Sound.h"

namespace {

using qv::test::EditFormTest;

class EditControlTest : public EditFormTest {};

// A number's field drops nothing typed: its reading refuses a text that is no number of its
// type (UIEditTest), so "1.5" typed into a whole number is never taken as 15. Decimal
// fields turn "," into the decimal point; hexadecimal numbers, dates and arrays, whose
// reading makes no such check, keep their characters, and a character they refuse beeps
// and sends "zanError" (the id with bit 31) to the parent.
TEST_F(EditControlTest, NumberFieldsKeepEveryCharacterTypedAndTheOthersBeepAtOneTheyRefuse) {
  Open("Edits");
  struct Case {
    int id;
    const char* typed;
    const char* shown;
    size_t refused;
  };
  const Case cases[] = {
      {101, "1,5", "1.5", 0},   // type 14: both give the decimal point
      {101, "2.5", "2.5", 0},
      {115, "1,5", "1.5", 0},   // type 32
      {115, "1e2", "1e2", 0},
      {103, "1.5", "1.5", 0},   // type 1
      {108, "1,5", "1,5", 0},   // type 6
      {104, "-a7", "-a7", 0},   // type 2
      {109, "x", "x", 0},       // type 9
      {102, ",.", ",.", 0},     // type 29 (date): themselves
      {102, "1a", "1", 1},
      {105, "a7-", "7", 2},     // type 0x0102, an array, filters like type 2
      {106, "xFg", "xF", 1},    // type 4 (hexadecimal)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
    ::SetWindowText(Item(c.id), "");
    dialog.errors.clear();
    qv::ClearRecordedSounds();
    TypeInto(Item(c.id), c.typed);
    EXPECT_EQ(Text(Item(c.id)), c.shown);
    EXPECT_EQ(qv::RecordedSounds().size(), c.refused);
    ASSERT_EQ(dialog.errors.size(), c.refused);
    for (const auto& [wParam, lParam] : dialog.errors) {
      EXPECT_EQ(wParam, static_cast<WPARAM>(c.id) | 0x80000000u);
      EXPECT_EQ(lParam, reinterpret_cast<LPARAM>(Item(c.id)));
    }
    Press(VK_BACK);  // always passes
    EXPECT_EQ(Text(Item(c.id)), std::string(c.shown).substr(0, std::string(c.shown).size() - 1));
    ::SetWindowText(Item(c.id), "");  // the field may be left
  }
}

TEST_F(EditControlTest, TheDescribedFieldTypeChoosesTheFilter) {
  Open("Edits");
  EXPECT_EQ(Get<CEditControl>(105).GetFilterType(), 2);
  EXPECT_EQ(Get<CEditControl>(114).GetFilterType(), 27);
}

}  // namespace
