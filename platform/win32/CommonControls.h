#pragma once
// Codes and records of the common controls' notifications (WM_NOTIFY) that the
// program relies on: custom drawing, the tooltip and the status bar, and the
// selection notifications of a tree in the layout the kit's tree sends them. The
// Windows tree view, tool bar and date-time controls themselves are not built:
// the kit's controls stand in.

#include "platform/win32/GdiTypes.h"
#include "platform/win32/WindowMessages.h"

inline constexpr UINT NM_FIRST = 0;
inline constexpr UINT NM_CLICK = NM_FIRST - 2;
inline constexpr UINT NM_DBLCLK = NM_FIRST - 3;
inline constexpr UINT NM_RETURN = NM_FIRST - 4;
inline constexpr UINT NM_RCLICK = NM_FIRST - 5;
inline constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
inline constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
inline constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;

// Custom draw
inline constexpr DWORD CDDS_PREPAINT = 0x00000001;
inline constexpr DWORD CDDS_POSTPAINT = 0x00000002;
inline constexpr DWORD CDDS_PREERASE = 0x00000003;
inline constexpr DWORD CDDS_POSTERASE = 0x00000004;
inline constexpr DWORD CDDS_ITEM = 0x00010000;
inline constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
inline constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
inline constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
inline constexpr LRESULT CDRF_NEWFONT = 0x00000002;
inline constexpr LRESULT CDRF_SKIPDEFAULT = 0x00000004;
inline constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x00000010;
inline constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;
inline constexpr UINT CDIS_SELECTED = 0x0001;
inline constexpr UINT CDIS_GRAYED = 0x0002;
inline constexpr UINT CDIS_DISABLED = 0x0004;
inline constexpr UINT CDIS_CHECKED = 0x0008;
inline constexpr UINT CDIS_FOCUS = 0x0010;
inline constexpr UINT CDIS_DEFAULT = 0x0020;
inline constexpr UINT CDIS_HOT = 0x0040;

struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage = 0;
  HDC hdc = nullptr;
  RECT rc;
  DWORD_PTR dwItemSpec = 0;
  UINT uItemState = 0;
  LPARAM lItemlParam = 0;
};

// Tree
struct TREEITEM__;
using HTREEITEM = TREEITEM__*;

inline constexpr UINT TVN_FIRST = 0U - 400U;
inline constexpr UINT TVN_SELCHANGING = TVN_FIRST - 1;
inline constexpr UINT TVN_SELCHANGED = TVN_FIRST - 2;
inline constexpr UINT TVGN_CARET = 0x0009;
inline constexpr UINT TVC_UNKNOWN = 0;
inline constexpr UINT TVC_BYMOUSE = 1;
inline constexpr UINT TVC_BYKEYBOARD = 2;

struct TVITEM {
  UINT mask = 0;
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  UINT stateMask = 0;
  LPSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int cChildren = 0;
  LPARAM lParam = 0;
};

// TVN_SELCHANGING (answer non-zero to refuse) and TVN_SELCHANGED.
struct NMTREEVIEW {
  NMHDR hdr;
  UINT action = 0;  // TVC_
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag;
};

// Tooltip (class TOOLTIPS_CLASS, a popup owned by the window it serves)
inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";
inline constexpr UINT TTF_IDISHWND = 0x0001;  // uId is the tool's window handle
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_ADDTOOL = WM_USER + 4;
inline constexpr UINT TTM_DELTOOL = WM_USER + 5;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTN_FIRST = 0U - 520U;
inline constexpr UINT TTN_GETDISPINFO = TTN_FIRST - 0;
inline constexpr UINT TTN_NEEDTEXT = TTN_GETDISPINFO;
// As a tool's text: ask the tool's window with TTN_GETDISPINFO each time the tip shows.
inline const LPSTR LPSTR_TEXTCALLBACK = reinterpret_cast<LPSTR>(intptr_t{-1});

struct TOOLINFO {
  UINT cbSize = sizeof(TOOLINFO);
  UINT uFlags = 0;
  HWND hwnd = nullptr;  // the window that holds the tool and answers TTN_GETDISPINFO
  UINT_PTR uId = 0;
  RECT rect;            // the tool's area in hwnd, without TTF_IDISHWND
  HINSTANCE hinst = nullptr;
  LPSTR lpszText = nullptr;
  LPARAM lParam = 0;
  void* lpReserved = nullptr;
};

// TTN_GETDISPINFO: answer with lpszText, or with up to 80 bytes in szText.
struct NMTTDISPINFO {
  NMHDR hdr;
  LPSTR lpszText = nullptr;
  char szText[80] = {};
  HINSTANCE hinst = nullptr;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};
using TOOLTIPTEXT = NMTTDISPINFO;

// Tool bars: what a bar of buttons answers about them, as the tool bar control does.
inline constexpr UINT TB_GETBUTTON = WM_USER + 23;    // wParam: index; lParam: TBBUTTON*
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
inline constexpr UINT TB_GETITEMRECT = WM_USER + 29;  // wParam: index; lParam: RECT* (client)
inline constexpr BYTE TBSTATE_ENABLED = 0x04;

struct TBBUTTON {
  int iBitmap = 0;
  int idCommand = 0;
  BYTE fsState = 0;
  BYTE fsStyle = 0;
  BYTE bReserved[6] = {};
  DWORD_PTR dwData = 0;
  INT_PTR iString = 0;
};

// Status bar (class STATUSCLASSNAME). WM_SETTEXT and WM_GETTEXT are the text of pane 0.
inline constexpr const char* STATUSCLASSNAME = "msctls_statusbar32";
inline constexpr UINT SB_SETTEXT = WM_USER + 1;  // wParam: pane | drawing type (SBT_)
inline constexpr UINT SB_GETTEXT = WM_USER + 2;  // answers the length and, in the high word, the type
inline constexpr UINT SB_GETTEXTLENGTH = WM_USER + 3;
inline constexpr UINT SB_SETPARTS = WM_USER + 4;  // wParam: count; lParam: right edges, -1 = to the end
inline constexpr UINT SB_GETPARTS = WM_USER + 6;
inline constexpr UINT SB_GETRECT = WM_USER + 10;
inline constexpr WPARAM SBT_NOBORDERS = 0x0100;
inline constexpr WPARAM SBT_POPOUT = 0x0200;
inline constexpr WPARAM SBT_OWNERDRAW = 0x1000;

// Tab control (class WC_TABCONTROL): a row of tabs over a display area.
inline constexpr const char* WC_TABCONTROL = "SysTabControl32";
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_GETITEM = TCM_FIRST + 5;     // wParam: index; lParam: TCITEM*
inline constexpr UINT TCM_SETITEM = TCM_FIRST + 6;     // wParam: index; lParam: const TCITEM*
inline constexpr UINT TCM_INSERTITEM = TCM_FIRST + 7;  // answers the new index, -1 on failure
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;  // wParam: index; lParam: RECT* (client)
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;  // answers the previous selection; never notifies
// wParam TRUE: lParam's display area becomes the window rectangle around it; FALSE:
// lParam's window rectangle becomes its display area.
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCN_FIRST = 0U - 550U;
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;  // answer non-zero to keep the selection

struct TCITEM {
  UINT mask = 0;  // TCIF_
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  LPSTR pszText = nullptr;
  int cchTextMax = 0;  // TCM_GETITEM: the buffer's size
  int iImage = -1;
  LPARAM lParam = 0;
};
