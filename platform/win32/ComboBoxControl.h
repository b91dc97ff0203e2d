#pragma once
// The combo box (class "ComboBox") and its list (class "ComboLBox").
//
// A CBS_SIMPLE or CBS_DROPDOWN combo has an edit child with id 1001, its first
// child; a CBS_DROPDOWNLIST has none and shows the selected item itself. The list,
// id 1000, is a popup owned by the combo box (a child below the edit for
// CBS_SIMPLE); it asks the combo box for its colours with WM_CTLCOLORLISTBOX, which
// the combo box passes on to its parent like every WM_CTLCOLOR of its parts. The
// height a combo box is made or moved with, less its selection field, is the room
// of the dropped list. An owner-drawn combo box asks its parent with WM_MEASUREITEM
// for the heights of its selection field (item -1) and its items (item 0) while
// it is being made, before any font is set.
//
// The item messages (CB_ADDSTRING, CB_FINDSTRING, ...) work as their list box
// counterparts: CB_ADDSTRING sorts under CBS_SORT, CB_INSERTSTRING never does.
// CB_SETCURSEL (-1 clears) and CB_SELECTSTRING set the selection and the text
// without notifying. CB_SHOWDROPDOWN TRUE sends CBN_DROPDOWN, FALSE
// CBN_SELENDCANCEL and CBN_CLOSEUP. Only the user's actions notify otherwise:
// CBN_DROPDOWN before the list shows (items added meanwhile appear); CBN_SELCHANGE
// for each selection; closing sends CBN_SELENDOK (Enter, F4, a click on an item) or
// CBN_SELENDCANCEL (Escape, a click elsewhere, the focus leaving) while
// CB_GETDROPPEDSTATE still answers TRUE, then CBN_CLOSEUP; a selection with the
// list closed sends CBN_SELCHANGE, then CBN_SELENDOK. The edit shows the new
// item's text before CBN_SELCHANGE for a click in the list, after it for a key.
// Escape keeps the selection
// browsed to. Typing into the edit of a closed combo box clears the selection,
// then sends CBN_EDITUPDATE and CBN_EDITCHANGE. CBN_SETFOCUS and CBN_KILLFOCUS come
// when the focus enters or leaves the combo box as a whole; a combo box with an
// edit hands its focus to the edit.

namespace qv {

// Registers "ComboBox" and "ComboLBox"; needs the edit and the list box registered.
void RegisterComboBoxControl();

}  // namespace qv
