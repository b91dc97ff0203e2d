// End to end: `quovel run` with the program tarvo4 offscreen, driven through its
// automation endpoint, in a demo office.

#include <sys/prctl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "host/tests/HostFixture.h"
#include "host/tests/SpawnedProcess.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv {
namespace {

using test::QueryText;
using test::SpawnedProcess;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view kTitle = "Bremen, Dezember 2018";
constexpr int kWaitMs = 20000;
constexpr size_t kBearers = 3;  // the demo order's cost bearers, one document each
constexpr std::string_view kHostGone = "Quovel ist nicht erreichbar. Das Dokument wurde nicht \xC3\xBC" "bergeben.";

// A program the host started, as its log tells.
struct Program {
  std::string pid;
  std::string folder;
  std::string window;  // its main window, from its 1585
};

class ProgramRunTest : public ::testing::Test {
 protected:
  static constexpr unsigned kWatchdogSeconds = 120;

  void SetUp() override {
    alarm(kWatchdogSeconds);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    fs::create_directory(dir_.Path("tmp"));
    fs::create_directory(dir_.Path("install"));
    SpawnedProcess setup({QV_QUOVEL_PROGRAM, "setup", "--data", data_, "--demo"});
    ASSERT_EQ(setup.Wait(), 0);
    db_ = test::OpenSession(data_ + "/office.db");
    ASSERT_TRUE(db_);
  }

  void TearDown() override {
    for (const std::string& pid : started_) kill(std::stoi(pid), SIGKILL);
    host_.reset();
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    alarm(0);
  }

  SpawnedProcess& StartHost(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {QV_QUOVEL_PROGRAM, "run", "--data", data_, "--order", "1001", "--program", "tarvo4"};
    args.insert(args.end(), extra.begin(), extra.end());
    host_ = std::make_unique<SpawnedProcess>(args);
    return *host_;
  }

  // The program the host started, once it has posted 1585 (or, with announced false,
  // once it has started).
  Program Started(bool announced = true) {
    const std::regex started(R"(program pid=(\d+) started: \S+ in (\S+))");
    std::smatch match;
    const std::string line = host_->WaitFor(SpawnedProcess::Out, "started: ", kWaitMs);
    if (!std::regex_search(line, match, started)) {
      ADD_FAILURE() << "the program did not start";
      return {};
    }
    Program program{match[1], match[2], {}};
    started_.push_back(program.pid);
    if (!announced) return program;
    const std::string posted = host_->WaitFor(SpawnedProcess::Out, "pid=" + program.pid + " post 1585 ", kWaitMs);
    program.window = After(posted, " w=");
    program.window = program.window.substr(0, program.window.find(' '));
    EXPECT_NE(program.window, "");
    return program;
  }

  static std::string After(const std::string& line, std::string_view marker) {
    const size_t at = line.find(marker);
    return at == std::string::npos ? std::string() : line.substr(at + marker.size());
  }

  // One automation request; its output, or the failure with qvauto's error.
  ::testing::AssertionResult Auto(const Program& program, std::vector<std::string> request,
                                  std::string* output = nullptr) {
    std::vector<std::string> args = {QV_QVAUTO, "--pid", program.pid, "--timeout", std::to_string(kWaitMs)};
    args.insert(args.end(), request.begin(), request.end());
    SpawnedProcess qvauto(args);
    const int exitCode = qvauto.Wait(kWaitMs + 5000);
    std::string text;
    for (const std::string& line : qvauto.Lines(SpawnedProcess::Out)) text += line + "\n";
    if (output) *output = text;
    if (exitCode == 0) return ::testing::AssertionSuccess();
    std::string error;
    for (const std::string& line : qvauto.Lines(SpawnedProcess::Err)) error += line;
    return ::testing::AssertionFailure() << "qvauto " << request[0] << ": " << error;
  }

