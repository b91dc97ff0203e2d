#pragma once
// The status bar (class STATUSCLASSNAME, CommonControls.h): panes side by side,
// each with a text.
//
// SB_SETPARTS gives the right edges of the panes (-1: to the bar's right edge); a
// new bar has one pane across. SB_SETTEXT sets a pane's text: wParam is the pane
// in its low byte and the drawing type (SBT_NOBORDERS, SBT_POPOUT) above it, e.g.
// pane | 0x100. WM_SETTEXT and WM_GETTEXT are the text of pane 0. Owner-drawn
// panes are not built: SB_SETTEXT with SBT_OWNERDRAW fails. The bar keeps the
// rectangle it is given; its frame places it.

namespace qv {

void RegisterStatusBarControl();

}  // namespace qv
