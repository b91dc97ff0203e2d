/*
 * Keeps GDI objects in a process-wide table that maps handle values to GdiObject descriptions.
 * Create functions add entries, DeleteObject removes them and tells the surface provider about
 * bitmaps, and GetObject and the detail accessors read entries back by type. Two reserved handle
 * ranges are never stored: stock objects and system-colour brushes. Lookup rebuilds those on each
 * call from the current metrics and the colour table.
 */
#include "platform/win32/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/win32/DrawingSurface.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/internal/Hooks.h"

using qv::detail::GdiObject;

namespace {

constexpr uint32_t kStockBase = 0x0800;       // stock object n: kStockBase + n
// The brush for colour index n is kSysColourBrushBase + n, for n below kColourCount.
constexpr uint32_t kSysColourBrushBase = 0x0900;
// Created handles count up from here and do not fall in the two reserved ranges.
constexpr uint32_t kFirstCreated = 0x1000;
constexpr int kColourCount = 31;
constexpr int kDefaultBitmapIndex = 0x40;  // the 1 × 1 bitmap of a new memory device context

// Indexed by colour number; GetSysColor answers 0 outside the table.
constexpr COLORREF kSystemColours[kColourCount] = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 0, 0),        // COLOR_BACKGROUND
    RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25, unused
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(51, 153, 255),   // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

struct GdiTable {
  std::map<uint32_t, GdiObject> objects;
  // next only grows, so deleting an object frees its key but its number is not handed out again.
  uint32_t next = kFirstCreated;
};

GdiTable& Table() {
  static GdiTable table;
  return table;
}

template <class Handle>
Handle Add(const GdiObject& object) {
  GdiTable& table = Table();
  // Post-increment, so the first object created gets kFirstCreated exactly.
  const uint32_t value = table.next++;
  table.objects.emplace(value, object);
  return qv::MakeHandle<Handle>(value);
}

GdiObject FontObject(const LOGFONT& font) {
  GdiObject object;
  object.type = OBJ_FONT;
  object.font = font;
  return object;
}

GdiObject BrushObject(UINT style, COLORREF colour) {
  GdiObject object;
  object.type = OBJ_BRUSH;
  object.brush = {style, colour, 0};
  return object;
}

GdiObject PenObject(UINT style, int width, COLORREF colour) {
  GdiObject object;
  object.type = OBJ_PEN;
  object.pen = {style, POINT{width, 0}, colour};
  return object;
}

GdiObject BitmapObject(int width, int height, WORD bitsPerPixel) {
  GdiObject object;
  object.type = OBJ_BITMAP;
  // Negative sizes clamp to 0; a bitmap made with width -5 reports width 0 through GetObject.
  object.bitmapSize = {std::max(0, width), std::max(0, height)};
  object.bitsPerPixel = bitsPerPixel;
  return object;
}

LOGFONT FixedPitchFont() { return qv::PointFont("Courier New", 10); }

// Stock objects follow the installed metrics, so they are made on each lookup.
std::optional<GdiObject> StockObject(int index) {
  std::optional<GdiObject> object;
  switch (index) {
    case WHITE_BRUSH: object = BrushObject(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: object = BrushObject(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: object = BrushObject(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: object = BrushObject(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: object = BrushObject(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: object = BrushObject(BS_NULL, 0); break;
    case WHITE_PEN: object = PenObject(PS_SOLID, 1, RGB(255, 255, 255)); break;
    case BLACK_PEN: object = PenObject(PS_SOLID, 1, RGB(0, 0, 0)); break;
    case NULL_PEN: object = PenObject(PS_NULL, 1, 0); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    // All three fixed-pitch stock fonts are the same Courier New font.
    case SYSTEM_FIXED_FONT: object = FontObject(FixedPitchFont()); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: object = FontObject(qv::SystemDialogFont()); break;
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: object = FontObject(qv::CurrentMetrics().MessageFont()); break;
    case kDefaultBitmapIndex: object = BitmapObject(1, 1, 1); break;
    default: return std::nullopt;
  }
  // The stock flag makes DeleteObject answer TRUE without touching the table.
  object->stock = true;
  return object;
}

std::optional<GdiObject> Lookup(HGDIOBJ handle) {
  const uint32_t value = qv::HandleValue(handle);
  // A handle of kStockBase + WHITE_BRUSH maps back to StockObject(WHITE_BRUSH); an index
  // StockObject does not know yields nullopt.
  if (value >= kStockBase && value < kSysColourBrushBase) return StockObject(static_cast<int>(value - kStockBase));
  // Only the first kColourCount values after the base are colour brushes; higher values fall
  // through to the table.
  if (value >= kSysColourBrushBase && value < kSysColourBrushBase + kColourCount) {
    GdiObject brush = BrushObject(BS_SOLID, GetSysColor(static_cast<int>(value - kSysColourBrushBase)));
    brush.stock = true;
    return brush;
  }
  const GdiTable& table = Table();
  auto found = table.objects.find(value);
  if (found == table.objects.end()) return std::nullopt;
  // Returns a copy, so changing the result does not change the stored object.
  return found->second;
}

}  // namespace

namespace qv::detail {

std::optional<GdiObject> FindGdiObject(HGDIOBJ object) { return Lookup(object); }

// The handle lies in the stock range, so DeleteObject on it reports success and removes nothing.
HBITMAP DefaultBitmap() { return qv::MakeHandle<HBITMAP>(kStockBase + kDefaultBitmapIndex); }

std::optional<LOGBRUSH> BrushOf(HBRUSH brush) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  // Handle values 1 through kColourCount are read as colour index plus one; handle 6 is the solid
  // brush of colour 5, COLOR_WINDOW.
  if (value >= 1 && value <= static_cast<uintptr_t>(kColourCount))
    return LOGBRUSH{BS_SOLID, GetSysColor(static_cast<int>(value - 1)), 0};
  const std::optional<GdiObject> object = Lookup(brush);
  // A handle of another object type answers nullopt instead of being reinterpreted.
  if (!object || object->type != OBJ_BRUSH) return std::nullopt;
  return object->brush;
}

std::optional<LOGFONT> FontOf(HFONT font) {
  const std::optional<GdiObject> object = Lookup(font);
  if (!object || object->type != OBJ_FONT) return std::nullopt;
  return object->font;
}

std::optional<LOGPEN> PenOf(HPEN pen) {
  const std::optional<GdiObject> object = Lookup(pen);
  if (!object || object->type != OBJ_PEN) return std::nullopt;
  return object->pen;
}

}  // namespace qv::detail

HFONT CreateFontIndirect(const LOGFONT* font) { return font ? Add<HFONT>(FontObject(*font)) : nullptr; }

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR face) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = static_cast<BYTE>(italic);
  font.lfUnderline = static_cast<BYTE>(underline);
  font.lfStrikeOut = static_cast<BYTE>(strikeOut);
  font.lfCharSet = static_cast<BYTE>(charSet);
  font.lfOutPrecision = static_cast<BYTE>(outPrecision);
  font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  font.lfQuality = static_cast<BYTE>(quality);
  font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // A face longer than LF_FACESIZE - 1 bytes is cut; a null face leaves lfFaceName as constructed.
  if (face) std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&font);
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  return Add<HPEN>(PenObject(static_cast<UINT>(style), width, colour));
}