  // The first line of the active window's tree.
  std::string ActiveWindow(const Program& program) {
    std::string tree;
    if (!Auto(program, {"tree", "active"}, &tree)) return {};
    return tree.substr(0, tree.find('\n'));
  }

  // Waits until the program's automation endpoint is there.
  void WaitForEndpoint(const Program& program) {
    const std::string endpoint = dir_.Path("run/auto-" + program.pid);
    for (int tries = 0; !fs::exists(endpoint) && tries < kWaitMs / 20; ++tries) std::this_thread::sleep_for(20ms);
  }

  // Waits for the main window and the automation endpoint.
  void WaitForMainWindow(const Program& program) {
    WaitForEndpoint(program);
    ASSERT_TRUE(Auto(program, {"wait", program.window, std::to_string(kWaitMs - 1000)}));
    EXPECT_NE(ActiveWindow(program).find("\"" + std::string(kTitle) + "\""), std::string::npos);
  }

  // One boundary determination with eight points, stored through its dialog.
  void EnterPosition(const Program& program) {
    ASSERT_TRUE(Auto(program, {"menu", "active", "Ab&rechnungspunkte/Grenzfestste&llung (12.2)"}));
    ASSERT_TRUE(Auto(program, {"wait", "text=12.2 Grenzfeststellung", std::to_string(kWaitMs - 1000)}));
    for (const std::vector<std::string>& request : std::vector<std::vector<std::string>>{
             {"click", "id=102"}, {"type", "8"}, {"click", "id=150"}, {"click", "id=208"}, {"click", "id=207"}})
      ASSERT_TRUE(Auto(program, request));
    ASSERT_TRUE(Auto(program, {"wait", "any,text=12.2 Grenzfeststellung", "gone", std::to_string(kWaitMs - 1000)}));
  }

  // Answers the dialogs a document command raises (the new VAT rate, each bearer's print
  // dialog, the questions after invoices written before and a passed credit limit) until
  // `done` holds.
  void AnswerDocumentDialogs(const Program& program, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * kWaitMs);
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "active: " << ActiveWindow(program);
      std::string tree;
      if (!Auto(program, {"tree", "active"}, &tree)) continue;
      const std::string first = tree.substr(0, tree.find('\n'));
      if (first.starts_with(program.window + " ")) {
        std::this_thread::sleep_for(50ms);  // the program is busy with the document
      } else if (first.find("\"Umsatzsteuer\"") != std::string::npos) {
        ASSERT_TRUE(Auto(program, {"click", "id=101"}));
        ASSERT_TRUE(Auto(program, {"click", "id=1"}));
      } else if (first.find(" schreiben\"") != std::string::npos) {
        ASSERT_TRUE(Auto(program, {"click", "id=1"}));
      } else if (tree.find("Kreditrahmen") != std::string::npos ||
                 tree.find("bereits Rechnungen geschrieben") != std::string::npos) {
        ASSERT_TRUE(Auto(program, {"answer", "Ja"}));
      } else {
        FAIL() << "unexpected window: " << tree;
      }
    }
  }

  // Waits until `count` lines of the host's log hold the text.
  bool WaitForHostLines(std::string_view text, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (HostLines(text) < count && std::chrono::steady_clock::now() < deadline)
      host_->WaitFor(SpawnedProcess::Out, "no such line", 20);
    return HostLines(text) >= count;
  }

  // Every window's text, as automation shows them.
  std::string ShownText(const Program& program) {
    std::string tree;
    EXPECT_TRUE(Auto(program, {"tree"}, &tree));
    return tree;
  }

  // Whether the window of the selector, or one inside it, holds the focus.
  bool HoldsTheFocus(const Program& program, const std::string& selector) {
    std::string tree;
    return Auto(program, {"tree", selector}, &tree) && tree.find(",focused") != std::string::npos;
  }

  // How many lines of the host's log hold the text.
  size_t HostLines(std::string_view text) {
    const std::vector<std::string>& lines = host_->Lines(SpawnedProcess::Out);
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }

  // The host's log lines of one event ("message", "answer", ...), without their time.
  std::vector<std::string> HostEvents(const std::string& event) {
    std::vector<std::string> events;
    for (const std::string& line : host_->Lines(SpawnedProcess::Out))
      if (line.size() > 20 && line.compare(20, event.size() + 1, event + " ") == 0) events.push_back(line.substr(21 + event.size()));
    return events;
  }

  test::TempDir dir_;
  const std::string data_ = dir_.Path("data");
  test::ScopedEnv runtime_{"QV_RUNTIME_DIR", dir_.Path("run")};
  test::ScopedEnv computer_{"QV_COMPUTERNAME", "PC01"};
  test::ScopedEnv temp_{"TMPDIR", dir_.Path("tmp")};
  test::ScopedEnv platform_{"QT_QPA_PLATFORM", "offscreen"};
  test::ScopedEnv automation_{"QV_AUTOMATION", "1"};
  // The installation file made from the demo's goes here.
  test::ScopedEnv install_{"_INSTALL_DIR", dir_.Path("install")};
  std::unique_ptr<SqliteSession> db_;
  std::unique_ptr<SpawnedProcess> host_;
  std::vector<std::string> started_;
};

