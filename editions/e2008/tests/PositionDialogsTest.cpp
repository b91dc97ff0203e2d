// The 2008 edition's position dialogs with the 2011 edition's forms: header number 2
// moves control 200 only, and the parcel division leaves it alone when showing a block.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calc/CalcRegistration.h"
#include "calc/RechParDialog.h"
#include "calc/tests/RechParFormTest.h"
#include "editions/common/GebaeudeEinmessungDialog.h"
#include "editions/common/GrenzDialog.h"
#include "editions/common/LageplanDialog.h"
#include "editions/common/tests/PositionDialogFixture.h"
#include "editions/e2008/Number2Handler.h"
#include "editions/e2008/PositionRecords.h"
#include "editions/e2008/ZerlegungDialog.h"

namespace qv::test {
namespace edition2008_dialogs {

// Runs the 2008 dialogs on the 2011 edition's forms, loaded once per suite. Put stores the record
// that each dialog then shows.
class Edition2008DialogsTest : public dialogs::PositionDialogFixture {
 protected:
  static void SetUpTestSuite() {
    PositionDialogFixture::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_EDITION2011_FORMS), 0);
  }

  // Stores the record as block 1 of its own type, with the record's own size.
  template <class Record>
  void Put(const Record& record) {
    ASSERT_EQ(store.PutBlock(Record::kType, 1, record.Bytes().data(), record.GetSize()), 0);
  }
  // Control 20004 is header number 2's check box; each click toggles it.
  static void ClickNumber2(CWnd& dialog) { Click(dialog, 20004); }
};

using dialogs::WithNumber2;

TEST_F(Edition2008DialogsTest, ClearingNumber2ClearsAndDisablesControl200AndLeavesAmount2InEveryPositionDialog) {
  // WithNumber2 records show 3 in control 300 and amount 2 as 9.90. Clearing number 2 empties 300
  // and disables 200 but keeps amount 2, and setting number 2 again enables 200.
  const auto check = [](CWnd& dialog) {
    EXPECT_EQ(TextOf(dialog, 300), "3");
    ClickNumber2(dialog);
    EXPECT_EQ(TextOf(dialog, 300), "");
    EXPECT_FALSE(IsEnabled(dialog, 200));
    EXPECT_EQ(TextOf(dialog, 20105), "9.90");
    ClickNumber2(dialog);
    EXPECT_TRUE(IsEnabled(dialog, 200));
  };
  // The three shared dialogs get the 2008 handler and their 2008 layout; the 2008 CZerlegungDialog
  // is run without either.
  const editions::Number2Handler handler = edition2008::FollowHeaderNumber2;
  {
    SCOPED_TRACE("boundary determination");
    Put(WithNumber2<edition2008::grenzfeststellung_t>());
    Run<editions::CGrenzDialog>("GrenzDialog", check, LayoutOf<edition2008::grenzfeststellung_t>(), handler);
  }
  {
    SCOPED_TRACE("site plan");
    Put(WithNumber2<edition2008::lageplan_t>());
    Run<editions::CLageplanDialog>("LageplanDialog", check, LayoutOf<edition2008::lageplan_t>(), handler);
  }
  {
    SCOPED_TRACE("building survey");
    Put(WithNumber2<edition2008::gebaeudeEinmessung_t>());
    Run<editions::CGebaeudeEinmessungDialog>("GebaeudeEinmessungDialog", check, edition2008::kGebaeudeLayout, handler);
  }
  {
    SCOPED_TRACE("parcel division");
    // The parcel division goes through the same check even though no handler argument is passed to
    // it.
    Put(WithNumber2<edition2008::zerlegungHaupt_t>());
    Run<edition2008::CZerlegungDialog>("ZerlegungDialog", check);
  }
}

// A new block: the header gives number 1 (UE) and not number 2 (UN). The field handler
// leaves amount 2 alone; the amounts follow their numbers' check boxes all the same.
TEST_F(Edition2008DialogsTest, EachHeaderNumbersCheckBoxEnablesItsAmountInEveryPositionDialog) {
  // Builds the check for one dialog. bindsNumber1 is false only for the site plan, so its check
  // covers only number 2 and amount 2 (20005).
  const auto check = [](bool bindsNumber1) {
    return [bindsNumber1](CWnd& dialog) {
      if (bindsNumber1) {
        // Number 1's amount (20002) starts enabled, and a click on check box 20101 disables it.
        EXPECT_TRUE(IsEnabled(dialog, 20002));
        ::SendMessage(::GetDlgItem(dialog.m_hWnd, 20101), BM_CLICK, 0, 0);
        PumpDialog(dialog.m_hWnd);
        EXPECT_FALSE(IsEnabled(dialog, 20002));
      }
      // Nothing is stored, so amount 2 starts disabled; a click on number 2 enables it.
      EXPECT_FALSE(IsEnabled(dialog, 20005));
      ClickNumber2(dialog);
      EXPECT_TRUE(IsEnabled(dialog, 20005));
    };
  };
  const editions::Number2Handler handler = edition2008::FollowHeaderNumber2;
  {
    SCOPED_TRACE("boundary determination");
    Run<editions::CGrenzDialog>("GrenzDialog", check(true), LayoutOf<edition2008::grenzfeststellung_t>(), handler);
  }
  {
    SCOPED_TRACE("site plan");
    Run<editions::CLageplanDialog>("LageplanDialog", check(false), LayoutOf<edition2008::lageplan_t>(), handler);
  }
  {
    SCOPED_TRACE("building survey");
    Run<editions::CGebaeudeEinmessungDialog>("GebaeudeEinmessungDialog", check(true), edition2008::kGebaeudeLayout, handler);
  }
  {
    SCOPED_TRACE("parcel division");
    Run<edition2008::CZerlegungDialog>("ZerlegungDialog", check(true));
  }
}

// A parcel division stored with 1200 in control 101, 5 in control 200 and number 2 at 0. Showing
// it must keep 5 in 300 and 200 enabled, because the handler does not run on show.
TEST_F(Edition2008DialogsTest, ShowingAParcelDivisionLeavesControl200AsStored) {
  using edition2008::zerlegungHaupt_t;
  zerlegungHaupt_t record;
  record.SetNumber(zerlegungHaupt_t::kWert1, 1200);
  record.SetNumber(zerlegungHaupt_t::kWert200, 5);
  Put(record);
  Run<edition2008::CZerlegungDialog>("ZerlegungDialog", [](CWnd& dialog) {
    EXPECT_EQ(TextOf(dialog, 101), "1200");
    EXPECT_EQ(TextOf(dialog, 300), "5") << "number 2 is 0, but the handler did not run";
    EXPECT_TRUE(IsEnabled(dialog, 200));
  });
}

}  // namespace edition2008_dialogs
}  // namespace qv::test
