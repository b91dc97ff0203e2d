#pragma once
// The edit control (class "Edit"), single- and multi-line.
//
// Text is 1252 bytes; a multi-line edit breaks lines at CR LF only, and positions
// count CR LF as two characters (wrapping would be display only). EM_SETSEL (0, -1)
// selects all, a start of -1 drops the selection keeping the caret, positions
// clamp to the end. EM_LIMITTEXT limits typing, pasting and EM_REPLACESEL (EN_MAXTEXT
// when text is refused), never WM_SETTEXT. EM_SETREADONLY sets ES_READONLY.
// EM_LINEFROMCHAR past the end answers the last line; EM_LINELENGTH(-1) the length
// of the caret's line. EM_SETCUEBANNER takes UTF-16 text, shown while the edit is
// empty and, with wParam 1, also while it has the focus. EM_SETMARGINS keeps room
// free left and right of the text (1 pixel each until set); scrolling keeps the caret
// inside that room.
//
// User edits send EN_UPDATE, then EN_CHANGE; WM_SETTEXT sends them only in a
// single-line edit that is no combo box's edit child. Enter adds a line only with
// ES_WANTRETURN. A read-only or disabled edit asks its colours with
// WM_CTLCOLORSTATIC, others with WM_CTLCOLOREDIT. WM_CONTEXTMENU shows the standard
// edit menu. WM_GETDLGCODE answers DLGC_HASSETSEL, so the dialog manager selects
// all text when it moves the focus here; a multi-line edit keeps every key but Tab.
// An edit asked WM_GETDLGCODE with a message is in a dialog; a multi-line edit
// there posts WM_CLOSE to its parent on Escape, moves the focus to the default
// button on Enter (without ES_WANTRETURN: WM_NEXTDLGCTL, then a posted WM_KEYDOWN
// Enter to the button) and types no Tab character. The edit child of a combo box hands F4,
// the arrows up and down and, while the list is dropped, Enter, Escape and the page
// keys to the combo box.

namespace qv {

void RegisterEditControl();

}  // namespace qv
