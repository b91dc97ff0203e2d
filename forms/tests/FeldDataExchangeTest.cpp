#include "forms/FeldDataExchange.h"

#include <gtest/gtest.h>

#include "forms/tests/FormTest.h"

namespace qv::test {
namespace {

// The probe form "F" whose members are exchanged by the typed functions only.
class TypedDialog : public DataDialog {
 public:
  TypedDialog() { firstBound = 110; }
  void DoDataExchange(CUIDataExchange& dx) override {
    DataDialog::DoDataExchange(dx);
    restricted = !DDX_FeldBool(dx, 101, flag);
    DDX_FeldUInt(dx, 150, number);  // no such control
    DDX_FeldDate(dx, 102, date);
  }
  BYTE flag = 5;
  uint32_t number = 77;
  CDatum date;
  bool restricted = false;
};

class FeldDataExchangeTest : public FormTest {};

TEST_F(FeldDataExchangeTest, TypedMembersBothWays) {
  TypedDialog dialog;
  Open(dialog);
  ASSERT_EQ(dialog.UpdateData(FALSE, 0), 0);
  CString text;
  Field(dialog, 101).GetWindowText(text);
  EXPECT_EQ(text, "1");
  EXPECT_FALSE(dialog.restricted);

  // Restricted to another control: the member stays.
  dialog.flag = 9;
  dialog.UpdateData(TRUE, 102);
  EXPECT_TRUE(dialog.restricted);
  EXPECT_EQ(dialog.flag, 9);

  // Saving: a missing control leaves its member alone.
  Field(dialog, 101).SetWindowText("0");
  Field(dialog, 102).SetWindowText("");
  EXPECT_EQ(dialog.UpdateData(TRUE, 0), 0);
  EXPECT_EQ(dialog.flag, 0);
  EXPECT_EQ(dialog.number, 77u);
}

TEST_F(FeldDataExchangeTest, AValueThatIsNoDateFailsTheExchangeWithAnInputError) {
  TypedDialog dialog;
  Open(dialog);
  dialog.UpdateData(FALSE, 0);
  Field(dialog, 102).SetWindowText("123");
  status.calls.clear();
  EXPECT_EQ(dialog.UpdateData(TRUE, 0), -1);
  ASSERT_FALSE(status.calls.empty());
  EXPECT_EQ(status.calls.back().text, "Datum ist falsch geschrieben");
  EXPECT_EQ(dialog.UpdateData(FALSE, 0), 0);  // and the program goes on
}

}  // namespace
}  // namespace qv::test
