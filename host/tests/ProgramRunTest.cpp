// End to end: `quovel run` with the program tarvo4 offscreen, driven through its
// automation endpoint, in a demo office.

#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "host/tests/HostFixture.h"
#include "host/tests/ProgramDriver.h"

namespace qv {
namespace {

using test::QueryText;
using test::SpawnedProcess;
namespace fs = std::filesystem;

constexpr std::string_view kTitle = "Bremen, Dezember 2018";
constexpr size_t kBearers = 3;  // the demo order's cost bearers, one document each
constexpr std::string_view kHostGone = "Quovel ist nicht erreichbar. Das Dokument wurde nicht \xC3\xBC" "bergeben.";
constexpr std::string_view kBookedHostGone = "Quovel hat das Dokument gebucht und ist seitdem nicht mehr erreichbar.";

class ProgramRunTest : public ::testing::Test, protected test::ProgramDriver {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpOffice(120));
    db_ = test::OpenSession(DataFolder() + "/office.db");
    ASSERT_TRUE(db_);
  }

  // The position every document of these tests bills.
  void EnterPosition() {
    ProgramDriver::EnterPosition("Ab&rechnungspunkte/Grenzfestste&llung (12.2)", "12.2 Grenzfeststellung");
  }

  // Whether the window of the selector, or one inside it, holds the focus.
  bool HoldsTheFocus(const std::string& selector) {
    std::string tree;
    return Auto({"tree", selector}, &tree) && tree.find(",focused") != std::string::npos;
  }

  std::unique_ptr<SqliteSession> db_;
};

// The first message is 1585 with the main window; 1586 comes before the end, also when
// start-up ends through the fatal path.
TEST_F(ProgramRunTest, StartAndCloseAreAnnouncedAlsoOnTheFatalPath) {
  SpawnedProcess& host = StartHost("tarvo4");
  const Program program = Started();
  WaitForMainWindow(kTitle);
  ASSERT_FALSE(HostEvents("message").empty());
  EXPECT_EQ(HostEvents("message").front(), "pid=" + program.pid + " post 1585 w=" + program.window + " l=0 front=0");
  EXPECT_TRUE(MainWindowIsActive()) << ActiveWindow();

  ASSERT_TRUE(Auto({"close", "active"}));
  const std::string ended = host.WaitFor(SpawnedProcess::Out, "pid=" + program.pid + " ended: ", kWaitMs);
  EXPECT_EQ(After(ended, " ended: "), "exit=0 1586=yes");
  EXPECT_EQ(HostEvents("message").back(), "pid=" + program.pid + " post 1586 w=0 l=0 front=0");
  host.CloseInput();
  EXPECT_EQ(host.Wait(), 0);

  // Without its fee tables start-up stops with a fatal error.
  ASSERT_TRUE(db_->Execute("UPDATE QVInstallation SET Wert = ? WHERE iniVar = 'RECHPATH'", {TempPath("none")}));
  SpawnedProcess& again = StartHost("tarvo4");
  const Program fatal = Started(false);
  WaitForEndpoint();
  ASSERT_TRUE(Auto({"wait", "any,text=Fataler Fehler", std::to_string(kWaitMs - 1000)}));
  std::string box;
  ASSERT_TRUE(Auto({"tree", "active"}, &box));
  EXPECT_NE(box.find("\"Fehler 2 beim \xC3\x96" "ffnen von " + TempPath("none") + "/QVHB1218.TSF"), std::string::npos)
      << box;
  // The program ends at the click, before it could answer.
  Auto({"answer", "OK"});
  const std::string fatalEnd = again.WaitFor(SpawnedProcess::Out, "pid=" + fatal.pid + " ended: ", kWaitMs);
  EXPECT_EQ(After(fatalEnd, " ended: "), "exit=99 1586=yes");
  again.CloseInput();
  EXPECT_EQ(again.Wait(), 0);
}


