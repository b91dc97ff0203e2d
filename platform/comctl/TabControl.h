#pragma once
// The tab control (class WC_TABCONTROL, CommonControls.h): one row of tabs, each
// with a text and a number, above the display area where its owner shows a page.
//
// The first tab inserted is selected. TCM_SETCURSEL changes the selection without
// notifying. A click on another tab, Ctrl+Tab and Ctrl+Shift+Tab (next and previous,
// wrapping) send TCN_SELCHANGING to the parent, whose non-zero answer keeps the
// selection, then select the tab and send TCN_SELCHANGE. Deleting the selected tab
// leaves no tab selected.

namespace qv {

void RegisterTabControl();

}  // namespace qv
