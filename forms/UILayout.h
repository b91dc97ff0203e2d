#pragma once
// The layout record of a control description: sizes and spaces in font-relative units,
// the control's cell in its group's grid and the rectangles the layout computes (in
// hundredths of a pixel).

#include <cstdint>

#include "platform/mfc/Geometry.h"
#include "platform/mfc/String.h"

class CArchive;

// A value in one of the layout units: 0 hundredth of a pixel, 1 dialog unit, 2 and 3
// pixel, 4 logical unit, 5 character cell of the layout font, 6 centimetre, 7 inch.
struct CUIUnit {
  int32_t unit = 0;
  double value = 0;
  bool operator==(const CUIUnit&) const = default;
};

struct CUIUnitSize {
  CUIUnit width;
  CUIUnit height;
  bool operator==(const CUIUnitSize&) const = default;
};

struct CUIUnitRect {
  CUIUnit left;
  CUIUnit top;
  CUIUnit right;
  CUIUnit bottom;
  bool operator==(const CUIUnitRect&) const = default;
};

// Alignment bits of a layout.
inline constexpr BYTE kAlignFillWidth = 0x10;
inline constexpr BYTE kAlignFillHeight = 0x20;
// A group's default alignment: fill both ways.
inline constexpr BYTE kGroupAlignment = '0';

class CUILayout {
 public:
  CUILayout() = default;
  CUILayout(const CUILayout&) = default;
  CUILayout& operator=(const CUILayout&) = default;
  virtual ~CUILayout() = default;

  // Reads or writes the record in the archive's field order.
  void Serialize(CArchive& archive);

  CString fontFace = "NULL";
  int32_t fontSize = 8;  // -1 selects the system unit table
  CUIUnitSize size;
  CUIUnitRect inset;
  CUIUnitRect margin;
  CUIUnitRect frame;
  CRect cell{0, 0, 1, 1};  // grid columns and rows; right and bottom exclusive
  int32_t columnWeight = 1;
  int32_t rowWeight = 1;
  BYTE alignment = 0;
  CRect measured{0, 0, 0, 0};
  CRect placed{0, 0, 0, 0};
};
