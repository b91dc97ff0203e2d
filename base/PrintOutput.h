#pragma once
// The process-wide print output channel: the template interpreter renders a preview and
// other script output into a text in memory, selected by the target "STRING:" (any case).
// One channel at a time, used by the user-interface thread only.

#include <string_view>

#include "platform/mfc/String.h"

// Opens the channel with an empty text; a text not collected from an earlier open is
// discarded. Answers 0, or -1 for any other target (then nothing is collected).
int OpenPrintOutput(std::string_view target);

// Appends the text unchanged; while the channel is closed the text is dropped. Answers the
// channel's result code.
int PrintOutText(std::string_view text);

// Closes the channel, discarding its text; answers the result code.
int ClosePrintOutput();

// Hands the collected text over, then closes the channel; answers the result code.
int ClosePrintOutputToString(CString& text);
