#pragma once
// The 2011 edition's field handler of header number 2 (control 20004): control 200 and
// amount 2 (20005) follow it. The 2008 edition shows the same dialogs with a handler of
// its own.

#include "editions/common/Number2.h"

namespace edition2011 {

using editions::kNumber2Control;
using editions::Number2Handler;

void FollowHeaderNumber2(CUIDialog& dialog);

}  // namespace edition2011
