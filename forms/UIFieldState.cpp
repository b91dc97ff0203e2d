/*
 * Maps each field state to a text colour and, for coloured states, to one solid brush kept in a
 * process-wide map that is filled on demand and never destroyed.
 */
#include "forms/UIFieldState.h"

#include "platform/win32/GdiObjects.h"

COLORREF GetFieldStateColor(int state) {
  return state == kFieldStateNormal || state == kFieldStateByKey ? 0 : 0x00FF0000;
}

CBrushMap::~CBrushMap() {
  for (POSITION pos = GetStartPosition(); pos;) {
    FeldStatus state = 0;
    HBRUSH brush = nullptr;
    GetNextAssoc(pos, state, brush);
    DeleteObject(brush);
  }
}

HBRUSH CBrushMap::BrushOf(FeldStatus state) {
  const COLORREF colour = GetFieldStateColor(state);
  // A colour of 0 means the state has no colour of its own, so it gets neither a brush nor a map
  // entry. Any other state gets its brush made once: state 2 creates it on the first call and
  // returns the same handle afterwards.
  if (colour == 0) return nullptr;
  HBRUSH brush = nullptr;
  if (!Lookup(state, brush)) {
    brush = CreateSolidBrush(colour);
    SetAt(state, brush);
  }
  return brush;
}

namespace {

// Made on first use and kept for the whole run.
CBrushMap& Brushes() {
  static CBrushMap* brushes = new CBrushMap;
  return *brushes;
}

}  // namespace

HBRUSH GetFieldStateBrush(int state) { return Brushes().BrushOf(static_cast<FeldStatus>(state)); }

void ForgetFieldStateBrushesForTests() { Brushes().RemoveAll(); }
