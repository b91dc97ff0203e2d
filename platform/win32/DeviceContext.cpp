/*
 * Implements the device context calls over a table of contexts that the kernel owns, keyed by
 * handle value. Each context is either a window context (client area or whole window) or a memory
 * context, and holds a DcState with the selected font, pen, brush, bitmap, colours, background
 * mode and current position; SaveDC pushes copies of that state and RestoreDC pops back to one.
 * Drawing calls find the context, ask SurfaceOf for the DrawingSurface and the origin to add,
 * shift their logical coordinates by that origin and pass the selected pen and brush. A window
 * context draws on the provider's surface for its window, and a memory context draws on the
 * surface of its selected bitmap.
 */
#include "platform/win32/DeviceContext.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/win32/Cursor.h"
#include "platform/win32/DrawingSurface.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"
#include "platform/win32/internal/WindowRecord.h"

using qv::detail::BrushOf;

namespace {

// Selected objects and drawing attributes of one context; whole copies of it are what SaveDC
// stacks and RestoreDC brings back.
struct DcState {
  HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  HPEN pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  HBRUSH brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  HBITMAP bitmap = nullptr;
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF backgroundColour = RGB(255, 255, 255);
  int backgroundMode = OPAQUE;
  POINT position;
};

// One entry of the table; memory and wholeWindow choose which surface SurfaceOf returns and how
// its origin is adjusted.
struct DeviceContext {
  HWND window = nullptr;  // the desktop for a screen context
  bool memory = false;
  bool wholeWindow = false;  // GetWindowDC: origin at the window's corner
  DcState state;
  // Stack of states from SaveDC; level n is saved[n - 1].
  std::vector<DcState> saved;
};

// next starts at 1 and only grows, so no context gets handle value 0 and a deleted context's value
// is not handed out again.
struct DcTable {
  std::map<uint32_t, DeviceContext> contexts;
  uint32_t next = 1;
};

DcTable& Table() {
  return qv::TheKernel().Part<DcTable>();
}

// Null for any handle not in the table, including one already released or deleted; every public
// call checks this first.
DeviceContext* Find(HDC dc) {
  auto& contexts = Table().contexts;
  auto found = contexts.find(qv::HandleValue(dc));
  return found == contexts.end() ? nullptr : &found->second;
}

HDC Add(DeviceContext context) {
  DcTable& table = Table();
  const uint32_t value = table.next++;
  table.contexts.emplace(value, std::move(context));
  return qv::MakeHandle<HDC>(value);
}

// A null window means the desktop; any other window needs a window record, or no context is made
// and the result is null.
HDC WindowContext(HWND window, bool wholeWindow) {
  if (!window) window = GetDesktopWindow();
  if (window != GetDesktopWindow() && !qv::detail::FindWindowRecord(window)) return nullptr;
  DeviceContext context;
  context.window = window;
  context.wholeWindow = wholeWindow;
  return Add(context);
}

// A pen handle that is not a known pen draws as a solid black pen one pixel wide.
LOGPEN PenOf(const DeviceContext& context) {
  return qv::detail::PenOf(context.state.pen).value_or(LOGPEN{PS_SOLID, POINT{1, 0}, RGB(0, 0, 0)});
}

// A brush handle that is not a known brush fills with solid white, matching the default selected
// brush.
LOGBRUSH BrushOfContext(const DeviceContext& context) {
  return BrushOf(context.state.brush).value_or(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0});
}

RECT Shift(RECT rect, POINT origin) {
  return {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y};
}

POINT Shift(POINT point, POINT origin) { return {point.x + origin.x, point.y + origin.y}; }

// Draws nothing when the context has no surface, so callers such as FillRect still report success.
void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  POINT origin;
  if (qv::DrawingSurface* surface = qv::detail::SurfaceOf(dc, origin)) surface->FillRect(Shift(rect, origin), colour);
}

// A one-pixel band along one side of the rectangle.
void EdgeBand(HDC dc, const RECT& rect, UINT side, COLORREF colour) {
  // side must be exactly one BF_ side value; for BF_LEFT on {0,0,10,10} the band is {0,0,1,10}.
  RECT band = rect;
  if (side == BF_LEFT) band.right = rect.left + 1;
  if (side == BF_TOP) band.bottom = rect.top + 1;
  if (side == BF_RIGHT) band.left = rect.right - 1;
  if (side == BF_BOTTOM) band.top = rect.bottom - 1;
  Fill(dc, band, colour);
}

