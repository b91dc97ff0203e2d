/*
 * Checks the combined spin and edit group 500 and the separate spin 402 with its buddy edit 401.
 * The group's label shows the described range as "(low..high)", or nothing when no range is
 * described. ClickUp presses and releases the mouse in the spin's upper half, and CountOf counts
 * the notifications the form heard for one window. A click steps the edit within the range and
 * reports one ModifyComplete. It also marks the combined field modified, which loading a value
 * does not.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/UISpinButtonCtrl.h"
#include "controls/tests/CurrencyFormTest.h"

namespace {

using qv::test::CurrencyFormTest;

class UISpinButtonCtrlTest : public CurrencyFormTest {
 protected:
  static constexpr int kGroup = 500;
  void Reopen(LPCTSTR form) {
    if (dialog.m_hWnd) dialog.DestroyWindow();
    Open(form);
  }
  // Finds a child of the group window by its id.
  HWND Part(int group, int id) const { return ::GetDlgItem(Item(group), id); }
  // A click on the spin's up arrow (the upper half).
  void ClickUp(HWND spin) {
    RECT client;
    ::GetClientRect(spin, &client);
    ::SendMessage(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right / 2, 2));
    ::SendMessage(spin, WM_LBUTTONUP, 0, MAKELPARAM(client.right / 2, 2));
    PumpDialog();
  }
  int CountOf(int32_t code, HWND window) const {
    int count = 0;
    for (int32_t each : dialog.CodesFor(window))
      if (each == code) ++count;
    return count;
  }
};

TEST_F(UISpinButtonCtrlTest, TheLabelShowsTheDescribedRange) {
  struct Case {
    const char* form;
    const char* label;
  };
  // A bad range and a single number both show "(100..0)", and a form without a range shows an
  // empty label.
  for (const Case& c : {Case{"Spin", "(1..12)"}, Case{"SpinDown", "(10..0)"}, Case{"SpinBadRange", "(100..0)"},
                        Case{"SpinNoRange", ""}, Case{"SpinOneNumber", "(100..0)"}}) {
    SCOPED_TRACE(c.form);
    Reopen(c.form);
    EXPECT_EQ(Text(Part(kGroup, CUISpinAndEditCtrl::kLabelId)), c.label);
  }
}

TEST_F(UISpinButtonCtrlTest, AReversedRangeCountsDownWithTheUpArrow) {
  Open("SpinDown");
  ::SetWindowText(Part(kGroup, CUISpinAndEditCtrl::kEditId), "5");
  // In the reversed range 10 to 0, the up arrow moves 5 down to 4.
  ClickUp(Part(kGroup, CUISpinAndEditCtrl::kSpinId));
  EXPECT_EQ(Text(Part(kGroup, CUISpinAndEditCtrl::kEditId)), "4");
}

TEST_F(UISpinButtonCtrlTest, AnUpClickStepsTheBuddyEditWithOneModifyCompleteAndStopsAtTheTop) {
  Open("Spin");
  ::SetWindowText(Item(401), "5");
  PumpDialog();
  // Counting from the notifications already heard isolates the one caused by the click.
  const int before = CountOf(kNotifyModifyComplete, Item(401));
  ClickUp(Item(402));
  EXPECT_EQ(Text(Item(401)), "6");
  EXPECT_EQ(CountOf(kNotifyModifyComplete, Item(401)), before + 1);
  ::SetWindowText(Item(401), "12");
  // 12 is the top of 1 to 12, so the click leaves it unchanged.
  ClickUp(Item(402));
  EXPECT_EQ(Text(Item(401)), "12");
}

TEST_F(UISpinButtonCtrlTest, LoadingLeavesTheCombinedFieldUnmodifiedAndASpinClickModifiesIt) {
  Open("Spin");
  auto& combined = Get<CUISpinAndEditCtrl>(kGroup);
  ASSERT_NE(combined.GetSpinEdit(), nullptr);
  ASSERT_EQ(combined.SetFieldValue(CFeldInhalt("7")), 0);
  EXPECT_EQ(Text(Part(kGroup, CUISpinAndEditCtrl::kEditId)), "7");
  // Loading leaves the modify flag clear; the later click sets it.
  EXPECT_EQ(combined.GetModifyFlag(true), 0);
  CFeldInhalt value;
  EXPECT_EQ(combined.GetFieldValue(value), 0);
  EXPECT_EQ(value.GetText(), "7");
  ClickUp(Part(kGroup, CUISpinAndEditCtrl::kSpinId));
  EXPECT_EQ(Text(Part(kGroup, CUISpinAndEditCtrl::kEditId)), "8");
  EXPECT_NE(combined.GetModifyFlag(true), 0);
}

}  // namespace
