#pragma once
// Numbers the framework gives its own messages, commands, windows and texts.

#include "platform/win32/WindowMessages.h"

// Messages between framework windows.
inline constexpr UINT WM_SIZEPARENT = 0x0361;        // lParam: AFX_SIZEPARENTPARAMS*
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;  // wParam: string id, or lParam: text
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;   // wParam: disable commands without handler
inline constexpr UINT WM_COMMANDHELP = 0x0365;       // answer non-zero when help was shown
inline constexpr UINT WM_HELPHITTEST = 0x0366;

// A child's own handlers see reflected messages as WM_REFLECT_BASE + the message.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;
// Stands for WM_CTLCOLORMSGBOX ... WM_CTLCOLORSTATIC in message maps.
inline constexpr UINT WM_CTLCOLOR = 0x0019;
inline constexpr UINT CTLCOLOR_MSGBOX = 0;
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_SCROLLBAR = 5;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// Command codes of OnCmdMsg; other codes are notification codes, with the message in the
// high word (none: WM_COMMAND).
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// Command ids routed from dialogs to their parents and the application.
inline constexpr UINT kFirstCommandId = 0x8000;
inline constexpr UINT kFirstSystemCommandId = 0xF000;

inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_HELP_INDEX = 0xE142;
inline constexpr UINT ID_HELP_FINDER = 0xE143;
inline constexpr UINT ID_HELP_USING = 0xE144;
inline constexpr UINT ID_CONTEXT_HELP = 0xE145;
inline constexpr UINT ID_HELP = 0xE146;

// Help commands of WinHelp.
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_FINDER = 0x000B;

// Child window ids of frames: control bars, and the pane that takes the rest.
inline constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
inline constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;

// The framework's texts; each has a German default (ResourceText.h) that the program's
// string table may replace.
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
inline constexpr UINT AFX_IDP_INTERNAL_FAILURE = 0xF108;
inline constexpr UINT AFX_IDP_NO_ERROR_AVAILABLE = 0xF121;
