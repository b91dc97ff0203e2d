#include "controls/ControlsRegistration.h"

#include <gtest/gtest.h>

#include "forms/UIClassFactory.h"
#include "forms/UICtrl.h"
#include "forms/UIWnd.h"
#include "platform/mfc/tests/WindowTest.h"

namespace qv::test {
namespace {

using ControlsRegistrationTest = WindowTest;

// The one start-up call makes a control of every family by its class name.
TEST_F(ControlsRegistrationTest, OneCallRegistersEveryFamily) {
  RegisterControls();
  for (const char* name : {"CUIEdit", "CUIButton", "CUICurrencyEdit", "CUITable", "CChoiceCombo", "CSelectCombo"}) {
    SCOPED_TRACE(name);
    CUICtrl description;
    description.SetUIClass(name);
    CUIWnd* object = nullptr;
    bool created = false;
    ASSERT_EQ(GetUIClassFactory().Resolve(description, object, created), 0);
    ASSERT_TRUE(created);
    object->Release();
  }
}

}  // namespace
}  // namespace qv::test