// Both ways: the host's posts and sends reach the program and its sends are answered 0;
// the program's 40120 sends 1616 with the order's id, then 1633 with its main window, both
// to the front; 1602 puts the focus into field 1.
TEST_F(ProgramRunTest, MessagesTravelBothWays) {
  SpawnedProcess& host = StartHost("tarvo4");
  const Program program = Started();
  WaitForMainWindow(kTitle);
  for (const char* command : {"post 1589", "post 1602", "send 1589", "send 1602"}) host.Write(command);
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "answer from=" + program.window + " 1602", kWaitMs), "");
  const std::string to = "to=" + program.window;
  EXPECT_EQ(HostEvents("message"),
            (std::vector<std::string>{"pid=" + program.pid + " post 1585 w=" + program.window + " l=0 front=0",
                                      to + " post 1589 w=0 l=0 queued", to + " post 1602 w=0 l=0 queued",
                                      to + " send 1589 w=0 l=0", to + " send 1602 w=0 l=0"}));
  EXPECT_EQ(HostEvents("answer"), (std::vector<std::string>{"from=" + program.window + " 1589 0",
                                                            "from=" + program.window + " 1602 0"}));

  ASSERT_TRUE(Auto({"menu", "active", "40120"}));
  const std::string pid = "pid=" + program.pid;
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, pid + " 1633 0", kWaitMs), "");
  const std::vector<std::string> messages = HostEvents("message");
  EXPECT_EQ(std::vector<std::string>(messages.end() - 2, messages.end()),
            (std::vector<std::string>{pid + " send 1616 w=33140 l=1 front=1",
                                      pid + " send 1633 w=33140 l=" + program.window + " front=1"}));
  const std::vector<std::string> answers = HostEvents("answer");
  EXPECT_EQ(std::vector<std::string>(answers.end() - 2, answers.end()),
            (std::vector<std::string>{pid + " 1616 0", pid + " 1633 0"}));

  // 1589: the order's incidental costs are read again and shown.
  host.Write("neko 256 1 7.77 Sonderkopien");
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "incidental cost "), "");
  EXPECT_EQ(Tree().find("Sonderkopien"), std::string::npos);
  host.Write("send 1589");
  ASSERT_TRUE(WaitForHostLines("answer from=" + program.window + " 1589 0", 2));
  EXPECT_NE(Tree().find("Sonderkopien"), std::string::npos);

  // 1602: the focus goes back into field 1 from elsewhere.
  ASSERT_TRUE(Auto({"key", "Tab"}));
  EXPECT_FALSE(HoldsTheFocus("id=101"));
  host.Write("send 1602");
  ASSERT_TRUE(WaitForHostLines("answer from=" + program.window + " 1602 0", 2));
  EXPECT_TRUE(HoldsTheFocus("id=101"));
}

