#pragma once
// The display's tests share one display for the whole test program (Qt starts once
// per process), with the kernel's fixture around each test.

#include <QImage>

#include "platform/display/Display.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace qv::display::test {

Display& SharedDisplay();

class DisplayTest : public qv::test::KernelTest {
 protected:
  void SetUp() override;
  Display& display() { return SharedDisplay(); }
  // Saves a picture under the build tree's test output, to look at.
  static void Keep(const QImage& image, const char* name);
};

// The colour of a pixel as RGB.
inline COLORREF PixelAt(const QImage& image, int x, int y) {
  const QRgb pixel = image.pixel(x, y);
  return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

}  // namespace qv::display::test