// Bands are drawn before the rectangle shrinks, so all sides use the same outer rectangle; right
// and bottom come last and their colour wins in the top-right and bottom-left corners. With
// BF_RECT, {0,0,10,10} becomes {1,1,9,9}, so the next call draws one ring further in.
void EdgeRing(HDC dc, RECT& rect, UINT flags, COLORREF topLeft, COLORREF bottomRight) {
  if (flags & BF_LEFT) EdgeBand(dc, rect, BF_LEFT, topLeft);
  if (flags & BF_TOP) EdgeBand(dc, rect, BF_TOP, topLeft);
  if (flags & BF_RIGHT) EdgeBand(dc, rect, BF_RIGHT, bottomRight);
  if (flags & BF_BOTTOM) EdgeBand(dc, rect, BF_BOTTOM, bottomRight);
  if (flags & BF_LEFT) ++rect.left;
  if (flags & BF_TOP) ++rect.top;
  if (flags & BF_RIGHT) --rect.right;
  if (flags & BF_BOTTOM) --rect.bottom;
}

}  // namespace

namespace qv::detail {

// Returns null for an unknown context, or for a window context whose window no longer has a
// record. A memory context has origin zero, and its surface is sized from the selected bitmap, or
// empty if that bitmap is not a known object.
DrawingSurface* SurfaceOf(HDC dc, POINT& origin) {
  DeviceContext* context = Find(dc);
  if (!context) return nullptr;
  SurfaceProvider& provider = CurrentSurfaceProvider();
  if (context->memory) {
    origin = {};
    const auto bitmap = FindGdiObject(context->state.bitmap);
    return &provider.BitmapSurface(context->state.bitmap, bitmap ? bitmap->bitmapSize : SIZE{});
  }
  if (context->window != GetDesktopWindow() && !FindWindowRecord(context->window)) return nullptr;
  DrawingSurface& surface = provider.WindowSurface(context->window, origin);
  // GetWindowDC coordinates start at the window's corner: the gap between the window's corner and
  // its client origin is subtracted. If the window rect starts at x 100 and the client origin is
  // at screen x 108, origin.x drops by 8.
  if (context->wholeWindow) {
    RECT window;
    POINT client{};
    GetWindowRect(context->window, &window);
    ClientToScreen(context->window, &client);
    origin.x -= client.x - window.left;
    origin.y -= client.y - window.top;
  }
  return &surface;
}

// Falls back to the system dialog font when the context is unknown or its selected font is not a
// known font.
LOGFONT SelectedFont(HDC dc) {
  const DeviceContext* context = Find(dc);
  const std::optional<LOGFONT> font = context ? FontOf(context->state.font) : std::nullopt;
  return font.value_or(SystemDialogFont());
}

// For an unknown context only the font is filled in; colour, opacity and background keep
// TextStyle's defaults.
TextStyle TextStyleOf(HDC dc) {
  TextStyle style;
  style.font = SelectedFont(dc);
  if (const DeviceContext* context = Find(dc)) {
    style.colour = context->state.textColour;
    style.opaque = context->state.backgroundMode == OPAQUE;
    style.background = context->state.backgroundColour;
  }
  return style;
}

}  // namespace qv::detail

HDC GetDC(HWND window) { return WindowContext(window, false); }

HDC GetWindowDC(HWND window) { return WindowContext(window, true); }

// The window argument is ignored; memory contexts are not released here and give 0, so they stay
// until DeleteDC.
int ReleaseDC(HWND, HDC dc) {
  DeviceContext* context = Find(dc);
  if (!context || context->memory) return 0;
  Table().contexts.erase(qv::HandleValue(dc));
  return 1;
}

// The argument is ignored; the new context starts with DefaultBitmap selected and default
// attributes.
HDC CreateCompatibleDC(HDC) {
  DeviceContext context;
  context.memory = true;
  context.state.bitmap = qv::detail::DefaultBitmap();
  return Add(context);
}

// Removes any kind of context, window contexts included; FALSE only when the handle is not in the
// table.
BOOL DeleteDC(HDC dc) { return Table().contexts.erase(qv::HandleValue(dc)) ? TRUE : FALSE; }

HWND WindowFromDC(HDC dc) {
  const DeviceContext* context = Find(dc);
  return context && !context->memory ? context->window : nullptr;
}

// Returns the new depth, 1 for the first save, which is the level RestoreDC takes.
int SaveDC(HDC dc) {
  DeviceContext* context = Find(dc);
  if (!context) return 0;
  context->saved.push_back(context->state);
  return static_cast<int>(context->saved.size());
}

// A negative level counts back from the top: with three saves, -1 gives level 3 and -3 gives level
// 1. The chosen state is restored and it and every later save are dropped, so with three saves
// RestoreDC(dc, 2) leaves one.
BOOL RestoreDC(HDC dc, int savedLevel) {
  DeviceContext* context = Find(dc);
  if (!context) return FALSE;
  const int count = static_cast<int>(context->saved.size());
  const int level = savedLevel < 0 ? count + 1 + savedLevel : savedLevel;
  if (level < 1 || level > count) return FALSE;
  context->state = context->saved[static_cast<size_t>(level - 1)];
  context->saved.resize(static_cast<size_t>(level - 1));
  return TRUE;
}

