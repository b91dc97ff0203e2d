#include "calc/CurrencyEditSpecial.h"

#include <gtest/gtest.h>

#include "calc/tests/CalcFormTest.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "forms/UIWnd.h"
#include "platform/win32/Focus.h"
#include "platform/win32/WindowTree.h"

namespace {

using qv::test::CalcFormTest;

class CurrencyEditSpecialTest : public CalcFormTest {
 protected:
  CCurrencyEditSpecial& Field(int id) { return Get<CCurrencyEditSpecial>(id); }
  // The top-level windows there are, counted.
  static int TopLevelWindows() {
    int count = 0;
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT)) ++count;
    return count;
  }
};

TEST_F(CurrencyEditSpecialTest, LockedFieldsDoNothingAndACellFieldSendsTheFocusToItsParent) {
  Open("Special");
  // Disabled, read-only (0x800) and flag 16 (on an enabled field) leave the focus alone,
  // even with the cell flag that would move it.
  ::SetFocus(Item(201));
  Field(201).SetUIFlags(kUIDisabled);
  const int focused = dialog.focused;
  for (int id : {201, 202, 203}) {
    Field(id).SetUIFlags(kUIWantsTab);
    Field(id).OnButtonClicked();
    EXPECT_EQ(dialog.focused, focused) << id;
  }
  Field(201).ClearUIFlags(kUIDisabled);

  ::SetFocus(Item(201));
  Field(201).OnButtonClicked();
  EXPECT_EQ(dialog.focused, focused + 1);
  Field(201).ClearUIFlags(kUIWantsTab);
  Field(201).OnButtonClicked();
  EXPECT_EQ(dialog.focused, focused + 1);
}

TEST_F(CurrencyEditSpecialTest, TheDropButtonNeverOpensAWindow) {
  Open("Special");
  ::SetFocus(Item(201));
  const int windows = TopLevelWindows();
  Field(201).OnButtonClicked();
  PumpDialog();
  EXPECT_EQ(TopLevelWindows(), windows);
  EXPECT_EQ(::GetFocus(), Item(201));

  // An edition's calculator is asked for with the field.
  FeeOrdinanceDescriptor descriptor;
  HWND asked = nullptr;
  descriptor.parameters.calculatorHook = [&asked](HWND field) {
    asked = field;
    return 0;
  };
  SetFeeOrdinance(&descriptor);
  Field(201).OnButtonClicked();
  SetFeeOrdinance(nullptr);
  EXPECT_EQ(asked, Item(201));
}

}  // namespace
