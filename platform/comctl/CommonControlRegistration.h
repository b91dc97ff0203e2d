#pragma once
// Registers the common controls' window classes: tooltip, status bar, tab,
// list view, up-down, trackbar and rich edit.

namespace qv {

void RegisterCommonControls();

}  // namespace qv