// One final invoice per cost bearer: each 1584/1 comes to the front while "buchung" exists
// and the program waits; each is booked under a number of the office with the sum of its
// booking lines, and "buchung" goes once the booking is released. A 1589 the host sends
// during the first wait is answered 0, and one it posts then is handled after it: every
// bearer's document carries the incidental costs the command began with, and they are
// reloaded afterwards.
TEST_F(ProgramRunTest, FinalInvoicesAreBookedWhileTheProgramWaitsAndAReloadWaitsForTheEndOfTheCommand) {
  SpawnedProcess& host = StartHost("tarvo4", {"--hold", test::kHoldUntilReleased});
  const Program program = Started();
  WaitForMainWindow(kTitle);
  EnterPosition();
  const std::string buchung = program.folder + "/buchung.PC01";
  const std::string handedOver = "pid=" + program.pid + " post 1584 ";
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs([&] { return HostLines(handedOver) > 0; });
  EXPECT_EQ(After(host.WaitFor(SpawnedProcess::Out, handedOver), handedOver), "w=1 l=0 front=1");
  EXPECT_TRUE(fs::exists(buchung));
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "booking order 1: ", kWaitMs), "");
  const std::string firstBooking = test::ReadBytes(buchung);  // held, so still there
  EXPECT_TRUE(Auto({"wait", "any,text=Warte auf Abschluss durch Quovel", "5000"}));

  host.Write("neko 256 1 7.77 Sonderkopien");
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "incidental cost "), "");
  host.Write("send 1589");
  host.Write("post 1589");
  EXPECT_NE(host.WaitFor(SpawnedProcess::Out, "answer from=" + program.window + " 1589 0", kWaitMs), "");
  EXPECT_NE(host.WaitFor(SpawnedProcess::Out, "post 1589 w=0 l=0 queued"), "");
  EXPECT_TRUE(fs::exists(buchung)) << "the first booking wait is over";
  EXPECT_EQ(HostLines(handedOver), 1u);
  host.Write("release");

  AnswerDocumentDialogs([&] {
    return HostLines(" recorded as invoice ") == kBearers && !fs::exists(buchung) &&
           MainWindowIsActive();
  });
  EXPECT_EQ(HostLines(handedOver + "w=1 l=0 front=1"), kBearers);
  EXPECT_EQ(HostEvents("error"), std::vector<std::string>{});

  // Each invoice is open, of kind 2 and numbered by the office; the first books what its
  // booking file listed.
  const test::Rows invoices = test::QueryRows(
      *db_,
      "SELECT QVRechnung.ID, Nummer, \"#Vorgangsart\", ifnull(Ende, 'open'), Rechnungsansatz IS NOT NULL FROM "
      "QVRechnung JOIN QVVorgang ON QVRechnung.\"#Vorgang\" = QVVorgang.ID WHERE QVRechnung.ID > 2 ORDER BY QVRechnung.ID");
  ASSERT_EQ(invoices.size(), kBearers);
  for (size_t i = 0; i < kBearers; ++i) {
    const std::string folder = DataFolder() + "/dokumente/1/" + std::to_string(i + 1);
    EXPECT_EQ(std::vector<std::string>(invoices[i].begin() + 1, invoices[i].end()),
              (std::vector<std::string>{std::to_string(2024003 + i), "2", "open", "1"}));
    const std::string booked = QueryText(
        *db_, "SELECT CAST(round(sum(Betrag) * 100) AS INTEGER) FROM QVBuchung WHERE \"#Rechnung\" = ?", {invoices[i][0]});
    EXPECT_NE(booked, "");
    if (i == 0) {
      int64_t cents = 0;
      const std::regex line(R"(BUCHUNG=-?\d+,(-?\d+)\.(\d\d)EUR\r\n)");
      for (auto it = std::sregex_iterator(firstBooking.begin(), firstBooking.end(), line); it != std::sregex_iterator();
           ++it)
        cents += std::stoll((*it)[1].str() + (*it)[2].str());
      EXPECT_NE(cents, 0);
      EXPECT_EQ(booked, std::to_string(cents));
    }
    const std::string document = test::ReadBytes(folder + "/rechnung");
    EXPECT_TRUE(document.starts_with("\"BEISPIELDATEN - keine amtliche Geb\xFChrenberechnung")) << document.substr(0, 80);
    EXPECT_EQ(document.find("Sonderkopien"), std::string::npos) << i + 1;
  }

  // The costs are reloaded once the command is over: the display shows the new one.
  std::string display;
  for (int tries = 0; display.find("Sonderkopien") == std::string::npos && tries < 100; ++tries)
    Auto({"tree"}, &display);
  EXPECT_NE(display.find("Sonderkopien"), std::string::npos) << display;
}

// A final invoice draws in the partial invoices chosen in the prepayment table of its
// print dialog: each is booked of kind 3 first, and afterwards credited in the final
// invoice of its bearer, which is booked with it as its prepayment.
TEST_F(ProgramRunTest, AFinalInvoiceDrawsInThePartialInvoiceChosenInItsPrintDialog) {
  StartHost("tarvo4");
  Started();
  WaitForMainWindow(kTitle);
  EnterPosition();
  const auto booked = [&](size_t documents) {
    return HostLines(" recorded as invoice ") == documents && MainWindowIsActive();
  };
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/A&bschlagsrechnung"}));
  AnswerDocumentDialogs([&] { return booked(kBearers); });
  // The invoices of this test, after the demo office's two.
  const auto invoices = [&] {
    return test::QueryRows(*db_,
                           "SELECT QVRechnung.ID, \"#Vorgangsart\", ifnull(\"#Rechnung#angerechnet_in\", 'none') "
                           "FROM QVRechnung JOIN QVVorgang ON QVRechnung.\"#Vorgang\" = QVVorgang.ID "
                           "WHERE QVRechnung.ID > 2 ORDER BY QVRechnung.ID");
  };
  ASSERT_EQ(invoices().size(), kBearers);
  WaitForTheBookingWaitToEnd();

  // The table lists the bearer's partial invoices, oldest first: the first bearer's
  // begins with the demo office's open one, which stays as it is.
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs([&] { return booked(2 * kBearers); },
                        [&](size_t bearer) { ASSERT_TRUE(AddGridRow("id=140", bearer == 0 ? 2 : 1)); });
  EXPECT_EQ(HostLines(" and 1 prepayments,"), kBearers);
  EXPECT_EQ(HostEvents("error"), std::vector<std::string>{});
  const test::Rows written = invoices();
  ASSERT_EQ(written.size(), 2 * kBearers);
  for (size_t i = 0; i < kBearers; ++i) {
    const std::vector<std::string>& partial = written[i];
    const std::vector<std::string>& finalInvoice = written[kBearers + i];
    EXPECT_EQ(partial, (std::vector<std::string>{partial[0], "3", finalInvoice[0]}));
    EXPECT_EQ(finalInvoice, (std::vector<std::string>{finalInvoice[0], "2", "none"}));
    EXPECT_NE(QueryText(*db_, "SELECT count(*) FROM QVBuchung WHERE \"#Rechnung\" = ?", {finalInvoice[0]}), "0");
  }
  EXPECT_EQ(QueryText(*db_, "SELECT ifnull(\"#Rechnung#angerechnet_in\", 'none') FROM QVRechnung WHERE ID = 1"),
            "none");
}

