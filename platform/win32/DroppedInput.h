#pragma once
// Input that a wait took from the queue and threw away (the pumped wait keeps the
// windows painted but drops the user's keys and clicks). Counted, so that whoever
// delivered the input (the automation endpoint) can say it was not taken.

#include <cstdint>

#include "platform/win32/Message.h"

namespace qv {

// Notes the message when it is keyboard or mouse input.
void NoteDroppedInput(const MSG& msg);
// How many input messages were dropped so far on this thread.
uint64_t DroppedInputCount();

}  // namespace qv
