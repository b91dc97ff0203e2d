/*
 * Tests CMsgPipeHandler, which formats a message into the thread's CMSGPacket and hands it to each
 * registered sink whose kind mask and channel match, highest order key first. The PipeTest fixture
 * supplies a handler with a box sink and a status sink that record every call. The tests cover
 * routing by kind and channel, per-message settings that reset after each message, the framework
 * MessageBox adapter, preset answers loaded by message id, run-time checks of id formats, text
 * limits, the fatal path and the per-thread current handler.
 */
#include "base/MsgPipe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/MPHFatalErrorException.h"
#include "base/tests/PipeTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;
using qv::test::PipeTest;
using qv::test::RecordingSink;

namespace {

TEST_F(PipeTest, EachKindReachesTheSinksWhoseMaskHoldsIt) {
  const struct {
    int32_t kind;
    size_t toBox;
    size_t toStatus;
  } kCases[] = {
      {MSG_STATUSLINE, 0, 1}, {MSG_NOTE, 0, 1}, {MSG_WARNING, 1, 0}, {MSG_ERROR, 1, 0},
      {MSG_QUESTION, 1, 0},   {MSG_ACK, 1, 0},  {MSG_INFO, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.kind);
    box.calls.clear();
    status.calls.clear();
    // Status lines and notes go to the status sink, and warnings, errors, questions and
    // acknowledgements go to the box; MSG_INFO reaches neither sink.
    EXPECT_EQ(handler.Emit(c.kind, "Nachricht %d", c.kind), 0);
    EXPECT_EQ(box.calls.size(), c.toBox);
    EXPECT_EQ(status.calls.size(), c.toStatus);
  }
}

TEST_F(PipeTest, ChannelsNarrowTheSinks) {
  RecordingSink statusChannel("any kind, status channel", MSGCHANNEL_STATUS);
  // AddPipe answers 1 when it takes the sink.
  ASSERT_EQ(handler.AddPipe(&statusChannel, 127, 10), 1);

  // On the status channel the error reaches only sinks of that channel, so the box is skipped
  // while the extra sink gets it.
  handler.SetChannel(MSGCHANNEL_STATUS);
  handler.Error("nur Statuszeile");
  EXPECT_TRUE(box.calls.empty());
  ASSERT_EQ(statusChannel.calls.size(), 1u);

  // The channel applied to that one message only.
  handler.Error("wieder an alle");
  EXPECT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(statusChannel.calls.size(), 2u);

  handler.StatusText("Status %s", "ok");
  EXPECT_EQ(status.calls.back().text, "Status ok");
  EXPECT_EQ(status.calls.back().channel, MSGCHANNEL_STATUS);
  EXPECT_EQ(box.calls.size(), 1u);
}

TEST_F(PipeTest, AMessageOnNoChannelIsDroppedWithoutSwallowingTheNext) {
  // A message on channel 0 matches no sink, yet it still answers the default index from
  // SetChoices. The next Error then shows that the channel and the choices were reset with it.
  box.reply = 1;
  handler.SetChoices("&A,&B", 1);
  handler.SetChannel(0);
  EXPECT_EQ(handler.Error("verschluckt"), 1);  // the default index
  EXPECT_TRUE(box.calls.empty());

  EXPECT_EQ(handler.Error("zugestellt"), 1);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "zugestellt");
  EXPECT_EQ(box.calls[0].channel, MSGCHANNEL_ALL);
  EXPECT_EQ(box.calls[0].choices, "");
}

