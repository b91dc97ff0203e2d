/*
 * Tests the field of the calculation display dialog: its font from the RECHFONT setting, its
 * read-only light grey look, filling the client area when resized, and the window order on
 * activation. Installation settings come from the settings map, so each test sets RECHFONT before
 * Create builds the dialog; UI fonts are forgotten around each test so none carries over.
 */
#include "calc/AnsatzAnzeigenDlg.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/InstallationSetting.h"
#include "calc/AnsatzAnzeigenEdit.h"
#include "calc/tests/CalcFormTest.h"
#include "forms/UIFont.h"
#include "platform/mfc/WinApp.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowTree.h"

namespace {

using qv::test::CalcFormTest;

class AnsatzAnzeigenDlgTest : public CalcFormTest {
 protected:
  static void SetUpTestSuite() {
    CalcFormTest::SetUpTestSuite();
    // The display forms are loaded once for the suite; a nonzero result stops it.
    ASSERT_EQ(LoadUIDescription(QV_CALC_DISPLAY_FORMS), 0);
  }
  void SetUp() override {
    CalcFormTest::SetUp();
    ForgetUIFontsForTests();
    SetInstallationSettingReader([this](const CString& name) -> std::optional<CString> {
      const auto found = settings.find(std::string(name));
      if (found == settings.end()) return std::nullopt;
      return CString(found->second);
    });
  }
  void TearDown() override {
    display.reset();
    SetInstallationSettingReader(nullptr);
    ForgetUIFontsForTests();
    CalcFormTest::TearDown();
  }
  void Create() {
    display = std::make_unique<CAnsatzAnzeigenDlg>();
    ASSERT_NE(display->m_hWnd, nullptr);
  }
  // Control 101 is the field every test inspects.
  HWND Field() const { return ::GetDlgItem(display->m_hWnd, 101); }
  // Reads the LOGFONT of the handle WM_GETFONT returns for the field.
  LOGFONT FieldFont() const {
    LOGFONT font{};
    ::GetObject(reinterpret_cast<HFONT>(::SendMessage(Field(), WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
  }

  std::map<std::string, std::string> settings;
  std::unique_ptr<CAnsatzAnzeigenDlg> display;
};

// -13 matches 10 points at 96 pixels per inch (10 * 96 / 72 = 13.3), negated as a character
// height.
TEST_F(AnsatzAnzeigenDlgTest, CourierNewTenPointsGivesTheFieldA13PixelFont) {
  settings["RECHFONT"] = "Courier New;10";
  Create();
  EXPECT_STREQ(FieldFont().lfFaceName, "Courier New");
  EXPECT_EQ(FieldFont().lfHeight, -13);
  EXPECT_TRUE(box.shown.empty());
}

// The first dialog notes the form's own font handle; a setting without the size part must give
// exactly one message and leave that handle.
TEST_F(AnsatzAnzeigenDlgTest, AFaceAloneIsReportedAndTheFormsFontStays) {
  Create();
  const auto formFont = ::SendMessage(Field(), WM_GETFONT, 0, 0);
  ASSERT_NE(formFont, 0);
  EXPECT_TRUE(box.shown.empty());
  display.reset();

  settings["RECHFONT"] = "Courier New";
  Create();
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(static_cast<std::string_view>(box.shown[0].text), "RECHFONT falsch definiert");
  EXPECT_EQ(::SendMessage(Field(), WM_GETFONT, 0, 0), formFont);
}

// Both painting paths are checked: erasing must fill the whole client rectangle with RGB(240, 240,
// 240) as the first call, and WM_CTLCOLORSTATIC must return nonzero and set that colour as the
// DC's background.
TEST_F(AnsatzAnzeigenDlgTest, TheFieldIsReadOnlyOnLightGrey) {
  Create();
  ASSERT_NE(dynamic_cast<CAnsatzAnzeigenEdit*>(CUIWndFromHwnd(Field())), nullptr);
  EXPECT_TRUE(::GetWindowLong(Field(), GWL_STYLE) & ES_READONLY);

  qv::DrawingRecorder& recording = qv::WindowRecording(Field());
  recording.Clear();
  HDC dc = ::GetDC(Field());
  EXPECT_EQ(::SendMessage(Field(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  RECT client;
  ::GetClientRect(Field(), &client);
  ASSERT_FALSE(recording.Calls().empty());
  EXPECT_EQ(recording.Calls()[0].kind, qv::DrawCall::Kind::Fill);
  EXPECT_EQ(recording.Calls()[0].rect, client);
  EXPECT_EQ(recording.Calls()[0].colour, RGB(240, 240, 240));

  ::SetBkColor(dc, RGB(0, 0, 0));
  // Black was set first so the check sees the dialog change the colour.
  EXPECT_NE(::SendMessage(display->m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(Field())),
            0);
  EXPECT_EQ(::GetBkColor(dc), RGB(240, 240, 240));
  ::ReleaseDC(Field(), dc);
}

// Each size is applied as a user drag would; after pumping, the field's rectangle mapped into
// client coordinates must equal the client rectangle.
TEST_F(AnsatzAnzeigenDlgTest, TheFieldFillsTheClientAreaAtEverySizeTheUserGivesTheWindow) {
  Create();
  RECT window;
  ::GetWindowRect(display->m_hWnd, &window);
  for (const SIZE size : {SIZE{900, 700}, SIZE{320, 200}}) {
    SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
    qv::SizeWindowAsUser(display->m_hWnd, {window.left, window.top, window.left + size.cx, window.top + size.cy});
    Pump();
    RECT client;
    ::GetClientRect(display->m_hWnd, &client);
    RECT field;
    ::GetWindowRect(Field(), &field);
    ::MapWindowPoints(nullptr, display->m_hWnd, reinterpret_cast<POINT*>(&field), 2);
    EXPECT_EQ(field, client);
  }
}

// With the main window not directly behind the dialog, activating it must put the main window
// right behind without activating or hiding it; deactivation must leave the order alone.
TEST_F(AnsatzAnzeigenDlgTest, ActivationPutsTheMainWindowDirectlyBehindItStillInactive) {
  CWinApp app("test");
  const HWND main = MakeTopLevel("main");
  const HWND other = MakeTopLevel("other");
  CWnd mainObject;
  mainObject.Attach(main);
  app.m_pMainWnd = &mainObject;
  Create();
  display->ShowWindow(SW_SHOW);
  ::SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SetActiveWindow(other);
  ASSERT_NE(::GetWindow(display->m_hWnd, GW_HWNDNEXT), main);

  ::SetActiveWindow(display->m_hWnd);
  Pump();
  EXPECT_EQ(::GetActiveWindow(), display->m_hWnd);
  EXPECT_EQ(::GetWindow(display->m_hWnd, GW_HWNDNEXT), main);
  EXPECT_TRUE(::IsWindowVisible(main));

  // Losing the activation changes nothing.
  ::SetWindowPos(other, display->m_hWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SendMessage(display->m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(::GetWindow(display->m_hWnd, GW_HWNDNEXT), other);

  app.m_pMainWnd = nullptr;
  mainObject.Detach();
}

}  // namespace
