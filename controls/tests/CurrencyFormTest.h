#pragma once
// The fixture of the currency, date, spin and slider field tests: the edit fixture's window,
// metrics, sinks and logging dialog, with these controls registered, the forms of
// tests/data/currency.form and the test resources (bitmap 501).

#include <gtest/gtest.h>

#include "controls/CurrencyControlsRegistration.h"
#include "controls/FrameControlsRegistration.h"
#include "controls/tests/EditFormTest.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/Sound.h"

namespace qv::test {

class CurrencyFormTest : public EditFormTest {
 protected:
  static void SetUpTestSuite() {
    EditFormTest::SetUpTestSuite();
    RegisterFrameControls();
    RegisterCurrencyControls();
    ASSERT_EQ(LoadUIDescription(QV_CONTROLS_CURRENCY_FIXTURE), 0);
  }

  void SetUp() override {
    EditFormTest::SetUp();
    qv::SetResourceFolder(QV_TEST_DATA_DIR "/res");
    qv::ClearRecordedSounds();
  }
  void TearDown() override {
    EditFormTest::TearDown();
    qv::SetResourceFolder({});
  }
  // The WM_COMMAND codes of the control that reached the dialog, in order.
  int ModifyCount(int id) const {
    int count = 0;
    for (int32_t code : dialog.CodesFor(Item(id)))
      if (code == kNotifyModify) ++count;
    return count;
  }
};

}  // namespace qv::test
