/*
 * Tests for CUIToolTips on form TT. A control's text shows only after the relayed mouse has
 * rested. Controls with no text or empty text get no tooltip. Each control's pair goes away with
 * the control, and the whole registry empties with the form.
 */
#include "forms/UIToolTips.h"

#include <gtest/gtest.h>

#include "forms/tests/FormTest.h"
#include "platform/comctl/CommonControlRegistration.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/win32/WindowAttributes.h"

namespace {

using qv::test::DataDialog;

// Form TT: edit 101 "Hilfe", 102 "Mehr", 103 without and 104 with an empty "ToolTip".
class ToolTipTest : public qv::test::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // Common controls are registered before the form opens, so its tooltip controls can be
    // created.
    qv::RegisterCommonControls();
    Open(dialog, "TT");
    dialog.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    dialog.DestroyWindow();
    // Clears any pairs a failed test left behind, so GetCount starts from zero in the next test.
    CUIToolTips::RemoveAll();
    FormTest::TearDown();
  }
  CToolTipCtrl* TipOf(int32_t ctrlId) { return CUIToolTips::GetToolTipCtrl(&dialog, dialog.FindChild(ctrlId), false); }

  DataDialog dialog;
};

TEST_F(ToolTipTest, AControlShowsItsTextOnceTheRelayedMouseRested) {
  CToolTipCtrl* tip = TipOf(101);
  ASSERT_NE(tip, nullptr);
  ::SendMessage(dialog.FindChild(101)->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  Pump();
  EXPECT_FALSE(tip->IsWindowVisible());
  // The first Pump leaves the tip hidden. Only after the fixture's clock moves 500 does it show.
  clock.Advance(500);
  Pump();
  EXPECT_TRUE(tip->IsWindowVisible());
  EXPECT_EQ(qv::GetWindowTextString(tip->m_hWnd), "Hilfe");
}

TEST_F(ToolTipTest, AMissingOrEmptyTextGivesNoToolTip) {
  EXPECT_EQ(TipOf(103), nullptr);
  EXPECT_EQ(TipOf(104), nullptr);
  // Only 101 and 102 have a pair.
  EXPECT_EQ(CUIToolTips::GetCount(), 2u);
}

TEST_F(ToolTipTest, DestroyingAControlRemovesOnlyItsPairAndClosingTheFormEmptiesTheRegistry) {
  CToolTipCtrl* other = TipOf(102);
  ::DestroyWindow(dialog.FindChild(101)->GetSafeHwnd());
  EXPECT_EQ(CUIToolTips::GetCount(), 1u);
  EXPECT_EQ(TipOf(102), other);
  // The surviving tooltip still holds one tool, the one for 102.
  EXPECT_EQ(other->GetToolCount(), 1);
  dialog.DestroyWindow();
  EXPECT_EQ(CUIToolTips::GetCount(), 0u);
}

}  // namespace