// Returns the previously selected object of the same kind so the caller can select it back.
// Bitmaps go only into memory contexts; an unknown context or object, or a kind not listed, gives
// null and changes nothing.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = Find(dc);
  const std::optional<qv::detail::GdiObject> found = qv::detail::FindGdiObject(object);
  if (!context || !found) return nullptr;
  DcState& state = context->state;
  switch (found->type) {
    case OBJ_FONT: return std::exchange(state.font, static_cast<HFONT>(object));
    case OBJ_PEN: return std::exchange(state.pen, static_cast<HPEN>(object));
    case OBJ_BRUSH: return std::exchange(state.brush, static_cast<HBRUSH>(object));
    case OBJ_BITMAP:
      return context->memory ? std::exchange(state.bitmap, static_cast<HBITMAP>(object)) : nullptr;
    default: return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  const DeviceContext* context = Find(dc);
  if (!context) return nullptr;
  switch (type) {
    case OBJ_FONT: return context->state.font;
    case OBJ_PEN: return context->state.pen;
    case OBJ_BRUSH: return context->state.brush;
    case OBJ_BITMAP: return context->state.bitmap;
    default: return nullptr;
  }
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  DeviceContext* context = Find(dc);
  return context ? std::exchange(context->state.textColour, colour) : CLR_INVALID;
}

COLORREF GetTextColor(HDC dc) {
  const DeviceContext* context = Find(dc);
  return context ? context->state.textColour : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  DeviceContext* context = Find(dc);
  return context ? std::exchange(context->state.backgroundColour, colour) : CLR_INVALID;
}

COLORREF GetBkColor(HDC dc) {
  const DeviceContext* context = Find(dc);
  return context ? context->state.backgroundColour : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
  DeviceContext* context = Find(dc);
  // Only OPAQUE and TRANSPARENT are taken; any other mode returns 0 and leaves the mode as it was.
  if (!context || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  return std::exchange(context->state.backgroundMode, mode);
}

int GetBkMode(HDC dc) {
  const DeviceContext* context = Find(dc);
  return context ? context->state.backgroundMode : 0;
}

// Both LOGPIXELS values give the current DPI; HORZRES and VERTRES give the screen size for any
// context. BITSPIXEL is 32 for window contexts and the selected bitmap's depth for memory
// contexts, or 1 if that bitmap is unknown.
int GetDeviceCaps(HDC dc, int index) {
  const DeviceContext* context = Find(dc);
  if (!context) return 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return qv::CurrentMetrics().Dpi();
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case PLANES: return 1;
    case BITSPIXEL: {
      if (!context->memory) return 32;
      const auto bitmap = qv::detail::FindGdiObject(context->state.bitmap);
      return bitmap ? bitmap->bitsPerPixel : 1;
    }
    default: return 0;
  }
}

// Logical and device coordinates are the same, so the points stay as they are; the result only
// says whether the context exists.
BOOL LPtoDP(HDC dc, POINT*, int) { return Find(dc) ? TRUE : FALSE; }

BOOL DPtoLP(HDC dc, POINT*, int) { return Find(dc) ? TRUE : FALSE; }

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  DeviceContext* context = Find(dc);
  if (!context) return FALSE;
  if (previous) *previous = context->state.position;
  context->state.position = {x, y};
  return TRUE;
}

// The current position moves to the end point even when there is no surface or the pen is PS_NULL,
// so a later LineTo continues from here.
BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* context = Find(dc);
  if (!context) return FALSE;
  const LOGPEN pen = PenOf(*context);
  const POINT from = context->state.position;
  context->state.position = {x, y};
  POINT origin;
  qv::DrawingSurface* surface = qv::detail::SurfaceOf(dc, origin);
  if (surface && pen.lopnStyle != PS_NULL) surface->Line(Shift(from, origin), Shift(POINT{x, y}, origin), pen);
  return TRUE;
}

// Outlined with the selected pen and filled with the selected brush; FALSE when the context or its
// surface is missing.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* context = Find(dc);
  POINT origin;
  qv::DrawingSurface* surface = qv::detail::SurfaceOf(dc, origin);
  if (!context || !surface) return FALSE;
  surface->Rectangle(Shift(RECT{left, top, right, bottom}, origin), PenOf(*context), BrushOfContext(*context));
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* context = Find(dc);
  POINT origin;
  qv::DrawingSurface* surface = qv::detail::SurfaceOf(dc, origin);
  if (!context || !surface) return FALSE;
  surface->Ellipse(Shift(RECT{left, top, right, bottom}, origin), PenOf(*context), BrushOfContext(*context));
  return TRUE;
}

