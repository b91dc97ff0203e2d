/*
 * Records each MessageBeep and Beep request in a list held by the kernel instead of playing it;
 * tests read the list with RecordedSounds and empty it with ClearRecordedSounds.
 */
#include "platform/win32/Sound.h"

#include "platform/win32/internal/Kernel.h"

namespace {

std::vector<qv::Sound>& Sounds() {
  return qv::TheKernel().Part<std::vector<qv::Sound>>();
}

}  // namespace

BOOL MessageBeep(UINT type) {
  Sounds().push_back({false, type, 0, 0});
  return TRUE;
}

BOOL Beep(DWORD frequency, DWORD durationMs) {
  Sounds().push_back({true, 0, frequency, durationMs});
  return TRUE;
}

namespace qv {

const std::vector<Sound>& RecordedSounds() { return Sounds(); }

void ClearRecordedSounds() { Sounds().clear(); }

}  // namespace qv
