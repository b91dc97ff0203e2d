#pragma once
// The second edition's field handler of header number 2 (control 20004): control 200 and
// amount 2 (20005) follow it. While number 2 is 0 both are empty and disabled. The first
// edition shows the same dialogs with a handler of its own.

class CUIBaseWnd;

namespace edition2 {

inline constexpr int kNumber2Control = 20004;
// The check box of number 2 sends this command on a click, which is no return-field notice.
inline constexpr unsigned kNumber2Command = 20104;

using Number2Handler = void (*)(CUIBaseWnd& dialog);

void FollowHeaderNumber2(CUIBaseWnd& dialog);

}  // namespace edition2