// The brush argument is used rather than the selected one; a BS_NULL brush draws nothing but still
// returns 1.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  const std::optional<LOGBRUSH> fill = BrushOf(brush);
  if (!Find(dc) || !rect || !fill) return 0;
  if (fill->lbStyle != BS_NULL) Fill(dc, *rect, fill->lbColor);
  return 1;
}

// A one-pixel ring on all four sides in the brush's colour; the interior is left as it is.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  const std::optional<LOGBRUSH> frame = BrushOf(brush);
  if (!Find(dc) || !rect || !frame) return 0;
  RECT ring = *rect;
  EdgeRing(dc, ring, BF_RECT, frame->lbColor, frame->lbColor);
  return 1;
}

// Always a dotted black one-pixel outline with a hollow brush; the context's selected pen and
// brush are ignored.
BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  POINT origin;
  qv::DrawingSurface* surface = qv::detail::SurfaceOf(dc, origin);
  if (!surface || !rect) return FALSE;
  surface->Rectangle(Shift(*rect, origin), LOGPEN{PS_DOT, POINT{1, 0}, RGB(0, 0, 0)}, LOGBRUSH{BS_NULL, 0, 0});
  return TRUE;
}

// The outer ring is drawn first and the inner ring one pixel inside it, each shrinking inner; a
// part with both raised and sunken bits set draws nothing. EDGE_RAISED with BF_RECT shrinks
// {0,0,10,10} to {2,2,8,8}, which BF_MIDDLE then fills and BF_ADJUST writes back into rect.
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  if (!Find(dc) || !rect) return FALSE;
  RECT inner = *rect;
  const UINT outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
  const UINT innerEdge = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
  if (outer == BDR_RAISEDOUTER)
    EdgeRing(dc, inner, flags, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  else if (outer == BDR_SUNKENOUTER)
    EdgeRing(dc, inner, flags, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
  if (innerEdge == BDR_RAISEDINNER)
    EdgeRing(dc, inner, flags, GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DSHADOW));
  else if (innerEdge == BDR_SUNKENINNER)
    EdgeRing(dc, inner, flags, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  if (flags & BF_MIDDLE) Fill(dc, inner, GetSysColor(COLOR_3DFACE));
  if (flags & BF_ADJUST) *rect = inner;
  return TRUE;
}

// BLACKNESS, WHITENESS and PATCOPY with a solid brush become plain fills; every other operation
// goes to the surface's Blit with no source bitmap.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rasterOperation) {
  DeviceContext* context = Find(dc);
  if (!context) return FALSE;
  const RECT target{x, y, x + width, y + height};
  if (rasterOperation == BLACKNESS) {
    Fill(dc, target, RGB(0, 0, 0));
  } else if (rasterOperation == WHITENESS) {
    Fill(dc, target, RGB(255, 255, 255));
  } else if (rasterOperation == PATCOPY) {
    const LOGBRUSH brush = BrushOfContext(*context);
    if (brush.lbStyle != BS_NULL) Fill(dc, target, brush.lbColor);
  } else {
    POINT origin;
    if (qv::DrawingSurface* surface = qv::detail::SurfaceOf(dc, origin))
      surface->Blit(Shift(target, origin), nullptr, POINT{}, rasterOperation);
  }
  return TRUE;
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rasterOperation) {
  // A null source means an operation that needs no source, so it goes through PatBlt.
  if (!source) return PatBlt(target, x, y, width, height, rasterOperation);
  const DeviceContext* sourceContext = Find(source);
  POINT origin;
  qv::DrawingSurface* surface = qv::detail::SurfaceOf(target, origin);
  if (!sourceContext || !surface) return FALSE;
  // The source is whatever bitmap the source context holds; a window context never has one
  // selected, so it passes null. Source coordinates are passed unshifted.
  surface->Blit(Shift(RECT{x, y, x + width, y + height}, origin), sourceContext->state.bitmap,
                POINT{sourceX, sourceY}, rasterOperation);
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  POINT origin;
  qv::DrawingSurface* surface = qv::detail::SurfaceOf(dc, origin);
  if (!surface || !icon) return FALSE;
  const RECT target{x, y, x + GetSystemMetrics(SM_CXICON), y + GetSystemMetrics(SM_CYICON)};
  surface->Icon(Shift(target, origin), icon);
  return TRUE;
}

// Zero or negative sizes use the system icon size; step, flicker brush and flags are ignored.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT /*step*/, HBRUSH /*flickerFree*/,
                UINT /*flags*/) {
  POINT origin;
  qv::DrawingSurface* surface = qv::detail::SurfaceOf(dc, origin);
  if (!surface || !qv::IsLiveIcon(icon)) return FALSE;
  const RECT target{x, y, x + (width > 0 ? width : GetSystemMetrics(SM_CXICON)),
                    y + (height > 0 ? height : GetSystemMetrics(SM_CYICON))};
  surface->Icon(Shift(target, origin), icon);
  return TRUE;
}
