#pragma once
// The dialog manager: dialogs from templates, the default dialog procedure, the
// modal loop, keyboard navigation (IsDialogMessage) and the default button.
//
// CreateDialogIndirectParam makes the window from the template without WS_VISIBLE
// (WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE), sends WM_SETFONT with the template's
// font, makes the items, sends WM_INITDIALOG with the first tab stop (a non-zero
// answer focuses it, its text selected when it answers DLGC_HASSETSEL) and shows the
// dialog when the template asked for WS_VISIBLE. Dialog units convert with the
// template font's base units (Metrics.h); "SYSTEM" at 10 points gives exactly
// GetDialogBaseUnits.
//
// IsDialogMessage asks the control WM_GETDLGCODE (with the message) first, for keys
// and characters alike. Tab and Shift+Tab move over the visible, enabled WS_TABSTOP
// controls, entering children with WS_EX_CONTROLPARENT; arrows move within a
// WS_GROUP (clicking a radio button they reach); Enter clicks the focused push button, else the default button when
// it exists and is enabled, else sends IDOK; Escape sends IDCANCEL.
// DLGC_WANTTAB keeps Tab, DLGC_WANTARROWS the arrows, DLGC_WANTALLKEYS every key.
// WM_CLOSE posts IDCANCEL.

#include <string>
#include <vector>

#include "platform/win32/DialogTemplate.h"
#include "platform/win32/WindowTypes.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = DWLP_MSGRESULT + static_cast<int>(sizeof(LRESULT));
inline constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC));
inline constexpr int DLGWINDOWEXTRA = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));

inline constexpr UINT DM_GETDEFID = 0x0400;
inline constexpr UINT DM_SETDEFID = 0x0401;
inline constexpr WORD DC_HASDEFID = 0x534B;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;

// The class of dialogs without a class of their own.
inline constexpr const char* kDialogClassName = "#32770";

HWND CreateDialogIndirectParam(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM initParam);
HWND CreateDialogIndirect(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent, DLGPROC proc);
// Runs the dialog modally with its owner disabled; answers the EndDialog result,
// -1 when it cannot be made, IDCANCEL when the loop ends by WM_QUIT (which is
// posted again).
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels with the dialog's base units.
BOOL MapDialogRect(HWND dialog, RECT* rect);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

namespace qv {

// Registers the class "#32770"; CreateDialogIndirectParam calls it on first use.
void RegisterDialogClass();

// What a control answers to WM_GETDLGCODE (DLGC_x), about the message when one is given.
LRESULT DialogCodeOf(HWND control, const MSG* msg = nullptr);

}  // namespace qv

