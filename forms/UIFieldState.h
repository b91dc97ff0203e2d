#pragma once
// Field states and their colours. A control shows its value in a field state; states 0
// (normal) and 3 (a value given by key) have no colour of their own, every other state is
// blue. Brushes of the state colours are made once and kept.

#include <cstdint>

#include "platform/mfc/Map.h"
#include "platform/win32/GdiTypes.h"

using FeldStatus = uint8_t;

inline constexpr FeldStatus kFieldStateNormal = 0;
inline constexpr FeldStatus kFieldStateModified = 2;
inline constexpr FeldStatus kFieldStateByKey = 3;
inline constexpr FeldStatus kFieldStateDisabled = 6;

// 0 (none) for states 0 and 3, else 0x00FF0000.
COLORREF GetFieldStateColor(int state);
inline COLORREF GetStateTextColor(int state) { return GetFieldStateColor(state); }

// One solid brush per state of a colour of its own; null for the states without one.
class CBrushMap : public CMap<FeldStatus, FeldStatus, HBRUSH, HBRUSH> {
 public:
  CBrushMap() = default;
  ~CBrushMap() override;
  HBRUSH BrushOf(FeldStatus state);
};

HBRUSH GetFieldStateBrush(int state);
// Forgets the brushes without deleting them: for tests whose kernel dropped its objects.
void ForgetFieldStateBrushesForTests();
