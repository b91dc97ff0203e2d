#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/Frame.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/win32/Menu.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowPosition.h"

namespace qv::display::test {
namespace {

class FrameImageTest : public DisplayTest {};

QImage BlankImageOf(HWND window, QColor colour) {
  RECT rect{};
  GetWindowRect(window, &rect);
  QImage image(rect.right - rect.left, rect.bottom - rect.top, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Whatever changed or was drawn over, the kept frame shows what drawing it whole shows.
TEST_F(FrameImageTest, KeptFrameEqualsAFrameDrawnWholeAfterEachChange) {
  const HWND window = MakeWindow("Auftrag", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {0, 0, 300, 160});
  const HMENU bar = CreateMenu();
  AppendMenu(bar, MF_STRING, 101, "&Datei");
  AppendMenu(bar, MF_STRING, 102, "&Hilfe");
  SetMenu(window, bar);

  QImage image = BlankImageOf(window, Qt::white);
  FrameImage frame;
  bool active = true;
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"first frame", [] {}},
      {"nothing changed", [] {}},
      {"drawn over the whole window", [&] { image.fill(Qt::red); }},
      {"new title", [&] { SetWindowText(window, "Auftrag 1001"); }},
      {"inactive", [&] { active = false; }},
      {"menu item grayed", [&] { EnableMenuItem(bar, 1, MF_BYPOSITION | MF_GRAYED); }},
      {"menu item renamed", [&] { ModifyMenu(bar, 0, MF_BYPOSITION | MF_STRING, 101, "&Bearbeiten"); }},
      {"window resized",
       [&] {
         SetWindowPos(window, nullptr, 0, 0, 360, 200, SWP_NOMOVE | SWP_NOZORDER);
         image = BlankImageOf(window, Qt::green);
       }},
      {"drawn over again", [&] { image.fill(Qt::blue); }},
  };
  for (const Step& step : steps) {
    step.change();
    QImage whole = image.copy();
    PaintFrame(window, whole, active);
    frame.Paint(window, image, active);
    EXPECT_TRUE(image == whole) << step.name;
  }
}

// The frame never draws over the client area, whatever child windows it draws borders and
// scroll bars for: a frame drawn again (activation, title) finds no fresh client painting.
TEST_F(FrameImageTest, TheClientKeepsItsPixelsWhenTheFrameIsDrawnAgain) {
  const HWND window = MakeWindow("Druck", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, nullptr, 0, {0, 0, 300, 160});
  MakeWindow("Datum", WS_CHILD | WS_VISIBLE | WS_BORDER, window, 1, {10, 10, 100, 20});
  MakeWindow("Tabelle", WS_CHILD | WS_VISIBLE | WS_VSCROLL, window, 2, {10, 40, 100, 60});
  const FrameLayout layout = LayoutOf(window);
  const QPoint inClient = layout.client.topLeft() + QPoint(200, 100);
  QImage image = BlankImageOf(window, Qt::green);
  FrameImage frame;
  struct Step {
    const char* name;
    bool active;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {{"first frame", true, [] {}},
                                   {"deactivated", false, [] {}},
                                   {"activated again", true, [] {}},
                                   {"new title", true, [&] { SetWindowText(window, "Schlussrechnung schreiben"); }}};
  for (const Step& step : steps) {
    step.change();
    frame.Paint(window, image, step.active);
    EXPECT_EQ(PixelAt(image, inClient.x(), inClient.y()), RGB(0, 255, 0)) << step.name;
  }
}

// A title longer than its caption is drawn as a beginning of it followed by "...", as a
// window titled that way draws; one that fits is drawn whole.
TEST_F(FrameImageTest, ATitleCutByTheCaptionEndsInAnEllipsis) {
  const std::string title = "Programminfo tarvo3, Geb\xFChrenordnung vom 18. Dezember 2014, Ausgabe 2026";
  const auto captionOf = [this](const std::string& text) {
    const HWND window = MakeWindow(text.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, nullptr, 0,
                                   {0, 0, 260, 120});
    QImage image = BlankImageOf(window, Qt::white);
    PaintFrame(window, image, true);
    const QRect caption = LayoutOf(window).caption;
    DestroyWindow(window);
    return image.copy(caption);
  };
  const QImage cut = captionOf(title);
  size_t matching = 0;  // the beginning shown, whose dots show too
  for (size_t length = 1; length < title.size(); ++length) {
    const std::string beginning = title.substr(0, length);
    if (captionOf(beginning + "...") == cut && captionOf(beginning) != cut) matching = length;
  }
  EXPECT_GT(matching, 10u) << "the cut title does not end in \"...\"";
  EXPECT_NE(captionOf("Programminfo"), captionOf("Programminfo..."));  // a title that fits is drawn whole
  Keep(cut, "cut-title.png");
}

}  // namespace
}  // namespace qv::display::test
