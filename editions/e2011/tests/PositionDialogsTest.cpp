/*
 * Drives the 2011 edition's position dialogs through their forms. The fixture registers the calc
 * classes and loads this edition's form descriptions once per suite. A test may put a block into
 * the fixture's store, runs a dialog with a callback that enters text, clicks controls and presses
 * OK, then reads the block back to check each stored field. The local subclasses build the shared
 * dialogs with this edition's layouts, and all of them except the certificate dialog also take
 * FollowHeaderNumber2, so control 200 and amount 2 (20005) track header number 2's check box
 * (20004).
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/CalcRegistration.h"
#include "calc/RechParDialog.h"
#include "calc/tests/RechParFormTest.h"
#include "editions/common/tests/PositionDialogFixture.h"
#include "editions/common/BescheinigungsDialog.h"
#include "editions/common/GebaeudeEinmessungDialog.h"
#include "editions/common/GrenzDialog.h"
#include "editions/common/LageplanDialog.h"
#include "editions/e2011/GrenzauskunftDialog.h"
#include "editions/e2011/Number2Handler.h"
#include "editions/e2011/PositionRecords.h"
#include "editions/e2011/ZerlegungDialog.h"
#include "platform/win32/Input.h"

namespace qv::test {
namespace {

using namespace edition2011;

// The shared dialogs as this edition's position commands make them.
struct CBescheinigungsDialog : editions::CBescheinigungsDialog {
  CBescheinigungsDialog() : editions::CBescheinigungsDialog(LayoutOf<bescheinigung_t>()) {}
};
struct CGrenzDialog : editions::CGrenzDialog {
  CGrenzDialog() : editions::CGrenzDialog(LayoutOf<grenzfeststellung_t>(), FollowHeaderNumber2) {}
};
struct CLageplanDialog : editions::CLageplanDialog {
  CLageplanDialog() : editions::CLageplanDialog(LayoutOf<lageplan_t>(), FollowHeaderNumber2) {}
};
struct CGebaeudeEinmessungDialog : editions::CGebaeudeEinmessungDialog {
  CGebaeudeEinmessungDialog() : editions::CGebaeudeEinmessungDialog(kGebaeudeLayout, FollowHeaderNumber2) {}
};

class Edition2011DialogsTest : public dialogs::PositionDialogFixture {
 protected:
  // Order matters: the base set-up runs first, then class registration, then the forms; a non-zero
  // LoadUIDescription result fails the suite's set-up.
  static void SetUpTestSuite() {
    PositionDialogFixture::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_EDITION2011_FORMS), 0);
  }

  // A field's display control sits at its control id plus 100, so Shown(dialog, 200) reads control
  // 300 and Shown(dialog, 20005) reads 20105.
  static std::string Shown(CWnd& dialog, int control) { return TextOf(dialog, control + 100); }
};

// Control k holds Anzahl(k - 1), so controls 1, 4 and 7 land in Anzahl(0), (3) and (6); -1 in
// control 4 is refused before the corrected value 3 is stored.
TEST_F(Edition2011DialogsTest, CertificateCountBelowZeroIsRefusedOnItsControl) {
  Run<CBescheinigungsDialog>("BescheinigungsDialog", [&](CBescheinigungsDialog& dialog) {
    Enter(dialog, 1, "2");
    Enter(dialog, 4, "-1");
    // ReadRecord returns the id of the control it refused, here 4, and logs the reason.
    EXPECT_EQ(dialog.ReadRecord(), 4);
    EXPECT_THAT(TakeLog(), ::testing::Contains("error: Anzahl mu\xDF gr\xF6\xDF" "er 0 sein"));
    Enter(dialog, 4, "3");
    Enter(dialog, 7, "9");
    Command(dialog, CRechParDialogBase::kCmdOK);
  });
  bescheinigung_t stored;
  ASSERT_TRUE(store.GetBlock(4, 1, stored.Bytes().data(), stored.GetSize()));
  EXPECT_EQ(stored.GetNumber(bescheinigung_t::Anzahl(0)), 2);
  EXPECT_EQ(stored.GetNumber(bescheinigung_t::Anzahl(3)), 3);
  EXPECT_EQ(stored.GetNumber(bescheinigung_t::Anzahl(6)), 9);
}

// Because kUN is set in the stored block, amount 2 starts enabled and control 200 shows the stored
// 7. Changing 200 to 8 must leave the amount and the building cost as they were stored.
TEST_F(Edition2011DialogsTest, StoredSitePlanKeepsControl200At14) {
  lageplan_t record;
  record.SetNumber(lageplan_t::kBaukosten, 250000);
  record.SetNumber(lageplan_t::kAnzahl, 1);
  record.SetNumber(lageplan_t::kUN, 1);
  record.SetNumber(lageplan_t::kBetrag2, 1250);
  record.SetNumber(lageplan_t::kWert200, 7);
  ASSERT_EQ(store.PutBlock(5, 1, record.Bytes().data(), record.GetSize()), 0);
  Run<CLageplanDialog>("LageplanDialog", [&](CLageplanDialog& dialog) {
    EXPECT_EQ(Shown(dialog, 200), "7");
    EXPECT_TRUE(IsEnabled(dialog, 20005));
    Enter(dialog, 200, "8");
    Command(dialog, CRechParDialogBase::kCmdOK);
  });
  lageplan_t stored;
  ASSERT_TRUE(store.GetBlock(5, 1, stored.Bytes().data(), stored.GetSize()));
  EXPECT_EQ(stored.GetNumber(lageplan_t::kWert200), 8);
  EXPECT_EQ(stored.GetNumber(lageplan_t::kBetrag2), 1250);
  EXPECT_EQ(stored.GetNumber(lageplan_t::kBaukosten), 250000);
}

using dialogs::WithNumber2;

TEST_F(Edition2011DialogsTest, ClearingNumber2ClearsAndDisablesControl200AndAmount2InEveryPositionDialog) {
  // Every record made by WithNumber2 must show 3 in control 200. One click on 20004 clears and
  // disables 200 and amount 2, and a second click enables both again.
  const auto check = [](auto& dialog) {
    SCOPED_TRACE(dialog.GetBlockType());
    EXPECT_EQ(Shown(dialog, 200), "3");
    EXPECT_TRUE(IsEnabled(dialog, 20005));
    Click(dialog, 20004);
    EXPECT_EQ(Shown(dialog, 200), "");
    EXPECT_EQ(Shown(dialog, 20005), "");
    EXPECT_FALSE(IsEnabled(dialog, 200));
    EXPECT_FALSE(IsEnabled(dialog, 20005));
    Click(dialog, 20004);
    EXPECT_TRUE(IsEnabled(dialog, 200));
    EXPECT_TRUE(IsEnabled(dialog, 20005));
  };
  // Stores the record as block (type, 1), the block each dialog run then shows.
  const auto put = [this](const CPositionRecord& record, int type) {
    ASSERT_EQ(store.PutBlock(type, 1, record.Bytes().data(), record.GetSize()), 0);
  };
  put(WithNumber2<lageplan_t>(), lageplan_t::kType);
  Run<CLageplanDialog>("LageplanDialog", check);
  put(WithNumber2<grenzfeststellung_t>(), grenzfeststellung_t::kType);
  Run<CGrenzDialog>("GrenzDialog", check);
  put(WithNumber2<grenzauskunft_t>(), grenzauskunft_t::kType);
  Run<CGrenzauskunftDialog>("GrenzauskunftDialog", check);
  put(WithNumber2<gebaeudeEinmessung_t>(), gebaeudeEinmessung_t::kType);
  Run<CGebaeudeEinmessungDialog>("GebaeudeEinmessungDialog", check);
  put(WithNumber2<zerlegungHaupt_t>(), zerlegungHaupt_t::kType);
  Run<CZerlegungDialog>("ZerlegungDialog", check);
}

// A new block: the header gives number 1 (UE) and not number 2 (UN).
TEST_F(Edition2011DialogsTest, EachHeaderNumbersCheckBoxEnablesItsAmountInEveryPositionDialog) {
  // Only dialogs whose records hold number 1 check that check box 20001 toggles amount 1 (20002).
  // Boundary information and the site plan have no kUE field, so they skip this part.
  const auto check = [](bool bindsNumber1) {
    return [bindsNumber1](auto& dialog) {
      SCOPED_TRACE(dialog.GetBlockType());
      if (bindsNumber1) {
        EXPECT_TRUE(IsEnabled(dialog, 20002));
        Click(dialog, 20001);
        EXPECT_FALSE(IsEnabled(dialog, 20002));
        Click(dialog, 20001);
        EXPECT_TRUE(IsEnabled(dialog, 20002));
      }
      EXPECT_FALSE(IsEnabled(dialog, 20005));
      Click(dialog, 20004);
      EXPECT_TRUE(IsEnabled(dialog, 20005));
    };
  };
  Run<CZerlegungDialog>("ZerlegungDialog", check(true));
  Run<CGrenzDialog>("GrenzDialog", check(true));
  Run<CGebaeudeEinmessungDialog>("GebaeudeEinmessungDialog", check(true));
  Run<CGrenzauskunftDialog>("GrenzauskunftDialog", check(false));
  Run<CLageplanDialog>("LageplanDialog", check(false));
}

TEST_F(Edition2011DialogsTest, AHeaderAmountEnteredAfterItsNumberWasCheckedIsStored) {
  // With SetKopfUE(false), amount 1 starts disabled and is only enabled by the click on 20001.
  SetKopfUE(false);
  Run<CGrenzDialog>("GrenzDialog", [&](CGrenzDialog& dialog) {
    EXPECT_FALSE(IsEnabled(dialog, 20002));
    Click(dialog, 20001);
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, 20102));
    qv::input::TypeText("12.34");
    PumpDialog(dialog.m_hWnd);
    Enter(dialog, 2, "8");
    Command(dialog, CRechParDialogBase::kCmdOK);
  });
  grenzfeststellung_t stored;
  ASSERT_TRUE(store.GetBlock(grenzfeststellung_t::kType, 1, stored.Bytes().data(), stored.GetSize()));
  EXPECT_EQ(stored.GetNumber(grenzfeststellung_t::kUE), 1);
  EXPECT_EQ(stored.GetNumber(grenzfeststellung_t::kBetrag1), 1234);
}

// A new block has number 2 off, so control 200 stays disabled until 20004 is clicked. The stored
// fields follow the layout order: 1200, 34, UE 1, amount 1 1550, UN 1, amount 2 990, control 200
// 4, control 50 1.
TEST_F(Edition2011DialogsTest, ParcelDivisionStoresItsHeaderAtThisEditionsOffsets) {
  Run<CZerlegungDialog>("ZerlegungDialog", [&](CZerlegungDialog& dialog) {
    EXPECT_FALSE(IsEnabled(dialog, 200)) << "a new block has number 2 = 0";
    Enter(dialog, 1, "1200");
    Enter(dialog, 2, "34");
    Click(dialog, 50);
    dialog.SetChildMoney(20002, 1550);
    Click(dialog, 20004);
    dialog.SetChildMoney(20005, 990);
    Enter(dialog, 200, "4");
    Command(dialog, CRechParDialogBase::kCmdOK);
  });
  zerlegungHaupt_t stored;
  ASSERT_TRUE(store.GetBlock(zerlegungHaupt_t::kType, 1, stored.Bytes().data(), stored.GetSize()));
  const int64_t expected[] = {1200, 34, 1, 1550, 1, 990, 4, 1};
  for (size_t field = 0; field < std::size(expected); ++field)
    EXPECT_EQ(stored.GetNumber(field), expected[field]) << "control " << zerlegungHaupt_t::kLayout[field].control;

  // A second run on the stored block: "x" in control 1 cannot be read, so ReadRecord returns 1.
  // The log is taken first so that the output of the earlier run is discarded.
  Run<CZerlegungDialog>("ZerlegungDialog", [&](CZerlegungDialog& dialog) {
    Enter(dialog, 1, "x");
    TakeLog();
    EXPECT_EQ(dialog.ReadRecord(), 1) << "an unreadable value stays on its control";
  });
}

// Boundary information has no number 1. Its points, control 50, UN, control 200 and amount 2 sit
// at its own offsets, and an empty point count is refused.
TEST_F(Edition2011DialogsTest, BoundaryInformationStoresItsOwnOffsetsAndNeedsPoints) {
  grenzauskunft_t record = WithNumber2<grenzauskunft_t>();
  record.SetNumber(grenzauskunft_t::kBetrag2, 1550);
  ASSERT_EQ(store.PutBlock(7, 1, record.Bytes().data(), record.GetSize()), 0);
  Run<CGrenzauskunftDialog>("GrenzauskunftDialog", [&](CGrenzauskunftDialog& dialog) {
    // Taking the log before ReadRecord leaves only this read's messages for the Contains check.
    Enter(dialog, 2, "");
    TakeLog();
    EXPECT_EQ(dialog.ReadRecord(), 2);
    EXPECT_THAT(TakeLog(), ::testing::Contains("error: Grenzpunkte fehlen!"));
    Enter(dialog, 2, "12");
    Click(dialog, 50);
    Enter(dialog, 200, "4");
    Command(dialog, CRechParDialogBase::kCmdOK);
  });
  grenzauskunft_t stored;
  ASSERT_TRUE(store.GetBlock(7, 1, stored.Bytes().data(), stored.GetSize()));
  EXPECT_EQ(stored.GetNumber(grenzauskunft_t::kPunkte), 12);
  EXPECT_EQ(stored.GetNumber(grenzauskunft_t::kVorhanden), 1);
  EXPECT_EQ(stored.GetNumber(grenzauskunft_t::kUN), 1);
  EXPECT_EQ(stored.GetNumber(grenzauskunft_t::kWert200), 4);
  EXPECT_EQ(stored.GetNumber(grenzauskunft_t::kBetrag2), 1550);
}

}  // namespace
}  // namespace qv::test
