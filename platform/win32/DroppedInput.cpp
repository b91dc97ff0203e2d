/*
 * Counts the keyboard and mouse messages a wait threw away, keeping the tally in a part of the
 * kernel so that each note and each read share one counter.
 */
#include "platform/win32/DroppedInput.h"

#include "platform/win32/WindowMessages.h"
#include "platform/win32/internal/Kernel.h"

namespace qv {
namespace {

struct Dropped {
  uint64_t count = 0;
};

}  // namespace

void NoteDroppedInput(const MSG& msg) {
  const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
  const bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
  if (key || mouse) ++TheKernel().Part<Dropped>().count;
}

uint64_t DroppedInputCount() { return TheKernel().Part<Dropped>().count; }

}  // namespace qv
