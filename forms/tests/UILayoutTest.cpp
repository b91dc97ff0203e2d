/*
 * Tests for form layout: fonts built from specification strings, text measuring, conversion of
 * each unit to hundredths of a pixel, window rounding, grid column sizing, placing controls by
 * alignment, and measuring and placing a whole form. Sizes are computed in hundredths of a pixel
 * and turned into window pixels only to compare. Grid tests add items, call Compute, set Area and
 * then read CellRect, in that order. The form tests build a group from test members and call
 * MeasureNatural or Place on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms/UIFont.h"
#include "forms/UIGrid.h"
#include "forms/UIUnitTable.h"
#include "forms/tests/FormMetrics.h"
#include "platform/win32/GdiObjects.h"

namespace {

// Formats a rectangle as "(left,top,right,bottom)" so a failed check prints all four sides.
std::string Show(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Takes a copy so the caller's rectangle in hundredths stays as it is, and returns it converted to
// window pixels.
RECT Pixels(RECT rect) {
  RectFromHundredths(rect);
  return rect;
}

// Shorthands for a pixel or dialog-unit value, and for the same value on all four sides of an
// inset or margin.
CUIUnit Px(double value) { return {kUnitPixel, value}; }
CUIUnit Dlu(double value) { return {kUnitDialog, value}; }
CUIUnitRect Sides(CUIUnit all) { return {all, all, all, all}; }

// Every expected number below holds only under the metrics that ScopedFormMetrics fixes for the
// life of each test.
class LayoutTest : public ::testing::Test {
 protected:
  qv::test::ScopedFormMetrics metrics;
};

struct FontCase {
  const char* specification;
  int height;
  const char* face;
  LONG lfHeight;
  LONG weight;
  BYTE italic;
};

TEST_F(LayoutTest, FontSpecificationsSetAndMultiplyTheMessageFont) {
  // The message font is "Liberation Sans" at -12 with weight FW_NORMAL. "height*=1.5" scales -12
  // to -18. "weight*=1,5" takes a comma as the decimal sign, so 400 becomes 600. An explicit
  // height=20 overrides the height of 16 that was passed in.
  const FontCase cases[] = {
      {"Arial/weight=700/italic=1", 16, "Arial", 16, 700, 1},
      {"NULL/height*=1.5", 0, "Liberation Sans", -18, FW_NORMAL, 0},
      {"NULL", 30, "Liberation Sans", -12, FW_NORMAL, 0},           // no face: the height is ignored
      {"/weight=2000", 0, "Liberation Sans", -12, 1000, 0},          // at most 1000
      {"Arial/height=20/weight*=1,5/bold/x=3", 16, "Arial", 20, 600, 0},  // unknown items ignored
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.specification);
    LOGFONT font;
    // GetObject returns the number of bytes it filled in, so a full LOGFONT size shows the handle
    // is a real font.
    ASSERT_EQ(GetObject(GetUIFont(c.specification, c.height), sizeof font, &font), static_cast<int>(sizeof font));
    EXPECT_STREQ(font.lfFaceName, c.face);
    EXPECT_EQ(font.lfHeight, c.lfHeight);
    EXPECT_EQ(font.lfWeight, c.weight);
    EXPECT_EQ(font.lfItalic, c.italic);
  }
}

TEST_F(LayoutTest, TheSameFontIsMadeOnce) {
  // Equal specification and height give the same handle back. A different height gives a new font,
  // and the object wrapper wraps that same handle.
  EXPECT_EQ(GetUIFont("Arial/italic=1", 12), GetUIFont("Arial/italic=1", 12));
  EXPECT_NE(GetUIFont("Arial/italic=1", 12), GetUIFont("Arial/italic=1", 13));
  EXPECT_EQ(static_cast<HFONT>(*GetUIFontObject("NULL", 8)), GetUIFont("NULL", 8));
}

TEST_F(LayoutTest, MeasureTextTakesTheWidestLineWithTabsAndTheLineHeights) {
  // Each line is 13 pixels high, so two lines give 26. The width comes from the widest line with
  // its tab expanded. Empty text measures 0 by 0.
  EXPECT_EQ(MeasureText("a\tb\nc", 8, "NULL").cx, 63);
  EXPECT_EQ(MeasureText("a\tb\nc", 8, "NULL").cy, 26);
  EXPECT_EQ(MeasureText("", 8, "NULL").cx, 0);
  EXPECT_EQ(MeasureText("", 8, "NULL").cy, 0);
  EXPECT_EQ(MeasureTextInUnits("Name", 8, "NULL").cx, 2800);
}

TEST_F(LayoutTest, UnitTablesConvertEachUnit) {
  struct Case {
    CUIUnit value;
    int x;
    int y;
  };
  // One dialog unit is 200 hundredths and one character cell is 700 by 1300. A centimetre is 3780
  // and an inch 9600, which is 96 pixels per inch. A hundredths value of 12.4 rounds to 12.
  const Case cases[] = {
      {{kUnitHundredths, 12.4}, 12, 12}, {Dlu(10), 2000, 2000},      {Px(3), 300, 300},
      {{kUnitWindowPixel, 3}, 300, 300}, {{kUnitLogical, 2}, 200, 200}, {{kUnitCharacter, 2}, 1400, 2600},
      {{kUnitCentimetre, 1}, 3780, 3780}, {{kUnitInch, 0.5}, 4800, 4800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.unit);
    const RECT r = UnitRectToHundredths(Sides(c.value), {8, "NULL"});
    EXPECT_EQ(r.left, c.x);
    EXPECT_EQ(r.top, c.y);
  }
}

TEST_F(LayoutTest, FontSizeMinusOneSelectsTheSystemTableWhateverTheFace) {
  const CUIUnit cell{kUnitCharacter, 1};
  // A size of -1 selects the system table even though a face is given. There one character is 700
  // wide and one dialog unit is 200 each way.
  const CUIUnitTableLock system({-1, "Arial"});
  EXPECT_TRUE(system.IsSystemTable());
  EXPECT_EQ(system.Table().ToHundredthsX(cell), 700);  // "SYSTEM" at height 10
  EXPECT_EQ(system.Table().x[kUnitDialog], 200);
  EXPECT_EQ(system.Table().y[kUnitDialog], 200);
}

TEST_F(LayoutTest, WindowConversionsRoundHalfUp) {
  // Hundredths to pixels rounds half up: 149 gives 1, 150 gives 2 and 251 gives 3. Going back
  // multiplies by 100.
  RECT rect{149, 150, 251, 1000};
  RectFromHundredths(rect);
  EXPECT_EQ(Show(rect), "(1,2,3,10)");
  RectToHundredths(rect);
  EXPECT_EQ(Show(rect), "(100,200,300,1000)");
  // Dialog units are 200 hundredths each: 2100 is 10.5 and rounds up to 11, while 1099 is 5.495
  // and gives 5.
  RECT dialog{0, 2000, 2100, 1099};
  RectToDialogUnits(dialog);
  EXPECT_EQ(Show(dialog), "(0,10,11,5)");
  POINT points[2] = {{50, 49}, {0, 0}};
  PointsFromHundredths(points, 2);
  EXPECT_EQ(points[0].x, 1);
  EXPECT_EQ(points[0].y, 0);
}

// An item for the given cell and column weight. Its measured rectangle starts at the origin with
// the given width and height, and the second weight is 1.
CUIGridItem Item(RECT cell, LONG width, LONG height = 100, int32_t columnWeight = 1) {
  return {cell, columnWeight, 1, {0, 0, width, height}};
}

TEST_F(LayoutTest, GridColumnsGrowToTheirWidestItemsAndShareSpanningItems) {
  struct Case {
    LONG spanning;
    LONG first;
    LONG second;
  };
  // Columns 0 and 1 need 3000 and 5000, 8000 together. A spanning item of 10000 adds 2000, split
  // 1000 to each column. One of 7000 adds nothing. One of 8001 gives its single leftover unit to
  // the second column.
  for (const Case& c : {Case{10000, 4000, 6000}, Case{7000, 3000, 5000}, Case{8001, 3000, 5001}}) {
    SCOPED_TRACE(c.spanning);
    CUIGrid grid;
    grid.AddItem(Item({0, 1, 2, 2}, c.spanning));
    grid.AddItem(Item({0, 0, 1, 1}, 3000));
    grid.AddItem(Item({1, 0, 2, 1}, 5000));
    grid.Compute();
    grid.Area() = {0, 0, grid.TotalWidth(), grid.TotalHeight()};
    EXPECT_EQ(grid.CellRect({0, 0, 1, 1}).right, c.first);
    EXPECT_EQ(grid.CellRect({1, 0, 2, 1}).right - grid.CellRect({1, 0, 2, 1}).left, c.second);
  }
}

TEST_F(LayoutTest, ExtraSpaceIsSharedByWeight) {
  CUIGrid grid;
  grid.AddItem(Item({0, 0, 1, 1}, 1000, 100, 1));
  grid.AddItem(Item({1, 0, 2, 1}, 1000, 100, 3));
  grid.Compute();
  // The area is 2400 wide against 2000 needed. The 400 spare splits 1:3, so column 0 is 1100 wide
  // (50 to 1150) and column 1 is 1300 wide (1150 to 2450).
  grid.Area() = {50, 0, 50 + 2400, 100};
  EXPECT_EQ(Show(grid.CellRect({0, 0, 1, 1})), "(50,0,1150,100)");
  EXPECT_EQ(Show(grid.CellRect({1, 0, 2, 1})), "(1150,0,2450,100)");
}

TEST_F(LayoutTest, AlignmentPlacesTheControlInItsCell) {
  struct Case {
    BYTE alignment;
    const char* placed;
  };
  // The cell has 1001 spare width and 2000 spare height. 0x03 moves the control 500 right, half
  // the width rounded down, and 0x02 moves it the whole 1001. 0x10 stretches it to the cell width.
  // 0x0C moves it 1000 down and 0x08 2000 down. 0x30 fills the whole cell.
  const Case cases[] = {
      {0x00, "(0,0,2000,1000)"},    {0x03, "(500,0,2500,1000)"},  {0x02, "(1001,0,3001,1000)"},
      {0x10, "(0,0,3001,1000)"},    {0x0C, "(0,1000,2000,2000)"}, {0x08, "(0,2000,2000,3000)"},
      {0x30, "(0,0,3001,3000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    CUILayout layout;
    layout.alignment = c.alignment;
    layout.measured = {0, 0, 2000, 1000};
    PlaceLayout(layout, {0, 0, 3001, 3000});
    EXPECT_EQ(Show(layout.placed), c.placed);
  }
}

// Descriptions as the grid sees them: a control measured from its caption, and a group.
class TestControl : public CUILayoutMember {
 public:
  explicit TestControl(std::string caption) : caption_(std::move(caption)) {}
  CUILayout& GetLayout() override { return layout; }
  // The width comes from widthText when it is set and the height from the caption.
  void Measure(CUIGrid*) override { MeasureControl(layout, widthText.empty() ? caption_ : widthText, caption_); }
  void Place(const RECT& cell, CUIGrid*) override { PlaceLayout(layout, cell); }

  CUILayout layout;
  std::string widthText;

 private:
  std::string caption_;
};

class TestGroup : public CUILayoutMember {
 public:
  CUILayout& GetLayout() override { return layout; }
  void Measure(CUIGrid* parent) override { MeasureGroup(Group(), parent); }
  void Place(const RECT& cell, CUIGrid* parent) override { PlaceGroup(Group(), cell, parent); }

  CUILayout layout;
  CUIGrid grid;
  std::vector<CUILayoutMember*> members;
  bool ownWindow = true;

 private:
  // Built fresh on each call, so it refers to the group's current layout, grid, members and
  // ownWindow.
  CUIGroupLayout Group() { return {layout, grid, members, "", ownWindow, false}; }
};

TEST_F(LayoutTest, AControlWithoutSizeMeasuresItsTextPlusInsetAndMargin) {
  TestControl control("Name");
  control.layout.inset = Sides(Px(1));
  control.layout.margin = Sides(Px(2));
  control.Measure(nullptr);
  // "Name" measures 2800 by 1300. Inset 100 plus margin 200 push the left and top to -300 and add
  // 300 to the right and bottom. "Longer name" widens only the right side, to 7700 + 300.
  EXPECT_EQ(Show(control.layout.measured), "(-300,-300,3100,1600)");
  control.widthText = "Longer name";
  control.Measure(nullptr);
  EXPECT_EQ(Show(control.layout.measured), "(-300,-300,8000,1600)");
}

// The form "Probe": a static, an edit with column weight 3 and a button below both.
class ProbeLayout : public LayoutTest {
 protected:
  // The form is a two-column grid: name and edit side by side, and ok spanning both columns in the
  // row below.
  ProbeLayout() {
    form.layout.inset = Sides(Px(8));
    form.layout.margin = Sides(Px(4));
    form.layout.alignment = kGroupAlignment;
    for (TestControl* control : {&name, &edit, &ok}) {
      control->layout.margin = Sides(Px(2));
      form.members.push_back(control);
    }
    name.layout.cell = {0, 0, 1, 1};
    name.layout.alignment = 0x0C;
    edit.layout.cell = {1, 0, 2, 1};
    edit.layout.columnWeight = 3;
    edit.layout.size = {Dlu(40), Dlu(10)};
    edit.layout.alignment = 0x10;
    ok.layout.cell = {0, 1, 2, 2};
    ok.layout.size = {Dlu(50), Dlu(14)};
    ok.layout.alignment = 0x03;
  }

  std::vector<std::string> PlacedPixels() {
    std::vector<std::string> placed;
    for (TestControl* control : {&name, &edit, &ok}) placed.push_back(Show(Pixels(control->layout.placed)));
    return placed;
  }

  TestGroup form;
  TestControl name{"Name"};
  TestControl edit{""};
  TestControl ok{"OK"};
};

TEST_F(ProbeLayout, NaturalSizePlacesTheMembersInTheGrid) {
  MeasureNatural(form, true);
  const RECT measured = form.layout.measured;
  EXPECT_EQ(measured.right - measured.left, 14000);
  EXPECT_EQ(measured.bottom - measured.top, 8000);
  EXPECT_EQ(Show(Pixels(form.layout.placed)), "(4,4,136,76)");
  // The form's 140 by 80 pixels is placed inside its 4-pixel margin. The edit is 40 dialog units,
  // 80 pixels, wide.
  EXPECT_EQ(PlacedPixels(), (std::vector<std::string>{"(10,14,38,27)", "(42,10,122,30)", "(16,34,116,62)"}));
}

TEST_F(ProbeLayout, AWiderClientGivesTheExtraWidthByColumnWeight) {
  MeasureNatural(form, true);
  RECT client{0, 0, 152, 72};
  RectToHundredths(client);
  // Grow the client area by the form's margin so the margin stays outside the area the group is
  // given.
  GrowBy(client, LayoutMarginRect(form.layout));
  form.Place(client, nullptr);
  // The 20 pixels of extra width split 1:3. Column 0 gains 5, so the edit starts at 47, and the
  // edit gains 15. The centred ok button moves right by half of 20.
  EXPECT_EQ(PlacedPixels(), (std::vector<std::string>{"(10,14,38,27)", "(47,10,142,30)", "(26,34,126,62)"}));
}

TEST_F(ProbeLayout, AGroupThatIsAWindowPlacesItsMembersFromItsOwnOrigin) {
  MeasureNatural(form, true);
  const std::vector<std::string> atOrigin = PlacedPixels();
  RECT moved = form.layout.measured;
  // A shift of 5000 by 3000 hundredths, which is 50 by 30 pixels.
  moved = {moved.left + 5000, moved.top + 3000, moved.right + 5000, moved.bottom + 3000};
  form.Place(moved, nullptr);
  EXPECT_EQ(PlacedPixels(), atOrigin);
  form.ownWindow = false;
  form.Place(moved, nullptr);
  EXPECT_EQ(PlacedPixels()[0], "(52,36,80,49)");  // measured corner (-12,-12) moved by (50,30)
}

TEST_F(ProbeLayout, TheNaturalSizeIsLimitedToTheWorkArea) {
  edit.layout.size = {Px(2000), Px(1000)};
  MeasureNatural(form, true);
  // With true the natural size is clipped to a 1024 by 768 work area less the 4-pixel margin. With
  // false it grows past that.
  EXPECT_EQ(Show(Pixels(form.layout.placed)), "(4,4,1020,764)");
  MeasureNatural(form, false);
  EXPECT_GT(Pixels(form.layout.placed).right, 1024);
}

}  // namespace
