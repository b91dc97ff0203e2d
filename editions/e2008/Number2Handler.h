#pragma once
// The 2008 edition's field handler of header number 2 (control 20004): control 200 is
// empty and disabled while number 2 is 0. Amount 2 is left to the header.

class CUIDialog;

namespace edition2008 {

void FollowHeaderNumber2(CUIDialog& dialog);

}  // namespace edition2008