TEST_F(PipeTest, HigherOrderKeysAreCalledFirst) {
  RecordingSink low("low", MSGCHANNEL_ALL, &callOrder);
  RecordingSink high("high", MSGCHANNEL_ALL, &callOrder);
  ASSERT_EQ(handler.AddPipe(&low, MSG_ERROR, 50), 1);
  ASSERT_EQ(handler.AddPipe(&high, MSG_ERROR, 150), 1);
  box.reply = 1;
  // The high sink answers 0 first. The box is still called, finds the answer already set and shows
  // nothing. The handler returns high's 0, not the box's 1.
  high.reply = 0;

  // Every matching sink is called, also after an earlier one has answered.
  EXPECT_EQ(handler.Error("Reihenfolge"), 0);
  EXPECT_EQ(callOrder, (std::vector<std::string>{"high", "box", "low"}));
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(PipeTest, FrameworkInformationBoxReturnsOkUnseen) {
  // An information box with only OK needs no decision, so the adapter answers IDOK without calling
  // any sink.
  EXPECT_EQ(handler.MessageBox("Nur zur Info", MB_OK | MB_ICONINFORMATION, 0), IDOK);
  EXPECT_TRUE(box.calls.empty());
  EXPECT_TRUE(status.calls.empty());
}

TEST_F(PipeTest, FrameworkBoxButtonsBecomeChoicesAndAnswersResults) {
  const struct {
    UINT type;
    const char* choices;
    int results[4];  // for the answers 0, 1, 2 and 3
  } kCases[] = {
      {MB_OK, "&OK", {IDOK, IDCANCEL, IDCANCEL, IDCANCEL}},
      {MB_OKCANCEL, "&OK,&Abbrechen", {IDOK, IDCANCEL, IDCANCEL, IDCANCEL}},
      {MB_ABORTRETRYIGNORE, "&Abbrechen,&Wiederholen,&Ignorieren", {IDABORT, IDRETRY, IDIGNORE, IDCANCEL}},
      {MB_YESNOCANCEL, "&Ja,&Nein,&Abbrechen", {IDYES, IDNO, IDCANCEL, IDCANCEL}},
      {MB_YESNO, "&Ja,&Nein", {IDYES, IDNO, IDCANCEL, IDCANCEL}},
      {MB_RETRYCANCEL, "&Wiederholen,&Abbrechen", {IDRETRY, IDCANCEL, IDCANCEL, IDCANCEL}},
      {MB_CANCELTRYCONTINUE, "&Abbrechen,&Probieren,&Weitermachen", {IDCANCEL, IDTRYAGAIN, IDCONTINUE, IDCANCEL}},
  };
  for (const auto& c : kCases) {
    for (int answer = 0; answer < 4; ++answer) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " answer " << answer);
      box.reply = answer;
      // Each box type becomes a choice list whose items the sink's answer indexes. An index past
      // the list, like 1 for MB_OK, maps to IDCANCEL.
      EXPECT_EQ(handler.MessageBox("Box", c.type, 0), c.results[answer]);
      EXPECT_EQ(box.calls.back().choices, c.choices);
    }
  }
  // Type codes 7 to 15 give no choices that map, so even answer 0 gives IDCANCEL.
  for (UINT type = 7; type <= 15; ++type) {
    box.reply = 0;
    EXPECT_EQ(handler.MessageBox("Box", type, 0), IDCANCEL) << type;
  }
}

TEST_F(PipeTest, FrameworkBoxIconChoosesTheKindAndTheTextIsNoFormat) {
  const struct {
    UINT icon;
    int32_t kind;
  } kCases[] = {{0, MSG_ERROR}, {MB_ICONERROR, MSG_ERROR}, {MB_ICONQUESTION, MSG_QUESTION},
                {MB_ICONWARNING, MSG_WARNING}};
  for (const auto& c : kCases) {
    // The printf sequences are deliberate: the adapter passes the text unformatted. A box without
    // an icon falls back to MSG_ERROR.
    handler.MessageBox("100 % sicher: %s %d %n", MB_OK | c.icon, 0);
    EXPECT_EQ(box.calls.back().kind, c.kind) << c.icon;
    EXPECT_EQ(box.calls.back().text, "100 % sicher: %s %d %n");
  }
  box.reply = 1;
  EXPECT_EQ(handler.MessageBox("Weiter?", MB_YESNO | MB_ICONQUESTION, 0), IDNO);
}

