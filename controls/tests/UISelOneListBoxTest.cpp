/*
 * Checks the one-choice fields of the "Lists" form: text list 106 matched by prefix, number list
 * 107 matched by item data, and radio group 110 over buttons 111 to 115. Writing a value selects
 * the matching entry or clears any previous choice, and an empty choice reads with code 1. The
 * radio group counts only its radio buttons and leaves the other buttons' checks alone. It also
 * ignores clicks while it is being created and marks an exchange completion handled.
 */
#include <gtest/gtest.h>

#include "controls/UIButton.h"
#include "controls/UIRadioButton.h"
#include "controls/UISelOneListBox.h"
#include "controls/tests/FrameFormTest.h"
#include "platform/win32/Input.h"

namespace qv::test {
namespace {

class UISelOneListBoxTest : public FrameFormTest {
 protected:
  void SetUp() override {
    FrameFormTest::SetUp();
    Open("Lists");
  }
  std::vector<int> Checks() const {
    std::vector<int> checks;
    // Returns the BM_GETCHECK state of buttons 111 to 115 in id order.
    for (int id = 111; id <= 115; ++id) checks.push_back(static_cast<int>(::SendMessage(Item(id), BM_GETCHECK, 0, 0)));
    return checks;
  }
  void SetChecks(const std::vector<int>& checks) {
    // Needs five entries, indexed by id minus 111.
    for (int id = 111; id <= 115; ++id) ::SendMessage(Item(id), BM_SETCHECK, static_cast<WPARAM>(checks[id - 111]), 0);
  }
  // BM_CLICK acts as a user click, so the group sees the change.
  void ClickButton(int id) { ::SendMessage(Item(id), BM_CLICK, 0, 0); }
};

TEST_F(UISelOneListBoxTest, TextListSelectsTheFirstPrefixAndClearsAStaleChoice) {
  auto& list = Get<CUISelOneTextListBox>(106);
  // "nord" matches "Nord" regardless of case, and that is item 0.
  EXPECT_EQ(Write(list, "nord"), 0);
  EXPECT_EQ(list.GetCurSel(), 0);
  EXPECT_EQ(Read(list).first, 0);
  EXPECT_EQ(Read(list).second.GetText(), "Nord");
  // The previous choice must not survive an unmatched or empty value.
  EXPECT_EQ(Write(list, "S\xFC"), -1);
  EXPECT_EQ(list.GetCurSel(), -1);
  CFeldInhalt old(CString("alt"));
  // With no selection GetValue answers 1 and leaves the passed value as it was.
  EXPECT_EQ(list.GetValue(old), 1);
  EXPECT_EQ(old.GetText(), "alt");
  // "Nordo" is not a prefix of item 0, so item 1 is selected as the first entry it prefixes.
  EXPECT_EQ(Write(list, "Nordo"), 0);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(Write(list, ""), 0);
  EXPECT_EQ(list.GetCurSel(), -1);
}

TEST_F(UISelOneListBoxTest, NumberListSelectsByItemData) {
  auto& list = Get<CUISelOneListBox>(107);
  // The value is looked up among the items' data and found at index 1.
  EXPECT_EQ(Write(list, "7"), 0);
  EXPECT_EQ(list.GetCurSel(), 1);
  const auto [answer, value] = Read(list);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(value.GetText(), "7");
  EXPECT_EQ(value.GetTypeCode(), 6);
  // An unknown 9 is refused with -1, and the selection is cleared.
  EXPECT_EQ(Write(list, "9"), -1);
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(Write(list, "5"), 0);
  EXPECT_EQ(Write(list, ""), 0);
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(Read(list).first, 1);
}

TEST_F(UISelOneListBoxTest, RadioGroupCountsOnlyItsRadioButtons) {
  auto& group = Get<CUIRadioButton>(110);
  SetChecks({0, 0, 1, 1, 0});
  ClickButton(112);
  EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 1, 1, 0}));  // the auto radio and the three-state box stay
  const auto [answer, value] = Read(group);
  EXPECT_EQ(answer, 0);
  // 112 is the group's second radio button, so the value is 1.
  EXPECT_EQ(value.GetLong(), 1);

  ClickButton(115);  // a push button keeps the checks
  EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 1, 1, 0}));
  EXPECT_EQ(Read(group).second.GetLong(), 1);

  EXPECT_EQ(Write(group, "0"), 0);
  EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 1, 1, 0}));
  for (const char* outside : {"5", "-1"}) {
    // Numbers outside the buttons still answer 0 but uncheck 111 and 112, leaving no choice, which
    // then reads with code 1.
    EXPECT_EQ(Write(group, outside), 0);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 1, 1, 0})) << outside;
  }
  EXPECT_EQ(Read(group).first, 1);
}

TEST_F(UISelOneListBoxTest, RadioGroupIgnoresClicksWhileBeingCreated) {
  auto& group = Get<CUIRadioButton>(110);
  group.SetUIFlags(kUIBeingCreated);
  ClickButton(111);
  // Nothing is checked while the flag is set, but a written value still applies.
  EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(Write(group, "1"), 0);
  EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0, 0, 0}));
  group.ClearUIFlags(kUIBeingCreated);
}

TEST_F(UISelOneListBoxTest, RadioGroupStopsTheExchangeCompletion) {
  CZANCmd_UIDataExchangeComplete complete(TRUE, 110);
  CUIWnd::DispatchCmd(Get<CUIRadioButton>(110), complete);
  // The group marks the completion handled.
  EXPECT_TRUE(complete.IsHandled());
}

}  // namespace
}  // namespace qv::test