HBRUSH CreateSolidBrush(COLORREF colour) { return Add<HBRUSH>(BrushObject(BS_SOLID, colour)); }

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  GdiObject object = BrushObject(brush->lbStyle, brush->lbColor);
  object.brush.lbHatch = brush->lbHatch;
  return Add<HBRUSH>(object);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  GdiObject object;
  object.type = OBJ_REGION;
  // The corners are sorted, so CreateRectRgn(10, 20, 0, 5) stores {0, 5, 10, 20}.
  object.region = {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  return Add<HRGN>(object);
}

// Compatible bitmaps are 32 bits per pixel; the context is not consulted.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) { return Add<HBITMAP>(BitmapObject(width, height, 32)); }

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void*) {
  return Add<HBITMAP>(BitmapObject(width, height, static_cast<WORD>(bitsPerPixel)));
}

HGDIOBJ GetStockObject(int object) {
  // The index is checked against StockObject first, so an unknown index gives null rather than a
  // handle in the stock range.
  return StockObject(object) ? qv::MakeHandle<HGDIOBJ>(kStockBase + static_cast<uint32_t>(object)) : nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
  const std::optional<GdiObject> found = Lookup(object);
  if (!found) return FALSE;
  // Stock and system-colour objects have no table entry; deleting them reports success and changes
  // nothing.
  if (found->stock) return TRUE;
  // The surface provider is told about the bitmap before its entry is erased.
  if (found->type == OBJ_BITMAP) qv::CurrentSurfaceProvider().BitmapDeleted(static_cast<HBITMAP>(object));
  Table().objects.erase(qv::HandleValue(object));
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* out) {
  const std::optional<GdiObject> found = Lookup(object);
  if (!found) return 0;
  auto copy = [&](const auto& value) {
    // A null buffer asks only for the size, for example sizeof(LOGFONT) for a font.
    if (!out) return static_cast<int>(sizeof value);
    // Copies min(size, object size) bytes, so a short buffer gets a prefix, and a negative size
    // copies nothing and answers 0.
    const int bytes = std::min(size, static_cast<int>(sizeof value));
    std::memcpy(out, &value, static_cast<size_t>(std::max(0, bytes)));
    return std::max(0, bytes);
  };
  switch (found->type) {
    case OBJ_FONT: return copy(found->font);
    case OBJ_PEN: return copy(found->pen);
    case OBJ_BRUSH: return copy(found->brush);
    case OBJ_BITMAP: {
      BITMAP bitmap;
      bitmap.bmWidth = found->bitmapSize.cx;
      bitmap.bmHeight = found->bitmapSize.cy;
      // Rows round up to whole 16-bit words. Width 10 at 1 bit gives (10 + 15) / 16 = 1 word, so 2
      // bytes; at 32 bits it gives 20 words, so 40 bytes.
      bitmap.bmWidthBytes = ((bitmap.bmWidth * found->bitsPerPixel + 15) / 16) * 2;
      bitmap.bmPlanes = 1;
      bitmap.bmBitsPixel = found->bitsPerPixel;
      return copy(bitmap);
    }
    // Regions and any other type answer 0.
    default: return 0;
  }
}

DWORD GetObjectType(HGDIOBJ object) {
  const std::optional<GdiObject> found = Lookup(object);
  return found ? found->type : 0;
}

COLORREF GetSysColor(int index) { return index >= 0 && index < kColourCount ? kSystemColours[index] : 0; }

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= kColourCount) return nullptr;
  // Only a handle value is made; nothing is stored, and Lookup rebuilds the brush from the colour
  // table on each use.
  return qv::MakeHandle<HBRUSH>(kSysColourBrushBase + static_cast<uint32_t>(index));
}