// The first message is 1585 with the main window; 1586 comes before the end, also when
// start-up ends through the fatal path.
TEST_F(ProgramRunTest, StartAndCloseAreAnnouncedAlsoOnTheFatalPath) {
  SpawnedProcess& host = StartHost();
  const Program program = Started();
  WaitForMainWindow(program);
  ASSERT_FALSE(HostEvents("message").empty());
  EXPECT_EQ(HostEvents("message").front(), "pid=" + program.pid + " post 1585 w=" + program.window + " l=0 front=0");
  EXPECT_TRUE(ActiveWindow(program).starts_with(program.window + " ")) << ActiveWindow(program);

  ASSERT_TRUE(Auto(program, {"close", "active"}));
  const std::string ended = host.WaitFor(SpawnedProcess::Out, "pid=" + program.pid + " ended: ", kWaitMs);
  EXPECT_EQ(After(ended, " ended: "), "exit=0 1586=yes");
  EXPECT_EQ(HostEvents("message").back(), "pid=" + program.pid + " post 1586 w=0 l=0 front=0");
  host.CloseInput();
  EXPECT_EQ(host.Wait(), 0);

  // Without its fee tables start-up stops with a fatal error.
  ASSERT_TRUE(db_->Execute("UPDATE QVInstallation SET Wert = ? WHERE iniVar = 'RECHPATH'", {dir_.Path("none")}));
  SpawnedProcess& again = StartHost();
  const Program fatal = Started(false);
  WaitForEndpoint(fatal);
  ASSERT_TRUE(Auto(fatal, {"wait", "any,text=Fataler Fehler", std::to_string(kWaitMs - 1000)}));
  std::string box;
  ASSERT_TRUE(Auto(fatal, {"tree", "active"}, &box));
  EXPECT_NE(box.find("\"Fehler 2 beim \xC3\x96" "ffnen von " + dir_.Path("none") + "/QVHB1218.TSF"), std::string::npos)
      << box;
  // The program ends at the click, before it could answer.
  Auto(fatal, {"answer", "OK"});
  const std::string fatalEnd = again.WaitFor(SpawnedProcess::Out, "pid=" + fatal.pid + " ended: ", kWaitMs);
  EXPECT_EQ(After(fatalEnd, " ended: "), "exit=99 1586=yes");
  again.CloseInput();
  EXPECT_EQ(again.Wait(), 0);
}


