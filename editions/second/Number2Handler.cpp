/*
 * Default number-2 handler: it reads control 20004, then clears and sets access on control 200 and
 * control 20005 from that value.
 */
#include "editions/second/Number2Handler.h"

#include <cstdint>

#include "forms/UIBaseWnd.h"

namespace edition2 {

void FollowHeaderNumber2(CUIBaseWnd& dialog) {
  constexpr int kAmount2Control = 20005;
  int16_t number2 = 0;
  dialog.GetChildShort(kNumber2Control, number2);
  // When number 2 is 0, both controls are cleared and get access 2. Any other value gives access 1
  // and leaves their contents untouched.
  if (number2 == 0) {
    dialog.ClearChild(200);
    dialog.ClearChild(kAmount2Control);
  }
  const int access = number2 != 0 ? 1 : 2;
  dialog.SetChildAccess(200, access);
  dialog.SetChildAccess(kAmount2Control, access);
}

}  // namespace edition2
