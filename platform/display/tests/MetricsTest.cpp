/*
 * Checks how requested fonts and sizes come out: which family and pixel size a face maps to, what
 * a positive LOGFONT height means, that tabbed text inks nothing past its measured extent, and
 * that a dialog's client size converts back to its dialog units.
 */
#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/display/FontFace.h"
#include "platform/display/tests/DemoDialog.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/TextDrawing.h"

namespace qv::display::test {
namespace {

using namespace qv::literals;

class MetricsTest : public DisplayTest {};

TEST_F(MetricsTest, CourierNewTenPointsIsLiberationMonoAtThirteenPixels) {
  const QFontInfo info(FaceOf(PointFont("Courier New", 10)).Font());
  EXPECT_EQ(info.family(), "Liberation Mono");
  EXPECT_EQ(info.pixelSize(), 13);
}

TEST_F(MetricsTest, PositiveHeightIsTheCellHeight) {
  LOGFONT font;
  font.lfHeight = 9;
  std::strcpy(font.lfFaceName, "MS Serif");
  const TEXTMETRIC metrics = CurrentMetrics().TextMetrics(font);
  // A positive lfHeight is the cell height, ascent plus descent, rather than the character height
  // a negative value asks for.
  EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, 9);
  EXPECT_EQ(QFontInfo(FaceOf(font).Font()).family(), "Liberation Serif");
}

TEST_F(MetricsTest, TabbedTextDrawsNoPixelBeyondItsMeasuredWidth) {
  const HWND window = MakeWindow("text", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 400, 40});
  Pump();
  const std::string text("Grüße\tÄÖÜ\tWß"_cp);
  const HDC dc = GetDC(window);
  const LOGFONT messageFont = CurrentMetrics().MessageFont();
  const HFONT font = CreateFontIndirect(&messageFont);
  SelectObject(dc, font);
  RECT all{0, 0, 400, 40};
  FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // With a single tab position, tab stops fall every 40 pixels.
  const int tab = 40;
  TabbedTextOut(dc, 0, 0, text.c_str(), static_cast<int>(text.size()), 1, &tab, 0);
  const DWORD extent = GetTabbedTextExtent(dc, text.c_str(), static_cast<int>(text.size()), 1, &tab);
  ReleaseDC(window, dc);
  DeleteObject(font);
  const QImage shot = display().Shot(window);
  // The low word of the extent is the width, the high word the height.
  const int width = LOWORD(extent);
  // Guards that the measurement is real before the pixel scan relies on it.
  ASSERT_GT(width, 60);
  bool inked = false;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      // The window was filled white first, so any other pixel counts as ink.
      if (PixelAt(shot, x, y) == RGB(255, 255, 255)) continue;
      EXPECT_LT(x, width) << "ink at " << x << "," << y;
      inked = true;
    }
  }
  EXPECT_TRUE(inked);
}

TEST_F(MetricsTest, DialogClientInSystemFontConvertsBackWithinOneDialogUnit) {
  qv::test::TemplateWriter writer(WS_POPUP | WS_CAPTION, 300, 200, "Maße");
  const HWND dialog = CreateDialogIndirectParam(nullptr, writer.Get(), nullptr, nullptr, 0);
  ASSERT_TRUE(dialog);
  RECT client{};
  GetClientRect(dialog, &client);
  const LONG units = GetDialogBaseUnits();
  // Pixels become dialog units as px * 4 / base width and px * 8 / base height, e.g. 600 px at a
  // base width of 8 gives 300; rounding allows a unit either way.
  const double across = client.right * 4.0 / LOWORD(units);
  const double down = client.bottom * 8.0 / HIWORD(units);
  EXPECT_NEAR(across, 300, 1);
  EXPECT_NEAR(down, 200, 1);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace qv::display::test
