#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/display/AutomationClient.h"
#include "platform/display/AutomationRequest.h"
#include "platform/display/tests/DisplayTestSupport.h"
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
      if (message == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(wParam) == file)
        EnableMenuItem(file, kPrint, MF_BYCOMMAND | MF_GRAYED);
      return std::nullopt;
    };
    Pump();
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
  EXPECT_EQ(Log({WM_COMMAND}), (std::vector<std::string>{"frame COMMAND(100 0)"}));
  ClearLog();
  EXPECT_EQ(Run({Handle(), std::to_string(kEnd)}), "{\"ok\":true}");
  EXPECT_EQ(Log({WM_COMMAND}).size(), 1u);
}

TEST_F(MenuRequestTest, GrayedItemIsAnErrorAndSendsNothing) {
  const std::string reply = Run({Handle(), "Datei/Drucken"});
  EXPECT_NE(reply.find("\"ok\":false"), std::string::npos) << reply;
  EXPECT_TRUE(Log({WM_COMMAND}).empty());
}

}  // namespace
}  // namespace qv::display::test
