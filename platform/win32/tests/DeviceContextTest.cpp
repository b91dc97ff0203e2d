/*
 * Checks the drawing layer through a window's device context: fonts keep what they were made with,
 * text is drawn and measured in the selected font with tab stops, DrawText aligns and wraps,
 * memory contexts draw into their bitmaps, and icons draw only from live handles. Each test draws
 * into the DC of a 300×200 popup and reads what was drawn back from qv::WindowRecording or
 * qv::BitmapRecording, whose calls carry kind, rectangle, text, colour and object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/tests/support/KernelTest.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextDrawing.h"

namespace {

using qv::DrawCall;
using qv::test::KernelTest;

class DeviceContextTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    window = MakeWindow("W", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
    Pump();
    // Cleared after the first pump, so the window's first paint is not counted.
    qv::WindowRecording(window).Clear();
    dc = GetDC(window);
  }
  void TearDown() override {
    ReleaseDC(window, dc);
    KernelTest::TearDown();
  }

  // A copy holding only the text calls, in the order drawn.
  std::vector<DrawCall> Texts() const {
    std::vector<DrawCall> texts;
    for (const DrawCall& call : qv::WindowRecording(window).Calls())
      if (call.kind == DrawCall::Kind::Text) texts.push_back(call);
    return texts;
  }

  HWND window = nullptr;
  HDC dc = nullptr;
};

TEST_F(DeviceContextTest, AFontKeepsEveryFieldItWasMadeWith) {
  LOGFONT font;
  font.lfHeight = -16;
  font.lfWidth = 3;
  font.lfEscapement = 900;
  font.lfOrientation = 900;
  font.lfWeight = 1000;
  font.lfItalic = 1;
  font.lfUnderline = 1;
  font.lfStrikeOut = 1;
  font.lfCharSet = OEM_CHARSET;
  font.lfQuality = 5;
  font.lfPitchAndFamily = 0x31;
  std::strcpy(font.lfFaceName, "Nirgends Vorhanden");
  const HFONT handle = CreateFontIndirect(&font);
  LOGFONT back;
  // Every field comes back byte for byte, the face name too, though no such face exists.
  ASSERT_EQ(GetObject(handle, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(std::memcmp(&back, &font, sizeof font), 0);
  EXPECT_EQ(GetObjectType(handle), OBJ_FONT);
  DeleteObject(handle);
  EXPECT_EQ(GetObject(handle, sizeof back, &back), 0);
}

TEST_F(DeviceContextTest, TextIsDrawnInTheContextsFontAndColours) {
  const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, RGB(255, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 4, 2, "OK", 2);
  // The old font goes back before measuring, so the extent below is in the system font.
  SelectObject(dc, old);
  ASSERT_EQ(Texts().size(), 1u);
  // RGB(255, 0, 0) keeps red in the low byte, so the colour reads 0000FF.
  EXPECT_EQ(Texts()[0].Describe(), "text (4,2) \"OK\" colour 0000FF font Liberation Sans -12");
  SIZE size;
  GetTextExtentPoint32(dc, "OK", 2, &size);
  EXPECT_EQ(size, (SIZE{16, 16}));  // the system font: 8 wide, 16 high
}

TEST_F(DeviceContextTest, TabbedTextUsesDefaultStopsMeasuredFromTheTabOrigin) {
  // Default stops every 8 average widths (64 pixels in the system font).
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc, "ab\tc", 4, 0, nullptr)), 64 + 8);
  // ab is 16 wide, the tab ends at 64, c adds 8. Here a starts at x 10 but stops count from origin
  // 0, so the tab still ends at 64 and the extent from x is 64 - 10 + 8.
  EXPECT_EQ(LOWORD(TabbedTextOut(dc, 10, 0, "a\tb", 3, 0, nullptr, 0)), 64 - 10 + 8);
  const INT interval = 30;
  // One interval of 30 puts stops at 30 and 60: a, tab to 30, b, tab to 60, then c.
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc, "a\tb\tc", 5, 1, &interval)), 60 + 8);
  const INT stops[] = {20, 100};
  // a, tab to 20, b, tab to 100, c to 108; the third tab, past the last stop, moves only 8, and d
  // ends at 124.
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc, "a\tb\tc\td", 7, 2, stops)), 100 + 8 + 8 + 8);
  const std::vector<DrawCall> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  // Only TabbedTextOut draws, a and b; b starts at 64, counted from origin 0 rather than x 10.
  EXPECT_EQ(texts[1].rect.left, 64);
}

TEST_F(DeviceContextTest, DrawTextAlignsWrapsExpandsAndMeasures) {
  RECT box{0, 0, 100, 40};
  // The & is not drawn; OK is 16×16, so it is centred at (100 - 16) / 2 = 42 and (40 - 16) / 2 =
  // 12.
  DrawText(dc, "&OK", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT measured{0, 0, 0, 0};
  EXPECT_EQ(DrawText(dc, "ab\ncde", -1, &measured, DT_CALCRECT), 32);
  EXPECT_EQ(measured, (RECT{0, 0, 24, 32}));
  RECT narrow{0, 0, 60, 100};
  // eins zwei is 9 characters, 72 pixels, wider than 60, so each word gets a line: three lines, 48
  // high.
  EXPECT_EQ(DrawText(dc, "eins zwei drei", -1, &narrow, DT_WORDBREAK), 48);
  RECT tabs{0, 0, 200, 20};
  // a, the tab to 64 and b make 72 pixels, right-aligned in 200: a at 128, b at 192.
  DrawText(dc, "a\tb", -1, &tabs, DT_EXPANDTABS | DT_NOPREFIX | DT_RIGHT);
  RECT cut{0, 0, 48, 20};
  // 48 pixels hold six characters, so three letters and the ellipsis.
  DrawText(dc, "Abrechnung", -1, &cut, DT_END_ELLIPSIS | DT_SINGLELINE);
  std::vector<std::string> described;
  for (const DrawCall& call : Texts())
    described.push_back(std::to_string(call.rect.left) + "," + std::to_string(call.rect.top) + " " + call.text);
  EXPECT_EQ(described, (std::vector<std::string>{"42,12 OK", "0,0 eins", "0,16 zwei", "0,32 drei", "128,0 a",
                                                  "192,0 b", "0,0 Abr..."}));
}

TEST_F(DeviceContextTest, AMemoryContextDrawsIntoItsBitmapWhichIsBlittedOntoTheWindow) {
  const HDC memory = CreateCompatibleDC(dc);
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 30);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  RECT area{0, 0, 40, 30};
  FillRect(memory, &area, GetSysColorBrush(COLOR_WINDOW));
  BitBlt(dc, 5, 6, 40, 30, memory, 0, 0, SRCCOPY);
  // The bitmap is selected out before DeleteDC and deleted only after its recording and size are
  // read.
  SelectObject(memory, old);
  DeleteDC(memory);
  ASSERT_EQ(qv::BitmapRecording(bitmap).Calls().size(), 1u);
  EXPECT_EQ(qv::BitmapRecording(bitmap).Calls()[0].Describe(), "fill (0,0,40,30) FFFFFF");
  const std::vector<DrawCall>& calls = qv::WindowRecording(window).Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, DrawCall::Kind::Blit);
  EXPECT_EQ(calls[0].object, bitmap);
  BITMAP info;
  GetObject(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 40);
  EXPECT_EQ(info.bmHeight, 30);
  DeleteObject(bitmap);
}

TEST_F(DeviceContextTest, ControlColoursDefaultToTheSystemColours) {
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessage(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0));
  // The 3D-face brush is answered and its colour becomes the DC's background; WM_CTLCOLOREDIT sets
  // the window colours instead.
  EXPECT_EQ(brush, GetSysColorBrush(COLOR_3DFACE));
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_3DFACE));
  SendMessage(window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(DeviceContextTest, PaintingErasesWithTheClassBrush) {
  WNDCLASSEX info;
  info.lpfnWndProc = DefWindowProc;
  info.lpszClassName = "Grey";
  // A class brush may be given as a system colour index plus one.
  info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterClassEx(&info);
  const HWND grey = MakeWindow("G", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 30, 20}, 0, "Grey");
  Pump();
  ASSERT_FALSE(qv::WindowRecording(grey).Calls().empty());
  // The first call of the first paint is the erase over the whole 30×20 client.
  EXPECT_EQ(qv::WindowRecording(grey).Calls()[0].Describe(), "fill (0,0,30,20) F0F0F0");
}

}  // namespace

TEST_F(DeviceContextTest, DrawIconExDrawsOnlyLiveIconsIntoASquareOfAnySize) {
  const HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
  EXPECT_TRUE(qv::IsLiveIcon(icon));
  EXPECT_FALSE(qv::IsLiveIcon(reinterpret_cast<HICON>(window)));
  EXPECT_FALSE(qv::IsLiveIcon(nullptr));
  // The 13×13 square at (3, 4) ends at 16 and 17; the draw with a window handle fails and records
  // nothing, leaving one call.
  EXPECT_TRUE(DrawIconEx(dc, 3, 4, icon, 13, 13, 0, nullptr, DI_NORMAL));
  EXPECT_FALSE(DrawIconEx(dc, 3, 4, reinterpret_cast<HICON>(window), 13, 13, 0, nullptr, DI_NORMAL));
  const std::vector<DrawCall>& calls = qv::WindowRecording(window).Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, DrawCall::Kind::Icon);
  EXPECT_EQ(calls[0].object, icon);
  EXPECT_EQ(calls[0].rect.left, 3);
  EXPECT_EQ(calls[0].rect.top, 4);
  EXPECT_EQ(calls[0].rect.right, 16);
  EXPECT_EQ(calls[0].rect.bottom, 17);
}
