/*
 * Checks how the status sink writes packets into a child window of a frame. It covers which pane
 * and flags are used, how an error holds off lower-ranked text for three seconds, how text from
 * another thread is posted to the frame, and how an unanswered question is decided on a bar. The
 * fixture builds the frame and bar and records every WM_USER + 1 message, the status bar set-text
 * message, as a pane word and text. Shown gives the last recorded text, or an empty string when
 * none was recorded. Blocking decisions go to a responder that each test sets.
 */
#include "shell/MsgPipeToStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/MsgPipe.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Message.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace qv::test {
namespace {

class MsgPipeToStatusTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    bar = MakeWindow("bar", WS_CHILD, MakeWindow("frame", WS_OVERLAPPEDWINDOW));
    // Answering 1 tells the sink the text was set; every other message falls through to default
    // handling.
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
  // A sink built without a window has nowhere to write and answers -1.
  EXPECT_EQ(sink.Put(packet), -1);
}

TEST_F(MsgPipeToStatusTest, PaneGetsTheTextWithItsNumberAndNoBorders) {
  CMsgPipeToStatus sink(bar, 2);
  panes.clear();
  CMSGPacket packet = Packet(MSG_STATUSLINE, "Bereit");
  packet.defaultIndex = 0;
  EXPECT_EQ(sink.Put(packet), 0);
  ASSERT_EQ(panes.size(), 1u);
  // The word carries pane 2 combined with 0x100, the no-borders flag, which gives 0x102.
  EXPECT_EQ(panes[0].first, 0x102u);
  EXPECT_EQ(panes[0].second, "Bereit");
}

TEST_F(MsgPipeToStatusTest, PaneZeroIsTheWindowText) {
  CMsgPipeToStatus sink(bar, 0);
  CMSGPacket packet = Packet(MSG_NOTE, "Notiz");
  sink.Put(packet);
  char text[32] = {};
  // Pane 0 is not sent as a set-text message; the text lands in the bar's own window text.
  GetWindowText(bar, text, sizeof text);
  EXPECT_STREQ(text, "Notiz");
}

TEST_F(MsgPipeToStatusTest, LowerRankWaitsThreeSecondsAfterAnErrorAlsoAcrossTickWrap) {
  // The second start lies 1000 ms below the 32-bit limit. 4294966295 plus 2999 is 1998 after the
  // wrap, and the sink must still count that as 2999 ms and too early.
  for (const uint64_t start : {uint64_t{5000}, uint64_t{0xFFFFFFFF} - 1000}) {
    clock.WaitUntil(start);
    CMsgPipeToStatus sink(bar, 1);
    CMSGPacket error = Packet(MSG_ERROR, "Fehler");
    sink.Put(error);
    clock.Advance(2999);
    CMSGPacket early = Packet(MSG_STATUSLINE, "zu frueh");
    sink.Put(early);
    // A status line ranks below an error, so for 3000 ms after it the error stays shown.
    EXPECT_EQ(Shown(), "Fehler") << start;
    clock.Advance(1);
    CMSGPacket late = Packet(MSG_STATUSLINE, "spaeter");
    sink.Put(late);
    EXPECT_EQ(Shown(), "spaeter") << start;
    CMSGPacket question = Packet(MSG_QUESTION, "Frage");
    sink.Put(question);
    // A question replaces the status line as soon as it arrives.
    EXPECT_EQ(Shown(), "Frage");
  }
}

TEST_F(MsgPipeToStatusTest, AnotherThreadsTextIsPostedToTheMainWindowInsteadOfTouchingTheBar) {
  CMsgPipeToStatus sink(bar, 2);
  panes.clear();
  std::thread worker([&] { sink.ShowStatusText("Lauf 3"); });
  worker.join();
  // On a thread other than the bar's, the sink does not touch the bar, so the recorder sees
  // nothing.
  EXPECT_TRUE(panes.empty());
  const UINT function = RegisterWindowMessage("zanFunktion");
  MSG msg;
  // Instead a registered message waits in this thread's queue, addressed to the bar's parent, with
  // 102 in the low word and the pane in the high word.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, function, function, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, GetParent(bar));
  EXPECT_EQ(msg.wParam, MAKEWPARAM(102, 2));
  EXPECT_STREQ(reinterpret_cast<const char*>(msg.lParam), "Lauf 3");
}

// Answers the decision bar with the button of the given caption and keeps what it offered.
class DecideBarResponder : public Responder {
 public:
  explicit DecideBarResponder(std::string caption) : caption_(std::move(caption)) {}
  std::optional<BlockingAnswer> Answer(const BlockingCall& call) override {
    // Only decision-bar calls are handled; any other call is left to its default answer.
    if (call.kind != "DecideBar") return std::nullopt;
    offered = call;
    // Picks the choice whose label matches exactly, mnemonic ampersand included; if nothing
    // matches, the call stays unanswered.
    for (const BlockingChoice& choice : call.choices)
      if (choice.label == caption_) return BlockingAnswer{choice.id, choice.label};
    return std::nullopt;
  }
  // Holds the last decision-bar call, so tests can check its owner, text, choices and default.
  std::optional<BlockingCall> offered;

 private:
  std::string caption_;
};

TEST_F(MsgPipeToStatusTest, AnUnansweredQuestionIsDecidedOnTheBarAndShownWithItsAnswer) {
  DecideBarResponder responder("&Nein");
  SetResponder(&responder);
  CMsgPipeToStatus sink(bar, 1);
  CMSGPacket question = Packet(MSG_QUESTION, "Weiter?");
  // Empty entries are skipped, so only &Ja and &Nein become choices, numbered from 100.
  question.choices = ",&Ja,,&Nein";
  EXPECT_EQ(sink.Put(question), 1);
  ASSERT_TRUE(responder.offered);
  EXPECT_EQ(responder.offered->owner, bar);
  EXPECT_EQ(responder.offered->text, "Weiter?");
  ASSERT_EQ(responder.offered->choices.size(), 2u);
  EXPECT_EQ(responder.offered->choices[0].id, 100);
  EXPECT_EQ(responder.offered->choices[1].id, 101);
  EXPECT_EQ(responder.offered->defaultId, 100);
  // The chosen label is appended with its mnemonic letter in brackets in place of the ampersand.
  EXPECT_EQ(Shown(), "Weiter? [N]ein");

  responder.offered.reset();
  CMSGPacket answered = Packet(MSG_QUESTION, "Schon beantwortet");
  answered.choices = "&Ja,&Nein";
  answered.answer = 0;
  // A question that already has an answer returns it without offering the bar.
  EXPECT_EQ(sink.Put(answered), 0);
  EXPECT_FALSE(responder.offered);

  CMSGPacket many = Packet(MSG_QUESTION, "Welche?");
  many.choices = "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q";
  many.defaultIndex = 2;
  EXPECT_EQ(sink.Put(many), 2);  // nothing chosen: the default
  ASSERT_TRUE(responder.offered);
  // Of the 17 choices only the first 16 are offered. No label matches &Nein, so the default index
  // 2 comes back.
  EXPECT_EQ(responder.offered->choices.size(), 16u);
  SetResponder(nullptr);
}

}  // namespace
}  // namespace qv::test
