/*
 * Exercises the "menu" and "items" automation requests against a frame whose Datei popup holds
 * Drucken and Beenden, where a WM_INITMENUPOPUP hook grays Drucken whenever that popup is
 * initialised. Run starts a request, pumps, and asks AtIdle when Start gave no reply at once; it
 * returns "" when neither answers. Tests compare the reply text and the logged WM_COMMAND messages
 * to the frame. The last test replaces the hook with a fake tool bar answering TB_ messages, so
 * "items" reads button IDs, states and rectangles.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/display/AutomationClient.h"
#include "platform/display/AutomationRequest.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/Menu.h"

namespace qv::display::test {
namespace {

constexpr UINT kEnd = 100;
constexpr UINT kPrint = 101;

class MenuRequestTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    frame_ = MakeWindow("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kPrint, "&Drucken");
    AppendMenu(file, MF_STRING, kEnd, "&Beenden");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Datei");
    SetMenu(frame_, bar);
    // The update handler grays printing each time the menu opens.
    onMessage = [file](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      // The item is built enabled, so Drucken shows grayed only once a request has the popup
      // initialised.
      if (message == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(wParam) == file)
        EnableMenuItem(file, kPrint, MF_BYCOMMAND | MF_GRAYED);
      return std::nullopt;
    };
    Pump();
    // Clearing after the Pump keeps creation and menu-setting messages out of the logs the tests
    // compare.
    ClearLog();
  }

  std::string Run(const std::vector<std::string>& args) {
    AutomationRequest request(display());
    std::optional<std::string> reply = request.Start(RequestLine("menu", args));
    Pump();
    if (!reply) reply = request.AtIdle();
    return reply.value_or("");
  }

  std::string Handle() const { return std::to_string(HandleValue(frame_)); }
  HWND frame_ = nullptr;
};

TEST_F(MenuRequestTest, EnabledItemSendsOneCommandWithHighWordZero) {
  EXPECT_EQ(Run({Handle(), "&Datei/&Beenden"}), "{\"ok\":true}");
  // 100 is kEnd; a high word of 0 marks the command as coming from a menu.
  EXPECT_EQ(Log({WM_COMMAND}), (std::vector<std::string>{"frame COMMAND(100 0)"}));
  ClearLog();
  // The bare command ID is accepted as well as a path, with the same single command.
  EXPECT_EQ(Run({Handle(), std::to_string(kEnd)}), "{\"ok\":true}");
  EXPECT_EQ(Log({WM_COMMAND}).size(), 1u);
}

TEST_F(MenuRequestTest, GrayedItemIsAnErrorAndSendsNothing) {
  const std::string reply = Run({Handle(), "Datei/Drucken"});
  EXPECT_NE(reply.find("\"ok\":false"), std::string::npos) << reply;
  EXPECT_TRUE(Log({WM_COMMAND}).empty());
}

TEST_F(MenuRequestTest, ItemsOfAPopupPathAndOfAToolBarNameTheirCommands) {
  AutomationRequest request(display());
  const auto items = [&](const std::vector<std::string>& args) {
    // An absent reply becomes "", which parses to an empty object, so the comparisons below fail
    // instead of crashing.
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.Start(RequestLine("items", args)).value_or("")))
        .object();
  };
  const QJsonObject file = items({Handle(), "&Datei"});
  EXPECT_EQ(file.value("ids").toArray(), (QJsonArray{static_cast<int>(kPrint), static_cast<int>(kEnd)}));
  // Drucken reads grayed though it was built enabled, which only the popup hook does.
  EXPECT_EQ(file.value("grayed").toArray(), (QJsonArray{true, false}));  // its update handler ran

  // A bar of two buttons, the second grayed, as a tool bar answers.
  const HWND bar = MakeWindow("bar", WS_CHILD | WS_VISIBLE, frame_, 59392, {0, 0, 100, 36});
  // Replacing onMessage removes the graying hook for the rest of this test; this hook answers only
  // the bar.
  onMessage = [bar](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (window != bar) return std::nullopt;
    if (message == TB_BUTTONCOUNT) return 2;
    if (message == TB_GETBUTTON) {
      auto* button = reinterpret_cast<TBBUTTON*>(lParam);
      button->idCommand = wParam == 0 ? 40006 : 40005;
      // Button 1 gets state 0, without TBSTATE_ENABLED, which "items" reports as grayed: true.
      button->fsState = wParam == 0 ? TBSTATE_ENABLED : 0;
      return TRUE;
    }
    if (message == TB_GETITEMRECT) {
      *reinterpret_cast<RECT*>(lParam) = RECT{2 + 32 * static_cast<LONG>(wParam), 2, 34 + 32 * static_cast<LONG>(wParam), 34};
      return TRUE;
    }
    return std::nullopt;
  };
  const QJsonObject buttons = items({std::to_string(HandleValue(bar))});
  EXPECT_EQ(buttons.value("ids").toArray(), (QJsonArray{40006, 40005}));
  EXPECT_EQ(buttons.value("grayed").toArray(), (QJsonArray{false, true}));
  EXPECT_EQ(buttons.value("rects").toArray().at(1).toArray(), (QJsonArray{34, 2, 66, 34}));
}

}  // namespace
}  // namespace qv::display::test
