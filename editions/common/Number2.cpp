/*
 * Makes follower controls follow header number 2: when it is 0 each follower is emptied, and every
 * follower gets access 1 while number 2 is nonzero and 2 while it is 0.
 */
#include "editions/common/Number2.h"

#include <cstdint>

#include "forms/UIDialog.h"

namespace editions {

void FollowNumber2(CUIDialog& dialog, std::span<const int> followers, bool onlyPresent) {
  int16_t number2 = 0;
  dialog.GetChildShort(kNumber2Control, number2);
  for (const int follower : followers) {
    // A control's window is its number + 100.
    if (onlyPresent && !dialog.GetDlgItem(follower + 100)) continue;
    if (number2 == 0) dialog.ClearChild(follower);
    dialog.SetChildAccess(follower, number2 != 0 ? 1 : 2);
  }
}

void FollowNumber2(CUIDialog& dialog) {
  static constexpr int kFollowers[] = {53, 200, 201};
  FollowNumber2(dialog, kFollowers, true);
}

}  // namespace editions
