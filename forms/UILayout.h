#pragma once
// CUILayout: how a control description is laid out. Sizes, inset, margin and frame border
// are unit values; measuring and placing compute in hundredths of a pixel. The inset is
// part of the window, the margin part of the cell only, and the frame border lies outside
// the placed rectangle (the outer frame of a form window).

#include <cstdint>
#include <string_view>
#include <vector>

#include "forms/UIGrid.h"
#include "forms/UIUnits.h"
#include "platform/mfc/String.h"

// Alignment bits.
inline constexpr BYTE kAlignFillWidth = 0x10;
inline constexpr BYTE kAlignFillHeight = 0x20;
inline constexpr BYTE kAlignCentreX = 0x03;
inline constexpr BYTE kAlignRight = 0x02;
inline constexpr BYTE kAlignCentreY = 0x0C;
inline constexpr BYTE kAlignBottom = 0x08;
inline constexpr BYTE kGroupAlignment = '0';  // fill both ways

class CUILayout {
 public:
  virtual ~CUILayout() = default;

  CUIFontKey GetFontKey() const { return {fontSize, std::string(fontFace.GetString())}; }
  // (0, 0, width, height) of the size.
  RECT GetSizeRect() const;
  RECT GetInsetRect() const;
  RECT GetMarginRect() const;
  RECT GetFrameRect() const;

  void SetMeasuredRect(const RECT& rect) { measuredRect = rect; }
  const RECT& GetMeasuredRect() const { return measuredRect; }
  const RECT& GetPlacedRect() const { return placedRect; }

  // The placed rectangle from the cell's rectangle: aligned in the cell, less the margin.
  void Place(const RECT& cell);
  // The window's outer rectangle: the placed rectangle grown by the frame border.
  void GetRectWithMargins(RECT& rect) const;

  CString fontFace = "NULL";
  int32_t fontSize = 8;
  CUIUnitSize size;
  CUIUnitRect inset;
  CUIUnitRect margin;
  CUIUnitRect frameBorder;
  RECT cell{0, 0, 1, 1};
  int32_t columnWeight = 1;
  int32_t rowWeight = 1;
  BYTE alignment = 0;
  RECT measuredRect{0, 0, 0, 0};
  RECT placedRect{0, 0, 0, 0};
};

// A member of a group as the grid sees it; the description classes implement it.
class CUILayoutMember {
 public:
  virtual ~CUILayoutMember() = default;
  virtual CUILayout& GetLayout() = 0;
  virtual void Measure(CUIGrid* parentGrid) = 0;
  virtual void Place(const RECT& cell, CUIGrid* parentGrid) = 0;
};

// Rectangle helpers: grow by sides (left and top outwards), shrink by them.
void GrowBy(RECT& rect, const RECT& sides);
void ShrinkBy(RECT& rect, const RECT& sides);

// A control: its size, where the width or height is 0 the extent of the size text for
// it in the layout font, grown by the inset and the margin.
void MeasureControl(CUILayout& layout, std::string_view widthText, std::string_view heightText);

struct CUIGroupLayout {
  CUILayout& layout;
  CUIGrid& grid;
  const std::vector<CUILayoutMember*>& members;
  std::string_view widthText;
  bool ownWindow = false;     // flag bit 0: members are placed in the group's client area
  bool inheritColumns = false;  // property "GroupInherit"
};

// A group: the grid of its members; hands its columns up to a parent grid when its cell
// spans as many columns as its own grid has.
void MeasureGroup(const CUIGroupLayout& group, CUIGrid* parentGrid);
void PlaceGroup(const CUIGroupLayout& group, const RECT& cell, CUIGrid* parentGrid);

// Measures and places a description at its natural size from (0, 0); with limit, no
// larger than the desktop's work area.
void MeasureNatural(CUILayoutMember& description, bool limitToWorkArea);
