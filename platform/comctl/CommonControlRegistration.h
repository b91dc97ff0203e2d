#pragma once
// Registers the common controls' window classes: tooltip, status bar, tab and list view.

namespace qv {

void RegisterCommonControls();

}  // namespace qv