// Both ways: the host's posts and sends reach the program and its sends are answered 0;
// the program's 40120 sends 1616 with the order's id, then 1633 with its main window, both
// to the front; 1602 puts the focus into field 1.
TEST_F(ProgramRunTest, MessagesTravelBothWays) {
  SpawnedProcess& host = StartHost();
  const Program program = Started();
  WaitForMainWindow(program);
  for (const char* command : {"post 1589", "post 1602", "send 1589", "send 1602"}) host.Write(command);
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "answer from=" + program.window + " 1602", kWaitMs), "");
  const std::string to = "to=" + program.window;
  EXPECT_EQ(HostEvents("message"),
            (std::vector<std::string>{"pid=" + program.pid + " post 1585 w=" + program.window + " l=0 front=0",
                                      to + " post 1589 w=0 l=0 queued", to + " post 1602 w=0 l=0 queued",
                                      to + " send 1589 w=0 l=0", to + " send 1602 w=0 l=0"}));
  EXPECT_EQ(HostEvents("answer"), (std::vector<std::string>{"from=" + program.window + " 1589 0",
                                                            "from=" + program.window + " 1602 0"}));

  ASSERT_TRUE(Auto(program, {"menu", "active", "40120"}));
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
  EXPECT_EQ(ShownText(program).find("Sonderkopien"), std::string::npos);
  host.Write("send 1589");
  ASSERT_TRUE(WaitForHostLines("answer from=" + program.window + " 1589 0", 2));
  EXPECT_NE(ShownText(program).find("Sonderkopien"), std::string::npos);

  // 1602: the focus goes back into field 1 from elsewhere.
  ASSERT_TRUE(Auto(program, {"key", "Tab"}));
  EXPECT_FALSE(HoldsTheFocus(program, "id=101"));
  host.Write("send 1602");
  ASSERT_TRUE(WaitForHostLines("answer from=" + program.window + " 1602 0", 2));
  EXPECT_TRUE(HoldsTheFocus(program, "id=101"));
}

