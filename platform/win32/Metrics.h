#pragma once
// The one source of sizes the kernel knows: system metrics, the work area, the
// screen resolution, the message font and the measurements of text. Tests and
// headless runs use the fixed table of FixedMetrics.h; the display back end
// installs real values.

#include <string_view>

#include "platform/win32/GdiTypes.h"

namespace qv {

class Metrics {
 public:
  virtual ~Metrics() = default;
  virtual int SystemMetric(int index) const = 0;
  virtual RECT WorkArea() const = 0;
  // Logical pixels per inch, the same across and down.
  virtual int Dpi() const = 0;
  virtual LOGFONT MessageFont() const = 0;
  virtual TEXTMETRIC TextMetrics(const LOGFONT& font) const = 0;
  // Extent of one line; tabs are not expanded (see TabbedTextExtent).
  virtual SIZE TextExtent(const LOGFONT& font, std::string_view text) const = 0;
};

// Installs the metrics (null: the fixed table). The object must outlive its use.
void SetMetrics(const Metrics* metrics);
const Metrics& CurrentMetrics();

// Dialog base units of a font: the average width of the 52 Latin letters
// ((extent / 26 + 1) / 2) and the character height tmHeight.
SIZE DialogBaseUnitsOf(const LOGFONT& font);
// The font "System" at 10 points; GetDialogBaseUnits answers its base units, so
// a dialog template naming it converts exactly as the system does.
LOGFONT SystemDialogFont();
// A font of the given face and point size at the current resolution.
LOGFONT PointFont(std::string_view face, int points);

// Width of the window frame and caption around the client area, per side; the
// scroll bars are included only with includeScrollBars (they lie inside the
// window rectangle but outside the client area).
RECT NonClientInsets(DWORD style, DWORD exStyle, bool hasMenu, bool includeScrollBars);

}  // namespace qv

// Multiplies and divides with a 64-bit intermediate and rounds half away from
// zero; -1 when the divisor is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_MOUSEPRESENT = 19;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXMINTRACK = 34;
inline constexpr int SM_CYMINTRACK = 35;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CYSMCAPTION = 51;
inline constexpr int SM_CXMAXTRACK = 59;
inline constexpr int SM_CYMAXTRACK = 60;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
inline constexpr int SM_CXMENUCHECK = 71;
inline constexpr int SM_CYMENUCHECK = 72;
inline constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
inline constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
inline constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
inline constexpr int SM_CYSIZEFRAME = SM_CYFRAME;

inline constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
inline constexpr UINT SPI_GETWORKAREA = 0x0030;
inline constexpr UINT SPI_GETICONTITLELOGFONT = 0x001F;

int GetSystemMetrics(int index);
// Answers SPI_GETWORKAREA (RECT), SPI_GETNONCLIENTMETRICS (NONCLIENTMETRICS) and
// SPI_GETICONTITLELOGFONT (LOGFONT); FALSE for anything else.
BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT winIni);
// Low word: horizontal, high word: vertical dialog base unit.
LONG GetDialogBaseUnits();
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
