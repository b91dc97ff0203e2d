#pragma once
// Sounds: headless nothing sounds; every request is recorded.

#include <vector>

#include "platform/win32/WindowTypes.h"

BOOL MessageBeep(UINT type);
BOOL Beep(DWORD frequency, DWORD durationMs);

namespace qv {

struct Sound {
  bool beep = false;   // Beep, else MessageBeep
  UINT type = 0;       // MessageBeep's type (0xFFFFFFFF: the simple beep)
  DWORD frequency = 0;
  DWORD duration = 0;
  friend bool operator==(const Sound&, const Sound&) = default;
};

const std::vector<Sound>& RecordedSounds();
void ClearRecordedSounds();

}  // namespace qv
