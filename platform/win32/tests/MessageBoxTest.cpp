/*
 * MessageBox and MessageBoxIndirect describe each box as a blocking call whose choices are its
 * buttons with their ids. A responder answers it; when it gives no valid answer, the default
 * button is taken and recorded in the blocking-call log. ScriptedAnswers replays a queue of button
 * ids and keeps every call it saw. TearDown removes the responder and clears the log, so tests do
 * not see each other's calls.
 */
#include "platform/win32/MessageBox.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/win32/BlockingCalls.h"

namespace {

// Every call is recorded, including those that arrive after the answers run out. From then on
// nothing is answered.
class ScriptedAnswers : public qv::Responder {
 public:
  explicit ScriptedAnswers(std::deque<int> answers) : answers_(std::move(answers)) {}
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    calls.push_back(call);
    if (answers_.empty()) return std::nullopt;
    const int id = answers_.front();
    answers_.pop_front();
    return qv::BlockingAnswer{id, {}};
  }
  std::vector<qv::BlockingCall> calls;

 private:
  std::deque<int> answers_;
};

class MessageBoxTest : public ::testing::Test {
 protected:
  void TearDown() override {
    qv::SetResponder(nullptr);
    qv::ClearBlockingCallLog();
  }
};

// Turns each choice into "label=id", for example "OK=1".
std::vector<std::string> Labels(const qv::BlockingCall& call) {
  std::vector<std::string> labels;
  for (const qv::BlockingChoice& choice : call.choices) labels.push_back(choice.label + "=" + std::to_string(choice.id));
  return labels;
}

TEST_F(MessageBoxTest, EveryTypeOffersItsGermanButtons) {
  struct Case {
    UINT type;
    std::vector<std::string> buttons;
  };
  const Case cases[] = {
      {MB_OK, {"OK=1"}},
      {MB_OKCANCEL, {"OK=1", "Abbrechen=2"}},
      {MB_ABORTRETRYIGNORE, {"&Abbrechen=3", "&Wiederholen=4", "&Ignorieren=5"}},
      {MB_YESNOCANCEL, {"&Ja=6", "&Nein=7", "Abbrechen=2"}},
      {MB_YESNO, {"&Ja=6", "&Nein=7"}},
      {MB_RETRYCANCEL, {"&Wiederholen=4", "Abbrechen=2"}},
      {MB_CANCELTRYCONTINUE, {"Abbrechen=2", "&Wiederholen=10", "&Weiter=11"}},
      {MB_OK | MB_HELP, {"OK=1", "Hilfe=9"}},
  };
  for (const Case& each : cases) {
    // No responder is set, so each box takes its default. The last log entry therefore belongs to
    // this box. The icon flag does not change the buttons.
    MessageBox(nullptr, "Text", "Titel", each.type | MB_ICONQUESTION);
    EXPECT_EQ(Labels(qv::BlockingCallLog().back().call), each.buttons) << each.type;
  }
}

TEST_F(MessageBoxTest, WithoutResponderTheDefaultButtonIsTakenAndRecorded) {
  // MB_DEFBUTTON2 makes No the default, so IDNO is returned. A null caption is recorded as
  // "Fehler".
  EXPECT_EQ(MessageBox(nullptr, "Weiter?", nullptr, MB_YESNO | MB_DEFBUTTON2 | MB_SETFOREGROUND), IDNO);
  ASSERT_EQ(qv::BlockingCallLog().size(), 1u);
  const qv::BlockingCallRecord& record = qv::BlockingCallLog()[0];
  EXPECT_TRUE(record.tookDefault);
  EXPECT_EQ(record.call.caption, "Fehler");
  EXPECT_EQ(record.call.text, "Weiter?");
  EXPECT_TRUE(record.call.flags & MB_SETFOREGROUND);
}

// Set by the help callback below.
DWORD_PTR helpAskedFor = 0;
void RememberHelp(HELPINFO* info) { helpAskedFor = info->dwContextId; }

TEST_F(MessageBoxTest, HelpCallsTheHelpCallbackAndTheBoxStays) {
  // IDHELP calls lpfnMsgBoxCallback with dwContextHelpId as the context id and leaves the box
  // open, so it asks again. IDOK then closes it, which makes two calls.
  ScriptedAnswers responder({IDHELP, IDOK});
  qv::SetResponder(&responder);
  MSGBOXPARAMS params;
  params.lpszText = "Nicht gen\xFCgend Hauptspeicher";
  params.lpszCaption = "Fataler Fehler";
  params.dwStyle = MB_OK | MB_ICONHAND | MB_HELP | MB_SETFOREGROUND;
  params.dwContextHelpId = 30365;
  params.lpfnMsgBoxCallback = RememberHelp;
  EXPECT_EQ(MessageBoxIndirect(&params), IDOK);
  EXPECT_EQ(helpAskedFor, 30365u);
  EXPECT_EQ(responder.calls.size(), 2u);
}

TEST_F(MessageBoxTest, AnAnswerThatIsNoButtonOfTheBoxTakesTheDefault) {
  ScriptedAnswers responder({IDYES});
  qv::SetResponder(&responder);
  // IDYES is not a button of an OK/Cancel box, so the second button, Cancel, is taken as the
  // default.
  EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_TRUE(qv::BlockingCallLog().back().tookDefault);
}

}  // namespace
