/*
 * Checks the combined slider and edit group 700 on several slider forms. In decimal mode the
 * slider works in thousandths, so a range of 0 to 5 becomes 0 to 5000 and a value of 2.5 puts the
 * thumb at 2500. A range given as a single number leaves the control's range and turns decimal
 * mode off. Moving the thumb by keys writes its position to the edit with three decimals. Loading
 * a value fills both parts without marking the field modified.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/UISliderCtrl.h"
#include "controls/tests/CurrencyFormTest.h"

namespace {

using qv::test::CurrencyFormTest;

class UISliderCtrlTest : public CurrencyFormTest {
 protected:
  static constexpr int kGroup = 700;
  CUISliderAndEditCtrl& Combined(int id) { return Get<CUISliderAndEditCtrl>(id); }
  // Slider and EditText reach the two parts of the group that Combined returns.
  CUISliderCtrl& Slider(int id) { return *Combined(id).GetSlider(); }
  std::string EditText(int id) { return Text(Combined(id).GetEdit()->GetSafeHwnd()); }
  std::pair<int, int> Range(int id) {
    int minimum = 0;
    int maximum = 0;
    Slider(id).GetRange(minimum, maximum);
    return {minimum, maximum};
  }
};

TEST_F(UISliderCtrlTest, DecimalModeWorksInThousandthsAndARangeNeedsBothNumbers) {
  struct Case {
    const char* form;
    std::pair<int, int> range;
    bool decimal;
  };
  for (const Case& c : {Case{"Slider", {0, 5000}, true}, Case{"SliderWide", {0, 100000}, true},
                        Case{"SliderOneNumber", {0, 100}, false}}) {  // "5": the kernel's range stays
    SCOPED_TRACE(c.form);
    // Each form replaces the previous dialog, so the old one is destroyed first.
    if (dialog.m_hWnd) dialog.DestroyWindow();
    Open(c.form);
    EXPECT_EQ(Range(kGroup), c.range);
    EXPECT_EQ(Combined(kGroup).IsDecimal(), c.decimal);
  }
}

TEST_F(UISliderCtrlTest, AWrittenValueSetsTheThumbToItsThousandthsCutTowardZeroAndAnswersZero) {
  Open("SliderSigned");
  struct Case {
    const char* value;
    int thumb;
  };
  // Thousandths are cut toward zero: -0.0015 is -1.5 thousandths, giving -1, while 1.005 keeps its
  // 1005.
  for (const Case& c : {Case{"2.5", 2500}, Case{"1.005", 1005}, Case{"-0.0015", -1}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Combined(kGroup).SetValue(CFeldInhalt(c.value)), 0);
    EXPECT_EQ(Slider(kGroup).GetPos(), c.thumb);
  }
}

TEST_F(UISliderCtrlTest, MovingTheThumbWritesTheEditInDecimals) {
  Open("Slider");
  Slider(kGroup).SetPos(1233);
  ::SetFocus(Slider(kGroup).GetSafeHwnd());
  PumpDialog();
  // Right arrow moves the thumb from 1233 to 1234, shown as "1.234".
  Press(VK_RIGHT);
  EXPECT_EQ(Slider(kGroup).GetPos(), 1234);
  EXPECT_EQ(EditText(kGroup), "1.234");
}

TEST_F(UISliderCtrlTest, AVerticalMoveReportsModifyCompleteAndTheEditFollows) {
  Open("SliderVertical");
  Slider(kGroup).SetPos(2000);
  ::SetFocus(Slider(kGroup).GetSafeHwnd());
  PumpDialog();
  // On the vertical slider, Down raises the position by one, from 2000 to 2001.
  Press(VK_DOWN);
  EXPECT_EQ(Slider(kGroup).GetPos(), 2001);
  EXPECT_EQ(EditText(kGroup), "2.001");
  int completes = 0;
  // Every code the form heard for the group is checked, and at least one ModifyComplete must be
  // among them.
  for (int32_t code : dialog.CodesFor(Item(kGroup)))
    if (code == kNotifyModifyComplete) ++completes;
  EXPECT_GE(completes, 1);
}

TEST_F(UISliderCtrlTest, LoadingLeavesTheCombinedFieldUnmodified) {
  Open("Slider");
  ASSERT_EQ(Combined(kGroup).SetFieldValue(CFeldInhalt("2.5")), 0);
  // Loading 2.5 shows three decimals and puts the thumb at 2500.
  EXPECT_EQ(EditText(kGroup), "2.500");
  EXPECT_EQ(Slider(kGroup).GetPos(), 2500);
  // Loading must leave the modify flag clear.
  EXPECT_EQ(Combined(kGroup).GetModifyFlag(true), 0);
  CFeldInhalt value;
  EXPECT_EQ(Combined(kGroup).GetFieldValue(value), 0);
  EXPECT_EQ(value.GetDouble(), 2.5);
}

}  // namespace
