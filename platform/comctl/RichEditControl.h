#pragma once
// The rich edit control (class RICHEDIT_CLASS): text in runs of character formats
// (face, size, bold, italic, underline, colour) and paragraphs aligned left,
// centred or right, wrapped at the window's width.
//
// A paragraph ends in one CR, which counts as one position; WM_SETTEXT takes CR LF,
// CR or LF as paragraph breaks and WM_GETTEXT gives CR LF. Caret and selection
// behave as in a multi-line edit (arrows, Home, End, Ctrl+Home, Ctrl+End, Shift to
// select, clicks and drags). Typed text takes the format of the character before
// it, or the one EM_SETCHARFORMAT set for an empty selection. WM_SETFONT sets the
// default format and gives it to the whole text. Every change of text or format
// sends EN_UPDATE whatever the event mask; EN_CHANGE follows only with ENM_CHANGE.
// Sizes are in twips; the screen has 96 pixels per inch.
//
// Streams move the content as plain text (CR LF paragraph breaks) or as rich text, in
// chunks through the caller's callback. EM_EXLIMITTEXT limits typing (default 32767
// characters), never what a program sets; EM_SETREADONLY sets ES_READONLY, which
// refuses typing.

#include "platform/win32/GdiTypes.h"
#include "platform/win32/WindowMessages.h"

inline constexpr const char* RICHEDIT_CLASS = "RichEdit20A";
inline constexpr UINT EM_EXGETSEL = WM_USER + 52;  // lParam: CHARRANGE*
inline constexpr UINT EM_EXSETSEL = WM_USER + 55;  // lParam: const CHARRANGE*
inline constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;  // wParam: SCF_SELECTION or SCF_DEFAULT; lParam: CHARFORMAT*
inline constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
inline constexpr UINT EM_GETPARAFORMAT = WM_USER + 61;  // lParam: PARAFORMAT*
inline constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;  // wParam: SCF_; lParam: const CHARFORMAT*
inline constexpr UINT EM_SETEVENTMASK = WM_USER + 69;  // answers the previous mask
inline constexpr UINT EM_SETPARAFORMAT = WM_USER + 71;  // to the paragraphs of the selection
inline constexpr UINT EM_EXLIMITTEXT = WM_USER + 53;  // lParam: the most characters typing may reach
inline constexpr UINT EM_STREAMIN = WM_USER + 73;  // wParam: SF_; lParam: EDITSTREAM*; replaces the content
inline constexpr UINT EM_STREAMOUT = WM_USER + 74;  // wParam: SF_; lParam: EDITSTREAM*

inline constexpr WPARAM SF_TEXT = 0x0001;
inline constexpr WPARAM SF_RTF = 0x0002;

inline constexpr DWORD ENM_CHANGE = 0x00000001;
inline constexpr DWORD ENM_UPDATE = 0x00000002;

inline constexpr WPARAM SCF_DEFAULT = 0x0000;
inline constexpr WPARAM SCF_SELECTION = 0x0001;
inline constexpr WPARAM SCF_ALL = 0x0004;

inline constexpr DWORD CFM_BOLD = 0x00000001;
inline constexpr DWORD CFM_ITALIC = 0x00000002;
inline constexpr DWORD CFM_UNDERLINE = 0x00000004;
inline constexpr DWORD CFM_FACE = 0x20000000;
inline constexpr DWORD CFM_COLOR = 0x40000000;
inline constexpr DWORD CFM_SIZE = 0x80000000;
inline constexpr DWORD CFE_BOLD = 0x00000001;
inline constexpr DWORD CFE_ITALIC = 0x00000002;
inline constexpr DWORD CFE_UNDERLINE = 0x00000004;
inline constexpr DWORD CFE_AUTOCOLOR = 0x40000000;  // with CFM_COLOR: the window text colour

inline constexpr DWORD PFM_ALIGNMENT = 0x00000008;
inline constexpr WORD PFA_LEFT = 1;
inline constexpr WORD PFA_RIGHT = 2;
inline constexpr WORD PFA_CENTER = 3;
inline constexpr WORD PFA_JUSTIFY = 4;

struct CHARRANGE {
  LONG cpMin = 0;
  LONG cpMax = 0;  // -1: to the end
};

// Only the members named in dwMask are set or, read back, the same across the selection.
struct CHARFORMAT {
  UINT cbSize = sizeof(CHARFORMAT);
  DWORD dwMask = 0;
  DWORD dwEffects = 0;
  LONG yHeight = 0;  // twips
  LONG yOffset = 0;
  COLORREF crTextColor = 0;
  BYTE bCharSet = 0;
  BYTE bPitchAndFamily = 0;
  char szFaceName[LF_FACESIZE] = {};
};

struct PARAFORMAT {
  UINT cbSize = sizeof(PARAFORMAT);
  DWORD dwMask = 0;
  WORD wNumbering = 0;
  WORD wEffects = 0;
  LONG dxStartIndent = 0;
  LONG dxRightIndent = 0;
  LONG dxOffset = 0;
  WORD wAlignment = PFA_LEFT;
  SHORT cTabCount = 0;
  LONG rgxTabs[32] = {};
};

// Serves or takes one chunk of a stream: *transferred is set to the bytes moved (0 ends
// a stream in); a non-zero answer stops the stream and lands in dwError.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* transferred);

struct EDITSTREAM {
  DWORD_PTR dwCookie = 0;
  DWORD dwError = 0;
  EDITSTREAMCALLBACK pfnCallback = nullptr;
};

namespace qv {

void RegisterRichEditControl();

}  // namespace qv
