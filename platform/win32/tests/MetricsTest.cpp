/*
 * Checks the fixed metrics the Win32 layer reports. It covers MulDiv rounding and its failure
 * values, the frame sizes AdjustWindowRectEx adds for each style, dialog base units and point-size
 * font heights, what SystemParametersInfo returns, and the text measurements of the fixed font
 * table. Each test reads values straight from the platform functions and opens no windows, so
 * every expected number is one of the layer's constants.
 */
#include "platform/win32/Metrics.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/WindowStyles.h"

namespace {

TEST(Metrics, MulDivRoundsHalfAwayFromZero) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  // Each case is number * numerator / denominator rounded half away from zero: 10 * 96 / 72 is
  // 13.33 and gives 13, 1 * 3 / 2 is 1.5 and gives 2, and -1.5 gives -2. A zero denominator gives
  // -1, and so does 0x7FFFFFFF * 2 / 1, whose result overflows int. 0x7FFFFFFF * 2 / 2 returns
  // 0x7FFFFFFF because only the intermediate product leaves the range.
  const Case cases[] = {
      {10, 96, 72, 13},  {1, 3, 2, 2},     {-1, 3, 2, -2},   {3, -1, 2, -2},     {7, 1, 2, 4},
      {-7, 1, 2, -4},    {5, 1, 3, 2},     {-5, 1, 3, -2},   {4, 5, 0, -1},      {0x7FFFFFFF, 2, 1, -1},
      {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},
  };
  for (const Case& each : cases)
    EXPECT_EQ(MulDiv(each.number, each.numerator, each.denominator), each.expected)
        << each.number << " * " << each.numerator << " / " << each.denominator;
}

TEST(Metrics, AdjustWindowRectAddsFrameCaptionAndMenu) {
  struct Case {
    DWORD style;
    DWORD exStyle;
    BOOL menu;
    RECT expected;  // around the client rectangle (0, 0, 100, 50)
  };
  // Read from the table: WS_BORDER adds 1 on each side, WS_EX_CLIENTEDGE adds 2, a caption or
  // modal frame adds 3 and the sizing frame of WS_OVERLAPPEDWINDOW adds 4. The caption adds 23
  // more at the top (-26 = -3 - 23), and a menu adds 20 more (-47 = -27 - 20).
  const Case cases[] = {
      {WS_CHILD, 0, FALSE, {0, 0, 100, 50}},
      {WS_CHILD | WS_BORDER, 0, FALSE, {-1, -1, 101, 51}},
      {WS_CHILD, WS_EX_CLIENTEDGE, FALSE, {-2, -2, 102, 52}},
      {WS_POPUP | WS_CAPTION, 0, FALSE, {-3, -26, 103, 53}},
      {WS_POPUP, WS_EX_DLGMODALFRAME, FALSE, {-3, -3, 103, 53}},
      {WS_OVERLAPPEDWINDOW, 0, FALSE, {-4, -27, 104, 54}},
      {WS_OVERLAPPEDWINDOW, 0, TRUE, {-4, -47, 104, 54}},
      {WS_OVERLAPPED, 0, FALSE, {-1, -1, 101, 51}},
  };
  for (const Case& each : cases) {
    RECT rect{0, 0, 100, 50};
    AdjustWindowRectEx(&rect, each.style, each.menu, each.exStyle);
    EXPECT_EQ(rect, each.expected) << std::hex << each.style << " " << each.exStyle;
  }
}

TEST(Metrics, DialogBaseUnitsAreThoseOfTheSystemFontAtTenPoints) {
  const LONG units = GetDialogBaseUnits();
  EXPECT_EQ(LOWORD(units), 8);
  EXPECT_EQ(HIWORD(units), 16);
  EXPECT_EQ(qv::DialogBaseUnitsOf(qv::SystemDialogFont()), (SIZE{8, 16}));
  // The height is -MulDiv(10, 96, 72), the same product as the first MulDiv case, negated.
  EXPECT_EQ(qv::PointFont("Courier New", 10).lfHeight, -13);  // 10 points at 96 dpi
}

TEST(Metrics, SystemParametersGiveTheMessageFontAndTheWorkArea) {
  NONCLIENTMETRICS metrics;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_STREQ(metrics.lfMessageFont.lfFaceName, "Liberation Sans");
  EXPECT_EQ(metrics.lfMessageFont.lfHeight, -12);
  EXPECT_EQ(metrics.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, (RECT{0, 0, 1280, 984}));
  // An action code the layer does not handle makes the call fail.
  EXPECT_FALSE(SystemParametersInfo(0x1234, 0, &work, 0));
}

TEST(Metrics, TheFixedTableGivesEveryCharacterTheAverageWidth) {
  const qv::Metrics& metrics = qv::CurrentMetrics();
  const LOGFONT font = metrics.MessageFont();
  const TEXTMETRIC text = metrics.TextMetrics(font);
  EXPECT_EQ(text.tmHeight, 15);
  EXPECT_EQ(text.tmAveCharWidth, 7);
  EXPECT_EQ(text.tmExternalLeading, 1);
  // Every character takes the average width, so three characters measure 3 * 7 = 21 across and the
  // font height of 15 tall.
  EXPECT_EQ(metrics.TextExtent(font, "Abc"), (SIZE{21, 15}));
  LOGFONT bold = font;
  bold.lfWeight = FW_BOLD;
  // A heavier weight gets its own, wider average in the table.
  EXPECT_EQ(metrics.TextMetrics(bold).tmAveCharWidth, 8);
}

}  // namespace
