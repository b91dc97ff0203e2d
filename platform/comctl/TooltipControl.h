#pragma once
// The tooltip (class TOOLTIPS_CLASS, CommonControls.h): a popup that shows a
// tool's text when the mouse rests on the tool.
//
// Tools are added with TTM_ADDTOOL and removed with TTM_DELTOOL, keyed by the
// holding window and the id; with TTF_IDISHWND the id is the tool's own window.
// The tooltip sees the mouse only through TTM_RELAYEVENT: a relayed WM_MOUSEMOVE
// over a tool starts the wait (the double-click time), after which the tip shows
// below the pointer without taking the activation; a button message or leaving the
// tool hides it. A tool with LPSTR_TEXTCALLBACK is asked for its text each time
// with TTN_GETDISPINFO (WM_NOTIFY to the tool's holding window), whose 80-byte
// szText is read no further than its end. TTM_ACTIVATE FALSE hides the tip and
// keeps it hidden; TTM_SETMAXTIPWIDTH breaks longer texts into lines of at most
// that width (-1: one line).

namespace qv {

void RegisterTooltipControl();

}  // namespace qv