TEST_F(PipeTest, TheThirtyThirdSinkIsRefusedWithAWarning) {
  std::vector<std::unique_ptr<RecordingSink>> more;
  // Thirty sinks plus the fixture's box and status make 32 entries, so the next AddPipe is refused
  // with a warning in the box and answers 0.
  for (int i = 0; i < 30; ++i) {
    more.push_back(std::make_unique<RecordingSink>("more", MSGCHANNEL_BOX));
    ASSERT_EQ(handler.AddPipe(more.back().get(), MSG_STATUSLINE, i), 1);
  }
  RecordingSink last("last", MSGCHANNEL_BOX);
  EXPECT_EQ(handler.AddPipe(&last, kBoxMask, 200), 0);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].kind, MSG_WARNING);
  EXPECT_EQ(box.calls[0].text, "Max. Anz. der Pipe Pointer überschritten"_cp);

  handler.Error("nicht an den letzten");
  EXPECT_TRUE(last.calls.empty());
  EXPECT_EQ(handler.AddPipe(nullptr, kBoxMask, 1), 0);
}

TEST_F(PipeTest, RemovingASinkRemovesEveryEntryOfIt) {
  RecordingSink twice("twice", MSGCHANNEL_ALL);
  ASSERT_EQ(handler.AddPipe(&twice, MSG_ERROR, 5), 1);
  ASSERT_EQ(handler.AddPipe(&twice, MSG_WARNING, 500), 1);
  // RemovePipe answers how many entries it removed: 2 for a sink added under two masks, then 0.
  EXPECT_EQ(handler.RemovePipe(&twice), 2);
  EXPECT_EQ(handler.RemovePipe(&twice), 0);

  handler.Error("weg");
  EXPECT_TRUE(twice.calls.empty());
  EXPECT_EQ(box.calls.size(), 1u);
}

class PresetAnswerTest : public PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    static constexpr qv::StringEntry kStrings[] = {
        {4711, "Datei %s ist gesperrt"}, {4712, "Wie weiter?"}, {4713, "Alles löschen?"_cp}};
    qv::RegisterStrings(kStrings);
    // The lines give "auto", a stored index, a word that is no index, and an id of 0. box.reply 0
    // keeps any answer that comes from the user apart from the preset ones.
    const std::vector<std::string> lines = {"4711=auto", "4712=2", "4713=Nein", "0=1"};
    LoadPresetAnswers(handler.GetDecisionTab(), lines);
    box.reply = 0;
  }
};

