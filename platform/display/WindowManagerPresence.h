#pragma once
// Whether a window manager runs on the display: only one lists a minimised window and gives
// it back (its task bar, Alt+Tab, activating it). Asked anew each time, as one may start
// or end while the program runs.

namespace qv::display {

// On X the manager's own window, named on the root window, names itself; the offscreen
// platform has none; elsewhere (Wayland) the compositor manages every window.
bool WindowManagerRuns();

}  // namespace qv::display
