#pragma once
// The pumped wait of the user-interface thread: it keeps the windows painted and
// movable while it waits in 20 ms steps, but drops the user's input. The steps wait
// through the window kernel, which serves what comes from outside it meanwhile (the
// window system, the host's sends, the automation endpoint). A close or quit
// request during the wait ends the program (exit code 99), unless the caller keeps it
// or the exit step is running already (the program is ending and keeps its own exit
// code). Posted messages from WM_USER up (the host's, the program's own) and kept
// requests are posted again, in order, once the wait is over, so that nothing the host
// sent is lost.

#include <cstdint>

enum class QuitRequests { EndProgram, Keep };

// Waits at least `ms` milliseconds (only the sleeps count) and answers the time
// waited: the request rounded up to 20 ms steps; 0 for a request of 0 or less.
int32_t PumpMessagesFor(int32_t ms, QuitRequests quitRequests = QuitRequests::EndProgram);