TEST_F(PresetAnswerTest, AutoTakesTheDefaultWithoutShowing) {
  // "auto" answers the default index passed to AskId, here 1, while the box's own reply is 0.
  EXPECT_EQ(handler.AskId(4711, 1, "a.txt"), 1);
  ASSERT_EQ(box.calls.size(), 1u);  // still called, and finds the answer set
  EXPECT_EQ(box.calls[0].answer, 1);
  EXPECT_EQ(box.calls[0].messageId, 4711);
  EXPECT_EQ(box.calls[0].text, "Datei a.txt ist gesperrt");
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(PresetAnswerTest, AStoredIndexAnswersOnlyWithinTheMessagesOwnChoices) {
  handler.SetChoicesId(IDS_CHOICES_YES_NO_CANCEL, 0);
  // The yes/no/cancel list has three items, so the stored index 2 answers without showing
  // anything.
  EXPECT_EQ(handler.EmitId(MSG_QUESTION, 4712), 2);
  EXPECT_TRUE(box.shown.empty());

  // Two choices, or none of its own (the single "&OK"): index 2 does not exist.
  EXPECT_EQ(handler.AskId(4712, 0), 0);
  EXPECT_EQ(handler.ErrorId(4712), 0);
  EXPECT_EQ(box.shown.size(), 2u);
}

TEST_F(PresetAnswerTest, IgnoredEntriesLeaveTheQuestionToTheUser) {
  box.reply = 1;
  EXPECT_EQ(handler.AskId(4713, 0), 1);  // "Nein" is no index
  EXPECT_EQ(box.shown.size(), 1u);

  CDecisionTab::entry_t entry;
  // Neither the "Nein" line nor the id 0 line became a table entry.
  EXPECT_FALSE(handler.GetDecisionTab().Lookup(4713, entry));
  EXPECT_FALSE(handler.GetDecisionTab().Lookup(0, entry));

  // Messages without an id are never answered from the table.
  handler.SetChoices("&A,&B,&C", 0);
  // Emit carries no id, so the box's reply of 1 comes back after the box was shown.
  EXPECT_EQ(handler.Emit(MSG_QUESTION, "ohne Nummer"), 1);
  EXPECT_EQ(box.shown.size(), 2u);
}

TEST_F(PipeTest, IdFormatsAreCheckedAtRunTime) {
  // Formats starting with "~" use numbered inserts, and the others use printf sequences. Each
  // format is checked against the arguments at run time, and a mismatch shows the format
  // unchanged.
  static constexpr qv::StringEntry kStrings[] = {
      {4720, "~Hallo %1"}, {4721, "~Hallo %2"}, {4722, "Datei %s fehlt"}, {4723, "~%1!d! von %2"}};
  qv::RegisterStrings(kStrings);
  const struct {
    UINT id;
    std::string expected;
    std::function<void()> emit;
  } kCases[] = {
      {4720, "Hallo Welt", [&] { handler.MessageId(4720, "Welt"); }},
      {4721, "~Hallo %2", [&] { handler.MessageId(4721, "Welt"); }},
      {4722, "Datei a.txt fehlt", [&] { handler.MessageId(4722, "a.txt"); }},
      {4722, "Datei %s fehlt", [&] { handler.MessageId(4722, 5); }},  // shown unchanged
      {4723, "3 von 7", [&] { handler.MessageId(4723, 3, "7"); }},
  };
  for (const auto& c : kCases) {
    c.emit();
    EXPECT_EQ(status.calls.back().text, c.expected);
    EXPECT_EQ(status.calls.back().messageId, static_cast<int32_t>(c.id));
  }

  // A missing id: an empty text that carries no id.
  handler.ErrorId(4799, "x");
  EXPECT_EQ(box.calls.back().text, "");
  EXPECT_EQ(box.calls.back().messageId, 0);
}

TEST_F(PipeTest, TextsAreCutAt1535) {
  // Formatted texts, framework box texts and choice lists are all cut to 1535 characters.
  const std::string longText(2000, 'x');
  handler.Error("%s", longText);
  EXPECT_EQ(box.calls.back().text, std::string(1535, 'x'));
  handler.MessageBox(longText, MB_OK, 0);
  EXPECT_EQ(box.calls.back().text.GetLength(), 1535);
  handler.SetChoices(longText, 0);
  handler.Error("Auswahl");
  EXPECT_EQ(box.calls.back().choices.GetLength(), 1535);
}

TEST_F(PipeTest, AMessagesSettingsDoNotCarryOver) {
  box.reply = 1;
  // Ask brings its own yes/no choices and the question kind; the Error that follows must see
  // neither.
  EXPECT_EQ(handler.Ask(0, "Frage %d?", 1), 1);
  handler.Error("Fehler");
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].choices, "&Ja,&Nein");
  EXPECT_EQ(box.calls[0].kind, MSG_QUESTION);
  EXPECT_EQ(box.calls[1].choices, "");
  EXPECT_EQ(box.calls[1].kind, MSG_ERROR);
  EXPECT_EQ(box.calls[1].defaultIndex, 0);

  // Afterwards the thread's packet is fresh but keeps the last text.
  const CMSGPacket& packet = CMsgPipeHandler::GetPacket();
  EXPECT_EQ(packet.text, "Fehler");
  EXPECT_EQ(packet.kind, 0);
  EXPECT_EQ(packet.answer, -1);
  EXPECT_EQ(packet.choices, "");
}

