/*
 * Gives a child window a region and checks the shot of its parent. The child paints red only
 * inside the region, and nothing at all once the region is empty. The top window erases itself
 * with the button face colour, so the red seen can only come from the child.
 */
#include <gtest/gtest.h>

#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Paint.h"
#include "platform/win32/WindowRegion.h"

namespace qv::display::test {
namespace {

class WindowRegionShotTest : public DisplayTest {};

TEST_F(WindowRegionShotTest, AWindowPaintsOnlyInsideItsRegionAndNotAtAllWithAnEmptyOne) {
  const HWND top = MakeWindow("top", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 200, 150});
  const HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE, top, 1, {10, 10, 110, 110});
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  onMessage = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (window == top && message == WM_ERASEBKGND) {
      RECT client;
      GetClientRect(top, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      // Nonzero tells the caller that the background has been erased.
      return 1;
    }
    if (window != child || message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(child, &paint);
    RECT client;
    GetClientRect(child, &client);
    FillRect(dc, &client, red);
    EndPaint(child, &paint);
    return 0;
  };
  // The region is in child coordinates; with the child at 10,10, shot point 30,30 is child 20,20
  // (inside) and 90,90 is child 80,80 (outside the region, though inside the child). The system
  // owns the region after this call.
  SetWindowRgn(child, CreateRectRgn(0, 0, 50, 50), TRUE);
  Pump();
  QImage shot = display().Shot(top);
  Keep(shot, "region.png");
  EXPECT_EQ(PixelAt(shot, 30, 30), RGB(255, 0, 0));
  EXPECT_NE(PixelAt(shot, 90, 90), RGB(255, 0, 0));

  // An empty region leaves the child no area to paint in.
  SetWindowRgn(child, CreateRectRgn(0, 0, 0, 0), TRUE);
  Pump();
  shot = display().Shot(top);
  EXPECT_NE(PixelAt(shot, 30, 30), RGB(255, 0, 0));
  DeleteObject(red);
}

}  // namespace
}  // namespace qv::display::test
