/*
 * Hands the shared number-2 rule one follower, control 200.
 */
#include "editions/e2008/Number2Handler.h"

#include "editions/common/Number2.h"

namespace edition2008 {

void FollowHeaderNumber2(CUIDialog& dialog) {
  static constexpr int kFollowers[] = {200};
  editions::FollowNumber2(dialog, kFollowers, false);
}

}  // namespace edition2008
