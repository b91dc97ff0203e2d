#pragma once
// The field handler the second and first editions' position dialogs share: control 200 and
// amount 2 (20005) follow header number 2 (control 20004). While number 2 is 0 both are
// empty and disabled.

class CUIBaseWnd;

namespace edition2 {

inline constexpr int kNumber2Control = 20004;
// The check box of number 2 sends this command on a click, which is no return-field notice.
inline constexpr unsigned kNumber2Command = 20104;

void FollowHeaderNumber2(CUIBaseWnd& dialog);

}  // namespace edition2
