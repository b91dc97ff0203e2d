/*
 * Makes control 200 and header amount 2 follow header number 2, through the shared FollowNumber2.
 */
#include "editions/e2011/Number2Handler.h"

#include "editions/common/PositionLayout.h"

namespace edition2011 {

void FollowHeaderNumber2(CUIDialog& dialog) {
  static constexpr int kFollowers[] = {200, editions::layout::kHeaderAmount2};
  editions::FollowNumber2(dialog, kFollowers, false);
}

}  // namespace edition2011
