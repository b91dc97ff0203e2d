#pragma once
// Registers the common controls' window classes: tooltip, status bar, tab,
// list view and up-down.

namespace qv {

void RegisterCommonControls();

}  // namespace qv