TEST_F(PipeTest, SinksMayEmitWhileAMessageIsDelivered) {
  struct EchoSink : CMsgPipeBase {
    EchoSink(CMsgPipeHandler& handler) : CMsgPipeBase(MSGCHANNEL_BOX), handler(handler) {}
    // The sink sends a new message while the question is still being delivered. The echo reaches
    // the status sink, yet the thread's packet ends with the question's text, not the echo's.
    int32_t Put(CMSGPacket& packet) override {
      handler.Message("Echo: %s", packet.text.GetString());
      packet.answer = 1;
      return 1;
    }
    CMsgPipeHandler& handler;
  } echo(handler);
  ASSERT_EQ(handler.AddPipe(&echo, MSG_QUESTION, 500), 1);

  EXPECT_EQ(handler.Ask(0, "Wirklich?"), 1);
  EXPECT_EQ(status.calls.back().text, "Echo: Wirklich?");
  EXPECT_EQ(CMsgPipeHandler::GetPacket().text, "Wirklich?");
}

TEST_F(PipeTest, FrontEndsUseTheThreadsHandler) {
  box.reply = 0;
  // AskYes is true for answer 0, the first of its yes/no choices, and false for 1.
  EXPECT_TRUE(AskYes("Speichern %s?", "a.txt"));
  box.reply = 1;
  EXPECT_FALSE(AskYes("Speichern?"));
  EXPECT_EQ(box.calls.back().choices, "&Ja,&Nein");

  PrintMessage("%d Positionen", 3);
  EXPECT_EQ(status.calls.back().text, "3 Positionen");

  box.reply = 0;
  EXPECT_EQ(ShowMessageBox("Fehler %ld", 7L), IDOK);
  EXPECT_EQ(box.calls.back().kind, MSG_ERROR);
  EXPECT_EQ(box.calls.back().text, "Fehler 7");

  handler.Acknowledge("Gelesen");
  EXPECT_EQ(box.calls.back().kind, MSG_ACK);
  EXPECT_EQ(box.calls.back().choices, "&OK");
}

TEST_F(PipeTest, MissingChoiceStringsFallBackToOk) {
  // 65000 finds no choice string, so the choices become the single "&OK" and the default index 2
  // drops to 0.
  handler.SetChoicesId(65000, 2);
  handler.Warning("ohne Auswahl");
  EXPECT_EQ(box.calls.back().choices, "&OK");
  EXPECT_EQ(box.calls.back().defaultIndex, 0);
}

TEST_F(PipeTest, FatalShowsTheErrorThenTheEndBoxThenThrows) {
  try {
    handler.Fatal("Datei %s defekt", "a.dat");
    FAIL() << "no exception";
  } catch (const CMPHFatalErrorException& fatal) {
    EXPECT_EQ(fatal.GetText(), "Datei a.dat defekt");
  }
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].kind, MSG_ERROR);
  EXPECT_EQ(box.calls[0].text, "Datei a.dat defekt");
  EXPECT_EQ(box.calls[1].kind, MSG_ERROR);
  EXPECT_EQ(box.calls[1].text, "Das Programm wird beendet!");
  EXPECT_EQ(box.calls[1].choices, "&OK");
}

TEST(MsgPipeHandler, WithoutAThreadHandlerTheProcessHandlerIsCurrent) {
  // GetCurrent falls back to the process handler. SetCurrent binds a handler to the calling thread
  // only, since a new thread still sees the global handler. A null argument unbinds it.
  EXPECT_EQ(&CTMsgPipeHandler::GetCurrent(), &CMsgPipeHandler::GetGlobal());
  CMsgPipeHandler own;
  CTMsgPipeHandler::SetCurrent(&own);
  EXPECT_EQ(&CTMsgPipeHandler::GetCurrent(), &own);
  std::thread([] { EXPECT_EQ(&CTMsgPipeHandler::GetCurrent(), &CMsgPipeHandler::GetGlobal()); }).join();
  CTMsgPipeHandler::SetCurrent(nullptr);
  EXPECT_EQ(&CTMsgPipeHandler::GetCurrent(), &CMsgPipeHandler::GetGlobal());
}

}  // namespace

TEST_F(PipeTest, HelpIdTravelsWithTheNextMessageOnly) {
  // The help id is attached to the first message after SetHelpId and is gone by the second.
  handler.SetHelpId(30191);
  handler.EmitText(MSG_ERROR, "Fehler");
  handler.EmitText(MSG_ERROR, "noch einer");
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].helpId, 30191);
  EXPECT_EQ(box.calls[1].helpId, 0);
}
