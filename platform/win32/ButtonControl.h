#pragma once
// The button (class "Button"): push and default push buttons, check boxes,
// three-state boxes, radio buttons, group boxes and owner-drawn buttons, by the
// type in the low four bits of the style.
//
// BM_SETCHECK (0, 1, 2) changes the check without notifying; BM_GETSTATE answers
// the check with BST_PUSHED (4) and BST_FOCUS (8); BM_SETSTYLE replaces the type.
// A press (the left button, or Space, which takes the capture until it is
// released) sends BM_SETSTATE(TRUE), the release BM_SETSTATE(FALSE); BM_CLICK sends
// WM_LBUTTONDOWN and WM_LBUTTONUP. A release inside is a click: the automatic types
// change their check with BM_SETCHECK (an automatic check box toggles, an automatic
// three-state box steps 0, 1, 2), the capture ends, and BN_CLICKED goes to the
// parent. An automatic radio button asks the members of its group (its siblings
// from the one with WS_GROUP up to the next WS_GROUP, itself first, then those after
// it, then those before) for WM_GETDLGCODE and sends BM_SETCHECK to every radio
// button among them, checking itself and unchecking the others, plain
// BS_RADIOBUTTONs too. Other types leave their check to the program.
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
