#include "shell/MsgPipeToStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/MsgPipe.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace qv::test {
namespace {

class MsgPipeToStatusTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    bar = MakeWindow("bar", WS_CHILD, MakeWindow("frame", WS_OVERLAPPEDWINDOW));
    onMessage = [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (message != WM_USER + 1) return std::nullopt;
      panes.push_back({wParam, reinterpret_cast<const char*>(lParam)});
      return 1;
    };
  }

  CMSGPacket Packet(int32_t kind, const char* text) {
    CMSGPacket packet;
    packet.kind = kind;
    packet.text = text;
    return packet;
  }

  std::string Shown() const { return panes.empty() ? std::string() : panes.back().second; }

  HWND bar = nullptr;
  std::vector<std::pair<WPARAM, std::string>> panes;
};

TEST_F(MsgPipeToStatusTest, WithoutWindowAnswersMinusOne) {
  CMsgPipeToStatus sink;
  CMSGPacket packet = Packet(MSG_STATUSLINE, "x");
  EXPECT_EQ(sink.Put(packet), -1);
}

TEST_F(MsgPipeToStatusTest, PaneGetsTheTextWithItsNumberAndNoBorders) {
  CMsgPipeToStatus sink(bar, 2);
  panes.clear();
  CMSGPacket packet = Packet(MSG_STATUSLINE, "Bereit");
  packet.defaultIndex = 0;
  EXPECT_EQ(sink.Put(packet), 0);
  ASSERT_EQ(panes.size(), 1u);
  EXPECT_EQ(panes[0].first, 0x102u);
  EXPECT_EQ(panes[0].second, "Bereit");
}

TEST_F(MsgPipeToStatusTest, PaneZeroIsTheWindowText) {
  CMsgPipeToStatus sink(bar, 0);
  CMSGPacket packet = Packet(MSG_NOTE, "Notiz");
  sink.Put(packet);
  char text[32] = {};
  GetWindowText(bar, text, sizeof text);
  EXPECT_STREQ(text, "Notiz");
}

TEST_F(MsgPipeToStatusTest, LowerRankWaitsThreeSecondsAfterAnErrorAlsoAcrossTickWrap) {
  for (const uint64_t start : {uint64_t{5000}, uint64_t{0xFFFFFFFF} - 1000}) {
    clock.WaitUntil(start);
    CMsgPipeToStatus sink(bar, 1);
    CMSGPacket error = Packet(MSG_ERROR, "Fehler");
    sink.Put(error);
    clock.Advance(2999);
    CMSGPacket early = Packet(MSG_STATUSLINE, "zu frueh");
    sink.Put(early);
    EXPECT_EQ(Shown(), "Fehler") << start;
    clock.Advance(1);
    CMSGPacket late = Packet(MSG_STATUSLINE, "spaeter");
    sink.Put(late);
    EXPECT_EQ(Shown(), "spaeter") << start;
    CMSGPacket question = Packet(MSG_QUESTION, "Frage");
    sink.Put(question);
    EXPECT_EQ(Shown(), "Frage");
  }
}

}  // namespace
}  // namespace qv::test
