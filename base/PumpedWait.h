#pragma once
// The pumped wait of the user-interface thread: it keeps the windows painted and
// movable while it waits in 20 ms steps, but drops the user's input. A close or quit
// request during the wait ends the program (exit code 99). Posted messages from
// WM_USER up (the host's, the program's own) are kept and posted again, in order,
// once the wait is over, so that nothing the host sent is lost.

#include <cstdint>

// Waits at least `ms` milliseconds (only the sleeps count) and answers the time
// waited: the request rounded up to 20 ms steps; 0 for a request of 0 or less.
int32_t PumpMessagesFor(int32_t ms);
