/*
 * Checks the currency edit field 310 on the "Currency" form. The tests set values in one currency,
 * then switch the shown currency by typing "D" or "E". They check the shown text, the stored
 * amount, and the texts derived for display, sorting and reading back. Stored amounts are CBetrag
 * values counted in hundredths, so 12,00 DM is CBetrag(1200, kDM).
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/UIEuroCurrencyEdit.h"
#include "controls/tests/CurrencyFormTest.h"

namespace {

using qv::test::CurrencyFormTest;

class UIEuroCurrencyEditTest : public CurrencyFormTest {
 protected:
  CUIEuroCurrencyEdit& Field() { return Get<CUIEuroCurrencyEdit>(310); }
};

TEST_F(UIEuroCurrencyEditTest, SwitchingCurrencyConvertsTheShownAmountBothWays) {
  Open("Currency");
  // The value is set with a point as decimal separator, while the field shows a comma.
  ASSERT_EQ(Field().SetValue(CFeldInhalt("100.00 \x80")), 0);
  EXPECT_EQ(Text(Item(310)), "100,00 \x80");
  TypeInto(Item(310), "D");
  EXPECT_EQ(Text(Item(310)), "195,58 DM");
  // Switching back returns exactly to 100,00 because the shown figure is derived from the stored
  // amount each time, not from the converted text.
  TypeInto(Item(310), "E");
  EXPECT_EQ(Text(Item(310)), "100,00 \x80");
}

TEST_F(UIEuroCurrencyEditTest, SwitchingNeverChangesTheStoredAmount) {
  Open("Currency");
  ASSERT_EQ(Field().SetValue(CFeldInhalt("0.01 DM")), 0);
  TypeInto(Item(310), "E");
  EXPECT_EQ(Text(Item(310)), "0,01 \x80");
  TypeInto(Item(310), "D");
  EXPECT_EQ(Text(Item(310)), "0,01 DM");
  // 0,01 DM is one hundredth, so the stored amount stays CBetrag(1, kDM) after both switches.
  EXPECT_EQ(Field().GetStoredAmount(), CBetrag(1, CBetrag::kDM));
  EXPECT_EQ(Field().GetStoredAmount().GetCurrency(), CBetrag::kDM);
}

TEST_F(UIEuroCurrencyEditTest, AUserEditStoresTheShownAmountInTheShownCurrencyAndReportsModify) {
  Open("Currency");
  ASSERT_EQ(Field().SetValue(CFeldInhalt("1.00 DM")), 0);
  ::SetFocus(Item(310));
  PumpDialog();
  ::SendMessage(Item(310), EM_SETSEL, 1, 1);
  // With the caret after the "1" of "1,00 DM", typing "2" gives "12,00 DM", stored as 1200
  // hundredths in DM.
  TypeInto(Item(310), "2");
  EXPECT_EQ(Text(Item(310)), "12,00 DM");
  EXPECT_EQ(Field().GetStoredAmount(), CBetrag(1200, CBetrag::kDM));
  EXPECT_GE(ModifyCount(310), 1);
  CFeldInhalt value;
  EXPECT_EQ(Field().GetValue(value), 0);
  EXPECT_EQ(value.GetText(), CBetrag(1200, CBetrag::kDM).FormatIn(true));
}

TEST_F(UIEuroCurrencyEditTest, SortKeysOrderNegativeAmountsBeforePositiveOnes) {
  Open("Currency");
  std::string previous;
  for (const char* amount : {"-1.00 \x80", "-0.50 \x80", "0.00 \x80", "0.50 \x80"}) {
    SCOPED_TRACE(amount);
    CString key;
    EXPECT_EQ(Field().FormatSortKey(CFeldInhalt(amount), key), 0);
    if (!previous.empty()) {
      // Keys are compared as plain strings, so each key must sort strictly above the key of the
      // smaller amount before it.
      EXPECT_LT(previous, std::string(key.GetString()));
    }
    previous = key.GetString();
  }
}

TEST_F(UIEuroCurrencyEditTest, DisplayTextLeadsNegativeAmountsWithAMinus) {
  Open("Currency");
  CString text;
  Field().FormatValue(CFeldInhalt("-0.50 \x80"), text);
  EXPECT_EQ(text, "-0,50 \x80");
  Field().FormatValue(CFeldInhalt("1234.56 DM"), text);
  EXPECT_EQ(text, "1234,56 DM");
}

TEST_F(UIEuroCurrencyEditTest, OnlyTextFieldsAndMoneyTextsAreTaken) {
  Open("Currency");
  // The text carries no number, so the field refuses it with -1.
  EXPECT_EQ(Field().SetValue(CFeldInhalt("zwei Euro")), -1);
}

}  // namespace
