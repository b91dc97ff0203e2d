#pragma once
// Layout units. Forms give sizes as unit values (a unit code and a number); the layout
// computes in hundredths of a pixel (unit 0) and converts to pixels and dialog units only
// when windows are moved or templates written. A unit table holds, per unit, the factors
// for x and y; only the character cell (unit 5) depends on the layout font, so the
// system table and one table for the font used last are kept.

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/UILayout.h"
#include "platform/win32/GdiTypes.h"

// The unit codes of CUIUnit.
enum UIUnitCode : int32_t {
  kUnitHundredths = 0,
  kUnitDialog = 1,
  kUnitPixel = 2,
  kUnitWindowPixel = 3,
  kUnitLogical = 4,
  kUnitCharacter = 5,
  kUnitCentimetre = 6,
  kUnitInch = 7,
};
inline constexpr int kUnitCount = 8;

// The font a table is built for; size -1 selects the system table whatever the face.
struct CUIFontKey {
  int32_t size = 8;
  std::string face = "NULL";
  bool operator==(const CUIFontKey&) const = default;
};

struct CUIUnitTable {
  double x[kUnitCount] = {};
  double y[kUnitCount] = {};

  // value × factor / factor of unit 0, plus one half, truncated toward zero.
  int ToHundredthsX(const CUIUnit& value) const;
  int ToHundredthsY(const CUIUnit& value) const;
};

// Selects the table of a font key and holds the process-wide unit-table lock for its
// lifetime.
class CUIUnitTableLock {
 public:
  explicit CUIUnitTableLock(const CUIFontKey& key);
  ~CUIUnitTableLock();
  CUIUnitTableLock(const CUIUnitTableLock&) = delete;
  CUIUnitTableLock& operator=(const CUIUnitTableLock&) = delete;

  const CUIUnitTable& Table() const { return *table_; }
  bool IsSystemTable() const { return system_; }

 private:
  const CUIUnitTable* table_;
  bool system_;
};

// Drops the cached tables, so that the next use builds them again (the metrics changed).
void ForgetUnitTables();

// Builds the table of a font on the desktop's device context.
CUIUnitTable BuildUnitTable(HFONT font);

RECT UnitRectToHundredths(const CUIUnitRect& rect, const CUIFontKey& key);
RECT UnitSizeToHundredths(const CUIUnitSize& size, const CUIFontKey& key);

// Window conversions with the system table, each coordinate rounded by adding one half
// and truncating: hundredths to pixels, pixels to hundredths, and hundredths to dialog
// units.
void RectFromHundredths(RECT& rect);
void PointsFromHundredths(POINT* points, int count);
void RectToHundredths(RECT& rect);
void RectToDialogUnits(RECT& rect);
