#pragma once
// Registers the common controls' window classes: tooltip, status bar, tab,
// list view, up-down and trackbar.

namespace qv {

void RegisterCommonControls();

}  // namespace qv
