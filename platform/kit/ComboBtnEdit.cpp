/*
 * Subclasses a combo box's edit window and, on success, records the tool-bar button it belongs to.
 */
#include "platform/kit/ComboBtnEdit.h"

BOOL SECComboBtnEdit::SubclassEdit(HWND edit, SECWndBtn* button) {
  // On failure the button stays unrecorded.
  if (!SubclassWindow(edit)) return FALSE;
  button_ = button;
  return TRUE;
}
