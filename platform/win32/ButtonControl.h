#pragma once
// The button (class "Button"): push and default push buttons, check boxes,
// three-state boxes, radio buttons, group boxes and owner-drawn buttons, by the
// type in the low four bits of the style.
//
// BM_SETCHECK (0, 1, 2) changes the check without notifying; BM_GETSTATE answers
// the check with BST_PUSHED (4) and BST_FOCUS (8); BM_SETSTYLE replaces the type.
// A click (press and release inside, Space, BM_CLICK) sends BN_CLICKED to the
// parent after the automatic types changed their own check: an automatic check
// box toggles, an automatic three-state box steps 0, 1, 2, an automatic radio
// button checks itself and unchecks the other automatic radio buttons of its group
// (its siblings from the one with WS_GROUP up to the next WS_GROUP). Other types
// leave their check to the program.
//
// Before painting, the button asks its parent for colours (WM_CTLCOLORBTN for push
// buttons, WM_CTLCOLORSTATIC for the others) and then sends NM_CUSTOMDRAW
// (CDDS_PREPAINT, with the context and the client rectangle); the caption is drawn
// in the context's text colour as it is afterwards, and not at all when the parent
// answers CDRF_SKIPDEFAULT. An owner-drawn button is drawn by its parent with
// WM_DRAWITEM.

namespace qv {

void RegisterButtonControl();

}  // namespace qv
