/*
 * Builds and caches the factors that convert layout units to hundredths of a pixel, and converts
 * rectangles between hundredths, pixels and dialog units. A process-wide recursive mutex guards a
 * system table, built for a fixed SYSTEM font key, and one table for the font key asked for last.
 * CUIUnitTableLock holds the mutex from choosing a table until it is destroyed, so the reference
 * it hands out stays valid that long. ForgetUnitTables clears both tables, and the next lock
 * builds them again.
 */
#include "forms/UIUnitTable.h"

#include <mutex>
#include <optional>

#include "forms/UIFont.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/TextDrawing.h"

namespace {

const CUIFontKey kSystemKey{10, "SYSTEM"};

struct UnitTables {
  // Recursive, so a thread that already holds a CUIUnitTableLock can create another without
  // deadlock.
  std::recursive_mutex lock;
  std::optional<CUIUnitTable> system;
  std::optional<CUIUnitTable> last;
  CUIFontKey lastKey;
};

UnitTables& Tables() {
  static UnitTables tables;
  return tables;
}

CUIUnitTable TableOf(const CUIFontKey& key) { return BuildUnitTable(GetUIFont(key.face, key.size)); }

int Round(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

int CUIUnitTable::ToHundredthsX(const CUIUnit& value) const {
  // Unknown unit codes count as hundredths. With a horizontal dialog base of 8, 3 dialog units
  // give 8 × 0.25 × 100 × 3 / 1 = 600 hundredths, that is 6 pixels.
  const int unit = value.unit >= 0 && value.unit < kUnitCount ? value.unit : kUnitHundredths;
  return Round(x[unit] * value.value / x[kUnitHundredths]);
}

int CUIUnitTable::ToHundredthsY(const CUIUnit& value) const {
  const int unit = value.unit >= 0 && value.unit < kUnitCount ? value.unit : kUnitHundredths;
  return Round(y[unit] * value.value / y[kUnitHundredths]);
}

CUIUnitTableLock::CUIUnitTableLock(const CUIFontKey& key) {
  UnitTables& tables = Tables();
  tables.lock.lock();
  if (!tables.system) tables.system = TableOf(kSystemKey);
  system_ = key.size == -1;
  if (system_) {
    table_ = &*tables.system;
    return;
  }
  // A different key replaces the cached table, so alternating between two fonts rebuilds the table
  // each time.
  if (!tables.last || !(tables.lastKey == key)) {
    tables.last = TableOf(key);
    tables.lastKey = key;
  }
  table_ = &*tables.last;
}

CUIUnitTableLock::~CUIUnitTableLock() { Tables().lock.unlock(); }

void ForgetUnitTables() {
  UnitTables& tables = Tables();
  std::lock_guard guard(tables.lock);
  tables.system.reset();
  tables.last.reset();
}

CUIUnitTable BuildUnitTable(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  CUIUnitTable table;
  // Every factor is hundredths per unit, with unit 0 at 1.
  table.x[kUnitHundredths] = table.y[kUnitHundredths] = 1;
  const LONG dialogUnits = GetDialogBaseUnits();
  table.x[kUnitDialog] = LOWORD(dialogUnits) * 0.25 * 100;
  table.y[kUnitDialog] = HIWORD(dialogUnits) * 0.125 * 100;
  table.x[kUnitPixel] = table.y[kUnitPixel] = 100;
  table.x[kUnitWindowPixel] = table.y[kUnitWindowPixel] = 100;
  // A large point is mapped so that the ratio keeps its precision; in the default mapping mode it
  // gives 100.
  POINT logical{16384, 16384};
  LPtoDP(dc, &logical, 1);
  table.x[kUnitLogical] = logical.x / 16384.0 * 100;
  table.y[kUnitLogical] = logical.y / 16384.0 * 100;
  SIZE cell{0, 0};
  GetTextExtentPoint32(dc, "X", 1, &cell);
  table.x[kUnitCharacter] = cell.cx * 100.0;
  table.y[kUnitCharacter] = cell.cy * 100.0;
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
  const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  table.x[kUnitCentimetre] = dpiX / 2.54 * 100;
  table.y[kUnitCentimetre] = dpiY / 2.54 * 100;
  table.x[kUnitInch] = dpiX * 100.0;
  table.y[kUnitInch] = dpiY * 100.0;
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return table;
}

RECT UnitRectToHundredths(const CUIUnitRect& rect, const CUIFontKey& key) {
  const CUIUnitTableLock lock(key);
  const CUIUnitTable& table = lock.Table();
  return {table.ToHundredthsX(rect.left), table.ToHundredthsY(rect.top), table.ToHundredthsX(rect.right),
          table.ToHundredthsY(rect.bottom)};
}

RECT UnitSizeToHundredths(const CUIUnitSize& size, const CUIFontKey& key) {
  const CUIUnitTableLock lock(key);
  return {0, 0, lock.Table().ToHundredthsX(size.width), lock.Table().ToHundredthsY(size.height)};
}

void RectFromHundredths(RECT& rect) {
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  PointsFromHundredths(corners, 2);
  rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void PointsFromHundredths(POINT* points, int count) {
  const CUIUnitTableLock lock({-1, "NULL"});
  const CUIUnitTable& table = lock.Table();
  for (int i = 0; i < count; ++i) {
    // Dividing by the window-pixel factor of 100 turns hundredths into pixels: 1250 gives
    // Round(12.5) = 13.
    points[i].x = Round(points[i].x / table.x[kUnitWindowPixel]);
    points[i].y = Round(points[i].y / table.y[kUnitWindowPixel]);
  }
}

void RectToHundredths(RECT& rect) {
  const CUIUnitTableLock lock({-1, "NULL"});
  const CUIUnitTable& table = lock.Table();
  rect = {Round(rect.left * table.x[kUnitWindowPixel]), Round(rect.top * table.y[kUnitWindowPixel]),
          Round(rect.right * table.x[kUnitWindowPixel]), Round(rect.bottom * table.y[kUnitWindowPixel])};
}

void RectToDialogUnits(RECT& rect) {
  const CUIUnitTableLock lock({-1, "NULL"});
  const CUIUnitTable& table = lock.Table();
  // Dialog factors are hundredths per dialog unit: with a vertical base of 16 the factor is 200,
  // so 2450 gives Round(12.25) = 12.
  rect = {Round(rect.left / table.x[kUnitDialog]), Round(rect.top / table.y[kUnitDialog]),
          Round(rect.right / table.x[kUnitDialog]), Round(rect.bottom / table.y[kUnitDialog])};
}
