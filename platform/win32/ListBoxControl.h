#pragma once
// The list box (class "ListBox"), single selection.
//
// Items are strings with pointer-size data (owner-drawn lists without
// LBS_HASSTRINGS keep only the data). LBS_SORT sorts what LB_ADDSTRING adds, by
// the 1252 case rules, or by WM_COMPAREITEM to the owner for owner-drawn items
// without strings; LB_INSERTSTRING never sorts. LB_FINDSTRING and LB_SELECTSTRING
// look for the first item beginning with the text, case ignored, from the item
// after the start (-1: from the top), wrapping once round; an empty text finds
// nothing and LB_SELECTSTRING then keeps the selection. LB_FINDSTRINGEXACT compares
// whole texts the same way. All items have one height, LB_SETITEMHEIGHT sets it
// whatever the index; it follows the font until it is set explicitly.
//
// LBN_SELCHANGE (with LBS_NOTIFY) comes only from the user's keys and clicks, never
// from LB_SETCURSEL or LB_SELECTSTRING. A press on an item selects it and takes
// the capture; the selection follows the mouse while the button is down, and
// LBN_SELCHANGE comes once at button-up (or when the capture is taken away),
// after the capture is released. With LBS_WANTKEYBOARDINPUT each key first
// goes to the owner as WM_VKEYTOITEM: -2 means handled, -1 take the default action,
// n >= 0 take the default action starting from item n. Before painting the list
// asks its parent for colours with WM_CTLCOLORLISTBOX; owner-drawn items are drawn
// by the owner with WM_DRAWITEM.
//
// A combo box's list (class "ComboLBox") is a list box that speaks for its combo
// box: owner-drawn items, comparisons and measurements go to the combo box's parent
// in the combo box's name; colours are asked of the combo box itself.

#include "platform/win32/WindowTypes.h"

namespace qv {

void RegisterListBoxControl();

}  // namespace qv
