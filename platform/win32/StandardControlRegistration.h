#pragma once
// Registers the window classes of the standard controls (button, edit, static,
// list box, combo box with its list). The
// program calls it once at start-up, tests in their set-up; calling it again
// changes nothing.

namespace qv {

void RegisterStandardControls();

}  // namespace qv