// A preview is shown to the clerk: the host files each bearer's preview in the order's
// archive without recording an invoice and opens it there with the desktop's opener.
TEST_F(ProgramRunTest, EachBearersPreviewIsOpenedWithTheDesktopFromTheArchive) {
  const std::string opened = TempPath("opened");
  const std::string opener = TempPath("opener");
  test::WriteBytes(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + opened + "\"\n");
  ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
  test::ScopedEnv desktop("QV_DESKTOP_OPENER", opener);
  StartHost("tarvo4");
  Started();
  WaitForMainWindow(kTitle);
  EnterPosition();
  // The display window ("Rechnungsansatz") is shown, and stays shown through the run.
  const auto displayShown = [&] {
    const std::string tree = Tree();
    const size_t at = tree.find("\"Rechnungsansatz\"");
    return at != std::string::npos && tree.substr(at, tree.find('\n', at) - at).find(" visible") != std::string::npos;
  };
  EXPECT_TRUE(displayShown());
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/&Voransicht/&Schlussrechnung"}));
  AnswerDocumentDialogs([&] { return HostLines(" opened with the desktop") == kBearers && MainWindowIsActive(); });
  EXPECT_TRUE(displayShown());
  std::string expected;
  for (size_t i = 1; i <= kBearers; ++i) {
    const std::string document = DataFolder() + "/dokumente/1/" + std::to_string(i) + "/rechnung";
    expected += document + "\n";
    EXPECT_TRUE(test::ReadBytes(document).starts_with("\"BEISPIELDATEN")) << document;
  }
  EXPECT_EQ(test::ReadBytes(opened), expected);
  EXPECT_EQ(HostEvents("error"), std::vector<std::string>{});
  EXPECT_EQ(QueryText(*db_, "SELECT count(*) FROM QVRechnung"), "2");  // the demo office's
}

