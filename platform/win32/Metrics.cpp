/*
 * Answers screen measures from a Metrics object installed with SetMetrics, or from a fixed table
 * when none is installed. From these it derives dialog base units, point fonts, the non-client
 * insets of a window style and the Win32 calls built on them. SetMetrics stores only the pointer,
 * so the installed object must outlive its use. GetSystemMetrics, SystemParametersInfo,
 * GetDialogBaseUnits and AdjustWindowRectEx all read the current Metrics each time they are
 * called.
 */
#include "platform/win32/Metrics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/win32/FixedMetrics.h"
#include "platform/win32/WindowStyles.h"

namespace qv {

namespace {

const Metrics*& InstalledMetrics() {
  static const Metrics* metrics = nullptr;
  return metrics;
}

bool HasDialogFrame(DWORD style, DWORD exStyle) {
  return (exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_THICKFRAME));
}

bool HasThickFrame(DWORD style) {
  // WS_THICKFRAME counts unless it comes with WS_DLGFRAME alone; with WS_CAPTION, which sets both
  // WS_DLGFRAME and WS_BORDER, it still counts.
  return (style & WS_THICKFRAME) && (style & (WS_DLGFRAME | WS_BORDER)) != WS_DLGFRAME;
}

// A top-level window without WS_POPUP always has at least a thin border.
bool HasThinFrame(DWORD style) { return (style & WS_BORDER) || !(style & (WS_CHILD | WS_POPUP)); }

}  // namespace

void SetMetrics(const Metrics* metrics) { InstalledMetrics() = metrics; }

const Metrics& CurrentMetrics() {
  // The fixed table is used whenever nothing is installed, including after SetMetrics(nullptr).
  static const FixedMetrics fixed;
  const Metrics* installed = InstalledMetrics();
  return installed ? *installed : fixed;
}

