#pragma once
// What the dialog manager keeps for a dialog window (internal to the kernel).

#include "platform/win32/WindowTypes.h"

namespace qv::detail {

struct DialogState {
  HFONT font = nullptr;       // the font WM_SETFONT set last
  HFONT ownedFont = nullptr;  // made from the template; deleted with the dialog, whatever font it has then
  SIZE baseUnits;
  UINT defaultId = 0;
  bool ended = false;
  INT_PTR result = 0;
};

}  // namespace qv::detail