// A host killed after it recorded the document and before it released "buchung" (held
// by --hold): the wait ends, and the program, having asked the office's record
// of hand-overs, says the document was booked, never that it was not handed over. The
// next bearer's document is not written without a host.
TEST_F(ProgramRunTest, AHostKilledBetweenRecordingAndReleaseIsNotToldAsNotHandedOver) {
  SpawnedProcess& host = StartHost("tarvo4", {"--hold", "60000"});
  const Program program = Started();
  WaitForMainWindow(kTitle);
  EnterPosition();
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs([&] { return HostLines(" recorded as invoice ") > 0; });
  host.Kill(SIGKILL);
  ASSERT_TRUE(Auto({"wait", "any,text=" + std::string(kBookedHostGone), "5000"}));
  EXPECT_EQ(Tree().find(kHostGone), std::string::npos);
  ASSERT_TRUE(Auto({"answer", "OK"}));
  for (const char* name : {"buchung", "RECHLV", "rechZusammen"})
    EXPECT_FALSE(fs::exists(program.folder + "/" + name + ".PC01")) << name;
  EXPECT_EQ(QueryText(*db_, "SELECT count(*) FROM QVRechnung WHERE ID > 2"), "1");

  // The next bearer's print dialog: its document fails at once, certainly not handed over.
  AnswerDocumentDialogs([&] { return Tree().find(kHostGone) != std::string::npos; });
  ASSERT_TRUE(Auto({"answer", "OK"}));
  ASSERT_TRUE(Auto({"wait", program.window, "5000"}));
  EXPECT_TRUE(MainWindowIsActive()) << ActiveWindow();
  EXPECT_EQ(QueryText(*db_, "SELECT count(*) FROM QVRechnung WHERE ID > 2"), "1");
  ASSERT_TRUE(Auto({"close", "active"}));
  int status = -1;
  EXPECT_EQ(waitpid(std::stoi(program.pid), &status, 0), std::stoi(program.pid));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A host that cannot book the document (its archive cannot be made) says why: the
// program shows the reason, ends its wait and writes no further document.
TEST_F(ProgramRunTest, AHostThatCannotBookShowsItsReasonAndTheWaitEnds) {
  fs::remove_all(DataFolder() + "/dokumente");
  test::WriteBytes(DataFolder() + "/dokumente", "no folder");
  StartHost("tarvo4");
  const Program program = Started();
  WaitForMainWindow(kTitle);
  EnterPosition();
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs([&] { return HostLines("buchung.PC01 not booked: ") > 0; });
  std::string shown;
  for (int tries = 0; shown.find("Quovel konnte das Dokument nicht buchen: ") == std::string::npos && tries < 100; ++tries)
    shown = Tree();
  EXPECT_NE(shown.find("Das Dokument wurde nicht \xC3\xBC" "bergeben."), std::string::npos) << shown;
  ASSERT_TRUE(Auto({"answer", "OK"}));
  ASSERT_TRUE(Auto({"wait", program.window, "5000"}));
  EXPECT_TRUE(MainWindowIsActive()) << ActiveWindow();
  EXPECT_EQ(HostLines(" post 1584 w=1 "), 1u);
  EXPECT_EQ(QueryText(*db_, "SELECT count(*) FROM QVRechnung WHERE ID > 2"), "0");
  for (const char* name : {"buchung", "abgelehnt", "RECHLV", "rechZusammen"})
    EXPECT_FALSE(fs::exists(program.folder + "/" + name + ".PC01")) << name;
}

// Without a host (handle 0) nothing waits: a document fails at once and leaves no
// "buchung"; without the host's arguments the program ends with 99.
TEST_F(ProgramRunTest, WithoutAHostNothingWaits) {
  const std::string tarvo4 = (fs::path(QV_QUOVEL_PROGRAM).parent_path() / "tarvo4").string();
  const std::string folder = TempPath("alone");
  fs::create_directory(folder);
  SpawnedProcess alone({tarvo4, "0;demo", "A1001", DataFolder() + "/quovel.udl", folder});
  Program& program = Adopt(alone.Pid(), folder);
  WaitForEndpoint();
  ASSERT_TRUE(Auto({"wait", "active", std::to_string(kWaitMs - 1000)}));
  const std::string main = ActiveWindow();
  ASSERT_NE(main.find("\"" + std::string(kTitle) + "\""), std::string::npos) << main;
  program.window = main.substr(0, main.find(' '));
  EnterPosition();
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs([&] { return Tree().find(kHostGone) != std::string::npos; });
  EXPECT_EQ(Tree().find("Warte auf Abschluss"), std::string::npos);
  ASSERT_TRUE(Auto({"answer", "OK"}));
  EXPECT_FALSE(fs::exists(folder + "/buchung.PC01"));
  ASSERT_TRUE(Auto({"close", program.window}));
  EXPECT_EQ(alone.Wait(kWaitMs), 0);

  SpawnedProcess lone({tarvo4, "0;demo"});
  Adopt(lone.Pid(), {});
  WaitForEndpoint();
  ASSERT_TRUE(Auto({"wait", "any,text=Dieses Programm l\xC3\xA4uft nur in Verbindung mit Quovel",
                    std::to_string(kWaitMs - 1000)}));
  Auto({"answer", "OK"});  // the program ends at the click
  EXPECT_EQ(lone.Wait(kWaitMs), 99);
}

// Messages on standard error reach the terminal in its own encoding, UTF-8, whatever
// code page the program speaks.
TEST_F(ProgramRunTest, MessagesOnStandardErrorAreInUtf8) {
  const std::string open = TempPath("open");
  fs::create_directory(open);
  fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  test::ScopedEnv runtime("QV_RUNTIME_DIR", open);
  SpawnedProcess alone({(fs::path(QV_QUOVEL_PROGRAM).parent_path() / "tarvo4").string(), "0;demo"});
  const std::string automation = alone.WaitFor(SpawnedProcess::Err, "Automatisierung aus: ");
  EXPECT_NE(automation.find(" ist f\xC3\xBCr andere Benutzer zug\xC3\xA4nglich"), std::string::npos) << automation;
  alone.Kill(SIGKILL);
}

}  // namespace
}  // namespace qv
