#pragma once
// Header number 2 (control 20004) and the controls that follow it: while number 2 is 0 they
// are empty and disabled, otherwise enabled. Each edition has its own followers; a dialog
// takes the edition's handler.

#include <span>

class CUIDialog;

namespace editions {

inline constexpr int kNumber2Control = 20004;
// The check box of number 2 sends this command on a click, which is no return-field notice.
inline constexpr unsigned kNumber2Command = 20104;

// A dialog's answer to a change of number 2.
using Number2Handler = void (*)(CUIDialog& dialog);

// Lets the followers follow number 2. With onlyPresent, followers the form lacks are left
// alone.
void FollowNumber2(CUIDialog& dialog, std::span<const int> followers, bool onlyPresent);

// The 2018 edition's handler: controls 53, 200 and 201, those the form has.
void FollowNumber2(CUIDialog& dialog);

}  // namespace editions
