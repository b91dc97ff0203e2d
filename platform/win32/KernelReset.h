#pragma once
// A clean kernel for the next test.

namespace qv {

// Forgets every window without sending a message (so no handler runs or throws),
// and clears classes, focus, queue, timers, input and key state, caret, clipboard,
// accelerators, hooks, device contexts, menus, sounds and the blocking-call log. The
// installed back ends (metrics, surfaces, clipboard store, message route), GDI
// objects and registered names belong to the process and stay.
void ResetKernelForTests();

}  // namespace qv
