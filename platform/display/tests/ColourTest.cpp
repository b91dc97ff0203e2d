/*
 * Tests that an edit takes its text colour and brush from its parent's WM_CTLCOLOREDIT answer, and
 * that it greys its text when disabled. Each test crops the display's shot of a 300×100 popup
 * parent to the edit's client area.
 */
#include <gtest/gtest.h>

#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/StandardControls.h"

namespace qv::display::test {
namespace {

class ColourTest : public DisplayTest {
 protected:
  HWND Edit(const char* text, DWORD style = 0) {
    return CreateWindowEx(0, "Edit", text, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 24, parent_, nullptr, nullptr,
                          nullptr);
  }
  // The edit's client area as the screen shows it.
  QImage ClientOf(HWND edit) {
    const QImage shot = display().Shot(parent_);
    RECT window{};
    GetWindowRect(parent_, &window);
    POINT origin{};
    ClientToScreen(edit, &origin);
    RECT client{};
    GetClientRect(edit, &client);
    // The edit's client origin on the screen minus the parent's window origin gives its offset in
    // the shot.
    return shot.copy(origin.x - window.left, origin.y - window.top, client.right, client.bottom);
  }
  void Answer(COLORREF text, COLORREF background) {
    brush_ = CreateSolidBrush(background);
    onMessage = [this, text](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_CTLCOLOREDIT) return std::nullopt;
      SetTextColor(reinterpret_cast<HDC>(wParam), text);
      return reinterpret_cast<LRESULT>(brush_);
    };
  }
  void TearDown() override {
    DisplayTest::TearDown();
    if (brush_) DeleteObject(brush_);
  }

  void SetUp() override {
    DisplayTest::SetUp();
    parent_ = MakeWindow("parent", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 300, 100});
  }

  HWND parent_ = nullptr;
  HBRUSH brush_ = nullptr;
};

TEST_F(ColourTest, TextColourFromTheParentIsDrawnOnlyInBlendsWithTheBackground) {
  Answer(RGB(0, 0, 255), RGB(255, 255, 255));
  const QImage client = ClientOf(Edit("Blaue Schrift 12,50"));
  int inked = 0;
  for (int y = 0; y < client.height(); ++y) {
    for (int x = 0; x < client.width(); ++x) {
      const QRgb p = client.pixel(x, y);
      // Every pixel must lie between white and pure blue, with red equal to green and blue at
      // full, so the text is drawn only in blends of the two colours.
      EXPECT_TRUE(qRed(p) == qGreen(p) && qBlue(p) == 255) << x << "," << y;
      // A red value below 128 counts a pixel at least halfway to blue as ink.
      inked += qRed(p) < 128 ? 1 : 0;
    }
  }
  EXPECT_GT(inked, 20);
}

TEST_F(ColourTest, BrushFromTheParentFillsTheEdit) {
  for (COLORREF colour : {RGB(0, 0, 255), RGB(240, 240, 240)}) {
    Answer(RGB(0, 0, 0), colour);
    const HWND edit = Edit("");
    const QImage client = ClientOf(edit);
    // The centre and the bottom-right corner both match, so the brush fills the whole client area.
    EXPECT_EQ(PixelAt(client, client.width() / 2, client.height() / 2), colour);
    EXPECT_EQ(PixelAt(client, client.width() - 1, client.height() - 1), colour);
    DestroyWindow(edit);
    // Cleared so that TearDown does not delete this brush a second time.
    DeleteObject(brush_);
    brush_ = nullptr;
  }
}

TEST_F(ColourTest, DisabledEditWritesInTheGreyTextColour) {
  const QImage client = ClientOf(Edit("Gesperrt", WS_DISABLED));
  QRgb darkest = qRgb(255, 255, 255);
  for (int y = 0; y < client.height(); ++y)
    for (int x = 0; x < client.width(); ++x)
      if (qGray(client.pixel(x, y)) < qGray(darkest)) darkest = client.pixel(x, y);
  EXPECT_EQ(RGB(qRed(darkest), qGreen(darkest), qBlue(darkest)), GetSysColor(COLOR_GRAYTEXT));
}

}  // namespace
}  // namespace qv::display::test