SIZE DialogBaseUnitsOf(const LOGFONT& font) {
  const Metrics& metrics = CurrentMetrics();
  const SIZE letters = metrics.TextExtent(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // cx/26 is twice the average width of the 52 letters, and (x+1)/2 halves it rounding up: 364
  // wide gives 14, then 7.
  return {(letters.cx / 26 + 1) / 2, metrics.TextMetrics(font).tmHeight};
}

LOGFONT PointFont(std::string_view face, int points) {
  LOGFONT font;
  // A negative height asks for the character height: 10 points at 96 dpi gives MulDiv(10, 96, 72),
  // which is 13 with remainder 24, so -13.
  font.lfHeight = -MulDiv(points, CurrentMetrics().Dpi(), 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  // At most all but the last byte of the face field is copied, so a long name is cut.
  const size_t length = std::min(face.size(), sizeof(font.lfFaceName) - 1);
  std::memcpy(font.lfFaceName, face.data(), length);
  return font;
}

LOGFONT SystemDialogFont() { return PointFont("System", 10); }

RECT NonClientInsets(DWORD style, DWORD exStyle, bool hasMenu, bool includeScrollBars) {
  const Metrics& metrics = CurrentMetrics();
  int frameX = 0;
  int frameY = 0;
  // Only one frame kind applies, thick before dialog before thin; the edge styles then add to it.
  if (HasThickFrame(style)) {
    frameX = metrics.SystemMetric(SM_CXFRAME);
    frameY = metrics.SystemMetric(SM_CYFRAME);
  } else if (HasDialogFrame(style, exStyle)) {
    frameX = metrics.SystemMetric(SM_CXDLGFRAME);
    frameY = metrics.SystemMetric(SM_CYDLGFRAME);
  } else if (HasThinFrame(style)) {
    frameX = metrics.SystemMetric(SM_CXBORDER);
    frameY = metrics.SystemMetric(SM_CYBORDER);
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    frameX += metrics.SystemMetric(SM_CXEDGE);
    frameY += metrics.SystemMetric(SM_CYEDGE);
  }
  if (exStyle & WS_EX_STATICEDGE) {
    frameX += metrics.SystemMetric(SM_CXBORDER);
    frameY += metrics.SystemMetric(SM_CYBORDER);
  }
  RECT insets{frameX, frameY, frameX, frameY};
  // Both WS_CAPTION bits are needed; a tool window takes the small caption height.
  if ((style & WS_CAPTION) == WS_CAPTION)
    insets.top += metrics.SystemMetric((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  if (hasMenu) insets.top += metrics.SystemMetric(SM_CYMENU);
  // Scroll bars count only when asked for and their style bit is set, on the right and bottom
  // sides.
  if (includeScrollBars) {
    if (style & WS_VSCROLL) insets.right += metrics.SystemMetric(SM_CXVSCROLL);
    if (style & WS_HSCROLL) insets.bottom += metrics.SystemMetric(SM_CYHSCROLL);
  }
  return insets;
}

}  // namespace qv

// Multiplies in 64 bits and rounds half away from zero: MulDiv(5, 1, 2) is 2 remainder 1, and 2*1
// >= 2 gives 3, while MulDiv(-5, 1, 2) gives -3. A zero denominator or a result outside int
// answers -1.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const int64_t product = static_cast<int64_t>(number) * numerator;
  int64_t quotient = product / denominator;
  const int64_t remainder = product % denominator;
  if (2 * std::llabs(remainder) >= std::llabs(static_cast<int64_t>(denominator)))
    quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
  if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(quotient);
}

int GetSystemMetrics(int index) { return qv::CurrentMetrics().SystemMetric(index); }

BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT) {
  // Only three actions are answered; the other arguments are ignored, and a null value or any
  // other action answers FALSE.
  if (!value) return FALSE;
  const qv::Metrics& metrics = qv::CurrentMetrics();
  switch (action) {
    case SPI_GETWORKAREA:
      *static_cast<RECT*>(value) = metrics.WorkArea();
      return TRUE;
    case SPI_GETICONTITLELOGFONT:
      *static_cast<LOGFONT*>(value) = metrics.MessageFont();
      return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
      auto* ncm = static_cast<NONCLIENTMETRICS*>(value);
      const LOGFONT message = metrics.MessageFont();
      LOGFONT caption = message;
      // Only the caption font is bold; the small caption, menu, status and message fonts are the
      // message font unchanged.
      caption.lfWeight = FW_BOLD;
      ncm->iBorderWidth = metrics.SystemMetric(SM_CXBORDER);
      ncm->iScrollWidth = metrics.SystemMetric(SM_CXVSCROLL);
      ncm->iScrollHeight = metrics.SystemMetric(SM_CYHSCROLL);
      ncm->iCaptionWidth = metrics.SystemMetric(SM_CXSIZE);
      ncm->iCaptionHeight = metrics.SystemMetric(SM_CYSIZE);
      ncm->lfCaptionFont = caption;
      ncm->iSmCaptionWidth = metrics.SystemMetric(SM_CXSIZE);
      ncm->iSmCaptionHeight = metrics.SystemMetric(SM_CYSMCAPTION);
      ncm->lfSmCaptionFont = message;
      ncm->iMenuWidth = metrics.SystemMetric(SM_CXSIZE);
      ncm->iMenuHeight = metrics.SystemMetric(SM_CYMENU);
      ncm->lfMenuFont = message;
      ncm->lfStatusFont = message;
      ncm->lfMessageFont = message;
      ncm->iPaddedBorderWidth = 0;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

LONG GetDialogBaseUnits() {
  const SIZE units = qv::DialogBaseUnitsOf(qv::SystemDialogFont());
  // The width goes in the low word and the height in the high word.
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy)));
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  // Grows the client rectangle outward by the insets, including a menu bar when menu is set but
  // never scroll bars; a WS_CAPTION window with a thick frame grows by the frame on each side and
  // by the caption height more at the top.
  const RECT insets = qv::NonClientInsets(style, exStyle, menu != FALSE, false);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}
