/*
 * Checks that a bitmap button sizes itself to its bitmap and caption by alignment, places the
 * bitmap to match, fails creation when the bitmap cannot be loaded, and loads a separate bitmap
 * for each button. The fixture points resources at the test data folder and borrows a top-level
 * window as the parent, detaching it again on tear-down.
 */
#include <gtest/gtest.h>

#include "platform/kit/BitmapButton.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/TextDrawing.h"

namespace qv::test {
namespace {

class BitmapButtonTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qv::SetResourceFolder(QV_TEST_DATA_DIR "/res");
    parent.Attach(MakeTopLevel());
  }
  void TearDown() override {
    parent.Detach();
    qv::SetResourceFolder({});
    WindowTest::TearDown();
  }
  CWnd parent;
};

TEST_F(BitmapButtonTest, SizesToBitmapAndCaptionByAlignment) {
  struct Case {
    int alignment;
    const char* caption;
    CSize size;
    POINT bitmap;  // top left corner
  };
  // The caption's size comes from the default GUI font's metrics, so the expected sizes follow the
  // machine's font, with "OK" taken as two average character widths.
  const TEXTMETRIC metrics = [&] {
    TEXTMETRIC m{};
    HDC dc = ::GetDC(parent.m_hWnd);
    ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::GetTextMetrics(dc, &m);
    ::ReleaseDC(parent.m_hWnd, dc);
    return m;
  }();
  const int w = 2 * metrics.tmAveCharWidth;  // "OK"
  const int h = metrics.tmHeight;
  const int m = SECBitmapButton::kMargin;
  const int g = SECBitmapButton::kGap;
  // The bitmap is 24 × 16.
  for (const Case& c : {
           // Alignments 0 and 1 set bitmap and caption side by side, bitmap first and then second;
           // 2 and 3 stack them, bitmap on top and then below. The shorter or narrower of the two
           // is centred across the other, e.g. with a caption 13 high the 16-high bitmap in case 0
           // has no vertical offset. An empty caption leaves only the bitmap and the margins.
           Case{0, "OK", {24 + g + w + 2 * m, std::max(16, h) + 2 * m}, {m, m + (std::max(16, h) - 16) / 2}},
           Case{1, "OK", {24 + g + w + 2 * m, std::max(16, h) + 2 * m}, {m + w + g, m + (std::max(16, h) - 16) / 2}},
           Case{2, "OK", {std::max(24, w) + 2 * m, 16 + g + h + 2 * m}, {m + (std::max(24, w) - 24) / 2, m}},
           Case{3, "OK", {std::max(24, w) + 2 * m, 16 + g + h + 2 * m}, {m + (std::max(24, w) - 24) / 2, m + h + g}},
           Case{4, "", {24 + 2 * m, 16 + 2 * m}, {m, m}},
       }) {
    SCOPED_TRACE(c.alignment);
    SECBitmapButton button;
    ASSERT_TRUE(button.Create(c.caption, WS_CHILD | WS_VISIBLE, c.alignment, 142, RECT{0, 0, 100, 100}, &parent, 10, 0));
    button.SizeToContent();
    RECT rect;
    button.GetClientRect(&rect);
    EXPECT_EQ(CSize(rect.right, rect.bottom), c.size);
    RECT bitmap, caption;
    button.Place(rect, bitmap, caption);
    EXPECT_EQ((POINT{bitmap.left, bitmap.top}), c.bitmap);
    EXPECT_EQ(bitmap.right - bitmap.left, 24);
  }
}

TEST_F(BitmapButtonTest, MissingBitmapFailsCreationAndEachButtonHasItsOwnCopy) {
  SECBitmapButton missing;
  EXPECT_FALSE(missing.Create("x", WS_CHILD, 0, 999, RECT{0, 0, 10, 10}, &parent, 11, 0));
  EXPECT_EQ(missing.m_hWnd, nullptr);
  SECBitmapButton first, second;
  ASSERT_TRUE(first.Create("a", WS_CHILD, 0, 142, RECT{0, 0, 10, 10}, &parent, 12, 0));
  ASSERT_TRUE(second.Create("b", WS_CHILD, 0, 142, RECT{0, 0, 10, 10}, &parent, 13, 0));
  // Distinct handles show that each button loaded its own bitmap rather than sharing one.
  EXPECT_NE(first.GetBitmap().GetSafeHandle(), second.GetBitmap().GetSafeHandle());
}

}  // namespace
}  // namespace qv::test