// One final invoice per cost bearer: each 1584/1 comes to the front while "buchung" exists
// and the program waits; each is booked under a number of the office with the sum of its
// booking lines, and "buchung" goes after the hold. A 1589 the host sends during the first
// wait is answered 0, and one it posts then is handled after it: every bearer's document
// carries the incidental costs the command began with, and they are reloaded afterwards.
TEST_F(ProgramRunTest, FinalInvoicesAreBookedWhileTheProgramWaitsAndAReloadWaitsForTheEndOfTheCommand) {
  SpawnedProcess& host = StartHost({"--hold", "3000"});
  const Program program = Started();
  WaitForMainWindow(program);
  EnterPosition(program);
  const std::string buchung = program.folder + "/buchung.PC01";
  const std::string handedOver = "pid=" + program.pid + " post 1584 ";
  ASSERT_TRUE(Auto(program, {"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs(program, [&] { return HostLines(handedOver) > 0; });
  EXPECT_EQ(After(host.WaitFor(SpawnedProcess::Out, handedOver), handedOver), "w=1 l=0 front=1");
  EXPECT_TRUE(fs::exists(buchung));
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "booking order 1: ", kWaitMs), "");
  const std::string firstBooking = test::ReadBytes(buchung);  // held, so still there
  EXPECT_TRUE(Auto(program, {"wait", "any,text=Warte auf Abschluss durch Quovel", "5000"}));

  host.Write("neko 256 1 7.77 Sonderkopien");
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "incidental cost "), "");
  host.Write("send 1589");
  host.Write("post 1589");
  EXPECT_NE(host.WaitFor(SpawnedProcess::Out, "answer from=" + program.window + " 1589 0", kWaitMs), "");
  EXPECT_NE(host.WaitFor(SpawnedProcess::Out, "post 1589 w=0 l=0 queued"), "");
  EXPECT_TRUE(fs::exists(buchung)) << "the first booking wait is over";
  EXPECT_EQ(HostLines(handedOver), 1u);

  AnswerDocumentDialogs(program, [&] {
    return HostLines(" recorded as invoice ") == kBearers && !fs::exists(buchung) &&
           ActiveWindow(program).starts_with(program.window + " ");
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
    const std::string folder = data_ + "/dokumente/1/" + std::to_string(i + 1);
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
    Auto(program, {"tree"}, &display);
  EXPECT_NE(display.find("Sonderkopien"), std::string::npos) << display;
}

// A host killed while the program waits: the wait ends within 3 s with the error, the
// document's files are gone and the program goes on.
TEST_F(ProgramRunTest, AHostThatDiesEndsTheWait) {
  SpawnedProcess& host = StartHost({"--hold", "60000"});
  const Program program = Started();
  WaitForMainWindow(program);
  EnterPosition(program);
  ASSERT_TRUE(Auto(program, {"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs(program, [&] { return HostLines("booking order 1: ") > 0; });
  host.Kill(SIGKILL);
  const auto killed = std::chrono::steady_clock::now();
  ASSERT_TRUE(Auto(program, {"wait", "any,text=" + std::string(kHostGone), "5000"}));
  EXPECT_LT(std::chrono::steady_clock::now() - killed, 3s);
  ASSERT_TRUE(Auto(program, {"answer", "OK"}));
  for (const char* name : {"buchung", "RECHLV", "rechZusammen"})
    EXPECT_FALSE(fs::exists(program.folder + "/" + name + ".PC01")) << name;

  // No further bearer is billed, and the program goes on without its host.
  ASSERT_TRUE(Auto(program, {"wait", program.window, "5000"}));
  EXPECT_TRUE(ActiveWindow(program).starts_with(program.window + " ")) << ActiveWindow(program);
  ASSERT_TRUE(Auto(program, {"menu", "active", "40120"}));
  ASSERT_TRUE(Auto(program, {"close", "active"}));
  int status = -1;
  EXPECT_EQ(waitpid(std::stoi(program.pid), &status, 0), std::stoi(program.pid));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Without a host (handle 0) nothing waits: a document fails at once and leaves no
// "buchung"; without the host's arguments the program ends with 99.
TEST_F(ProgramRunTest, WithoutAHostNothingWaits) {
  const std::string tarvo4 = (fs::path(QV_QUOVEL_PROGRAM).parent_path() / "tarvo4").string();
  const std::string folder = dir_.Path("alone");
  fs::create_directory(folder);
  SpawnedProcess alone({tarvo4, "0;demo", "A1001", data_ + "/quovel.udl", folder});
  Program program{std::to_string(alone.Pid()), folder, {}};
  started_.push_back(program.pid);
  WaitForEndpoint(program);
  ASSERT_TRUE(Auto(program, {"wait", "active", std::to_string(kWaitMs - 1000)}));
  const std::string main = ActiveWindow(program);
  ASSERT_NE(main.find("\"" + std::string(kTitle) + "\""), std::string::npos) << main;
  program.window = main.substr(0, main.find(' '));
  EnterPosition(program);
  ASSERT_TRUE(Auto(program, {"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs(program, [&] { return ShownText(program).find(kHostGone) != std::string::npos; });
  EXPECT_EQ(ShownText(program).find("Warte auf Abschluss"), std::string::npos);
  ASSERT_TRUE(Auto(program, {"answer", "OK"}));
  EXPECT_FALSE(fs::exists(folder + "/buchung.PC01"));
  ASSERT_TRUE(Auto(program, {"close", program.window}));
  EXPECT_EQ(alone.Wait(kWaitMs), 0);

  SpawnedProcess lone({tarvo4, "0;demo"});
  const Program without{std::to_string(lone.Pid()), {}, {}};
  started_.push_back(without.pid);
  WaitForEndpoint(without);
  ASSERT_TRUE(Auto(without, {"wait", "any,text=Dieses Programm l\xC3\xA4uft nur in Verbindung mit Quovel",
                             std::to_string(kWaitMs - 1000)}));
  Auto(without, {"answer", "OK"});  // the program ends at the click
  EXPECT_EQ(lone.Wait(kWaitMs), 99);
}

}  // namespace
}  // namespace qv
