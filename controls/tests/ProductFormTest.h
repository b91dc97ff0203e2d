#pragma once
// The fixture of the product controls' tests: the edit fixture with the product controls
// registered and the archive of tests/data/product.form loaded.

#include "controls/ProductControlsRegistration.h"
#include "controls/tests/EditFormTest.h"

namespace qv::test {

class ProductFormTest : public EditFormTest {
 protected:
  static void SetUpTestSuite() {
    EditFormTest::SetUpTestSuite();
    RegisterProductControls();
    ASSERT_EQ(LoadUIDescription(QV_CONTROLS_PRODUCT_FIXTURE), 0);
  }
  void SetUp() override {
    EditFormTest::SetUp();
    RegisterProductControls();
  }
};

}  // namespace qv::test
