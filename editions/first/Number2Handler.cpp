/*
 * Makes control 200 follow header number 2: cleared and given access 2 while number 2 is 0, access
 * 1 otherwise.
 */
#include "editions/first/Number2Handler.h"

#include <cstdint>

#include "editions/second/Number2Handler.h"
#include "forms/UIBaseWnd.h"

namespace edition1 {

void FollowHeaderNumber2(CUIBaseWnd& dialog) {
  int16_t number2 = 0;
  dialog.GetChildShort(edition2::kNumber2Control, number2);
  if (number2 == 0) dialog.ClearChild(200);
  dialog.SetChildAccess(200, number2 != 0 ? 1 : 2);
}

}  // namespace edition1
