// End to end: `quovel run` with the test module, over the link, in a demo office.

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>

#include <gtest/gtest.h>

#include "host/tests/HostFixture.h"
#include "host/tests/LockHolder.h"
#include "host/tests/SpawnedProcess.h"
#include "platform/hostlink/LinkClient.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv {
namespace {

using test::QueryText;
using test::SpawnedProcess;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view kHostDeath = "error Quovel ist nicht erreichbar. Das Dokument wurde nicht \xC3\xBC" "bergeben.";

// A program the host started, as its log tells.
struct Module {
  std::string pid;
  std::string folder;
  std::string window;  // its main window, from its own report
};

class RunTest : public ::testing::Test {
 protected:
  static constexpr unsigned kWatchdogSeconds = 60;

  void SetUp() override {
    alarm(kWatchdogSeconds);
    // Modules whose host was killed become this process's children, to be reaped here.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    fs::create_directory(dir_.Path("tmp"));
    SpawnedProcess setup({QV_QUOVEL_PROGRAM, "setup", "--data", data_, "--demo"});
    ASSERT_EQ(setup.Wait(), 0);
    db_ = test::OpenSession(data_ + "/office.db");
    ASSERT_TRUE(db_);
  }

  void TearDown() override {
    for (const std::string& pid : started_) kill(std::stoi(pid), SIGKILL);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    alarm(0);
  }

  SpawnedProcess& StartHost(std::vector<std::string> extra = {}, int programs = 1) {
    std::vector<std::string> args = {QV_QUOVEL_PROGRAM, "run", "--data", data_, "--order", "1001"};
    for (int i = 0; i < programs; ++i) args.insert(args.end(), {"--program", QV_TEST_MODULE});
    args.insert(args.end(), extra.begin(), extra.end());
    host_ = std::make_unique<SpawnedProcess>(args);
    return *host_;
  }

  // The n-th program the host started (from 1), once it has posted 1585.
  Module Started(int n = 1) {
    const std::regex started(R"(program pid=(\d+) started: \S+ in (\S+))");
    std::vector<Module> modules;
    for (int tries = 0; modules.size() < static_cast<size_t>(n) && tries < 100; ++tries) {
      host_->WaitFor(SpawnedProcess::Out, "program pid=", 100);
      modules.clear();
      std::smatch match;
      for (const std::string& line : host_->Lines(SpawnedProcess::Out))
        if (std::regex_search(line, match, started)) modules.push_back({match[1], match[2], {}});
    }
    if (modules.size() < static_cast<size_t>(n)) {
      ADD_FAILURE() << "program " << n << " did not start";
      return {};
    }
    Module module = modules[n - 1];
    started_.push_back(module.pid);
    module.window = After(host_->WaitFor(SpawnedProcess::Err, "testmodule[" + module.pid + "] main "), "main ");
    module.window = module.window.substr(0, module.window.find(' '));
    EXPECT_NE(host_->WaitFor(SpawnedProcess::Out, "pid=" + module.pid + " post 1585"), "");
    return module;
  }

  // Starts the host while another process holds the lock of the host's mark, and returns
  // the mark once the host has opened it to wait for its lock; `inputEnds`: the host's input
  // ends before that. The host's process id, which names its mark, is known before the host
  // runs: a shell waits for a line, then becomes the host.
  std::string StartHostWaitingForItsMark(std::optional<test::LockHolder>& other, bool inputEnds) {
    host_ = std::make_unique<SpawnedProcess>(std::vector<std::string>{
        "/bin/sh", "-c", "read go && exec \"$0\" \"$@\"", QV_QUOVEL_PROGRAM, "run", "--data", data_, "--order",
        "1001", "--program", QV_TEST_MODULE});
    fs::create_directories(data_ + "/dokumente/.neu");
    const std::string mark = data_ + "/dokumente/.neu/PC01." + std::to_string(host_->Pid()) + ".host";
    other.emplace(mark);
    const int opened = inotify_init1(IN_CLOEXEC);
    EXPECT_GE(inotify_add_watch(opened, mark.c_str(), IN_OPEN), 0) << mark;
    host_->Write("go");
    if (inputEnds) host_->CloseInput();
    pollfd event{opened, POLLIN, 0};
    EXPECT_EQ(poll(&event, 1, 10000), 1) << "the host did not open its mark";
    close(opened);
    return mark;
  }

  static std::string After(const std::string& line, std::string_view marker) {
    const size_t at = line.find(marker);
    return at == std::string::npos ? std::string() : line.substr(at + marker.size());
  }

  // A command through the module's command pipe.
  static void Command(const Module& module, const std::string& command) {
    const std::string pipe = module.folder + "/commands.PC01";
    const int fd = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << pipe;
    const std::string line = command + "\n";
    EXPECT_EQ(write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    close(fd);
  }

  // What the module reported, without its "testmodule[<pid>] " prefix.
  std::vector<std::string> ModuleEvents(SpawnedProcess& process, const Module& module) {
    std::vector<std::string> events;
    const std::string prefix = "testmodule[" + module.pid + "] ";
    for (const std::string& line : process.Lines(SpawnedProcess::Err))
      if (line.starts_with(prefix)) events.push_back(line.substr(prefix.size()));
    return events;
  }

  // The host's log lines of one event ("message", "answer", ...), without their time.
  std::vector<std::string> HostEvents(const std::string& event) {
    std::vector<std::string> events;
    for (const std::string& line : host_->Lines(SpawnedProcess::Out))
      if (line.size() > 20 && line.compare(20, event.size() + 1, event + " ") == 0) events.push_back(line.substr(21 + event.size()));
    return events;
  }

  std::string Waited(SpawnedProcess& process, const Module& module, const std::string& event, int timeoutMs = 10000) {
    return process.WaitFor(SpawnedProcess::Err, "testmodule[" + module.pid + "] " + event, timeoutMs);
  }

  test::TempDir dir_;
  const std::string data_ = dir_.Path("data");
  test::ScopedEnv runtime_{"QV_RUNTIME_DIR", dir_.Path("run")};
  test::ScopedEnv computer_{"QV_COMPUTERNAME", "PC01"};
  test::ScopedEnv temp_{"TMPDIR", dir_.Path("tmp")};
  std::unique_ptr<SqliteSession> db_;
  std::unique_ptr<SpawnedProcess> host_;
  std::vector<std::string> started_;
};

// The first message is 1585 with the main window; 1586 comes before the end, also when
// the module ends through its fatal path.
TEST_F(RunTest, StartAndCloseAreAnnouncedAlsoOnTheFatalPath) {
  for (const auto& [command, exitCode] : {std::pair{"close", 0}, std::pair{"fatal", 99}}) {
    SpawnedProcess& host = StartHost();
    const Module module = Started();
    ASSERT_FALSE(HostEvents("message").empty());
    EXPECT_EQ(HostEvents("message").front(), "pid=" + module.pid + " post 1585 w=" + module.window + " l=0 front=0");
    EXPECT_TRUE(fs::exists(dir_.Path("run/w" + module.window)));

    Command(module, command);
    const std::string ended = host.WaitFor(SpawnedProcess::Out, "pid=" + module.pid + " ended: ");
    EXPECT_EQ(After(ended, " ended: "), "exit=" + std::to_string(exitCode) + " 1586=yes") << command;
    EXPECT_EQ(HostEvents("message").back(), "pid=" + module.pid + " post 1586 w=0 l=0 front=0") << command;
    // A fatal end destroys no window, so its endpoint stays behind, stale.
    EXPECT_EQ(fs::exists(dir_.Path("run/w" + module.window)), exitCode != 0);
    EXPECT_FALSE(fs::exists(module.folder));  // the host removes the program's folder
    host.CloseInput();  // no input and no program: the host ends
    EXPECT_EQ(host.Wait(), 0);
  }
}

// A final invoice: 1584/1 to the front while "buchung" exists and the module waits; the
// booking is recorded, "buchung" goes once the booking is released, and what the host
// posted during the wait is handled after it, in order.
TEST_F(RunTest, AFinalInvoiceIsBookedWhileTheModuleWaits) {
  SpawnedProcess& host = StartHost({"--hold", test::kHoldUntilReleased});
  const Module module = Started();
  Command(module, "handover 0 RECHNR=2024020 BUCHUNG=1,2000.00EUR BUCHUNG=-7,25.00EUR BUCHUNG=-1,380.00EUR");
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "pid=" + module.pid + " post 1584 w=1 l=0 front=1"), "");
  EXPECT_TRUE(fs::exists(module.folder + "/buchung.PC01"));
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "booking order 1: "), "");
  ASSERT_NE(Waited(host, module, "status Warte auf Abschluss durch Quovel"), "");
  host.Write("post 1589");
  host.Write("post 1602");
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "post 1602 w=0 l=0 queued"), "");
  EXPECT_TRUE(fs::exists(module.folder + "/buchung.PC01"));
  host.Write("release");

  ASSERT_NE(Waited(host, module, "handled 1602"), "");
  const std::vector<std::string> events = ModuleEvents(host, module);
  const auto booked = std::find(events.begin(), events.end(), "booked");
  ASSERT_NE(booked, events.end());
  EXPECT_EQ(std::vector<std::string>(booked, events.end()),
            (std::vector<std::string>{"booked", "retrieved 1589", "handled 1589", "retrieved 1602", "handled 1602"}));
  EXPECT_FALSE(fs::exists(module.folder + "/buchung.PC01"));
  EXPECT_FALSE(fs::exists(module.folder + "/RECHLV.PC01"));

  const std::string invoice = QueryText(*db_, "SELECT ID FROM QVRechnung WHERE Nummer = 2024020");
  ASSERT_NE(invoice, "");
  EXPECT_EQ(QueryText(*db_,
                      "SELECT count(*) || '|' || min(\"#Vorgangsart\") || '|' || ifnull(min(Ende), 'open') || '|' || "
                      "min(Rechnungsansatz) FROM QVRechnung JOIN QVVorgang ON QVRechnung.\"#Vorgang\" = QVVorgang.ID "
                      "WHERE QVRechnung.ID = ?",
                      {invoice}),
            "1|2|open|1");
  EXPECT_EQ(QueryText(*db_, "SELECT sum(Betrag) FROM QVBuchung WHERE \"#Rechnung\" = ?", {invoice}), "2405");

  std::string archived = test::ReadBytes(data_ + "/dokumente/1/1/rechnung") +
                         test::ReadBytes(data_ + "/dokumente/1/1/RECHLV");
  ASSERT_TRUE(archived.ends_with("\r\n"));
  EXPECT_NE(archived.find("\\rdblquote "), std::string::npos);
  size_t lines = 0;
  for (size_t end; (end = archived.find("\r\n")) != std::string::npos; archived.erase(0, end + 2), ++lines)
    EXPECT_TRUE(std::regex_match(archived.substr(0, end), std::regex(R"(("[^"\r\n]*",){11})"))) << archived;
  EXPECT_EQ(lines, 4u);
}

TEST_F(RunTest, AFinalInvoiceCreditsAnEarlierPartialInvoice) {
  SpawnedProcess& host = StartHost();
  const Module module = Started();
  Command(module, "handover 2 RECHNR=2024021 ABSCHLAGSNUMMER=1 BUCHUNG=1,1000.00EUR BUCHUNG=-1,190.00EUR");
  ASSERT_NE(Waited(host, module, "booked"), "");
  const std::string partial = QueryText(*db_, "SELECT ID FROM QVRechnung WHERE Nummer = 2024021");
  EXPECT_EQ(QueryText(*db_,
                      "SELECT \"#Vorgangsart\" FROM QVVorgang JOIN QVRechnung ON QVRechnung.\"#Vorgang\" = "
                      "QVVorgang.ID WHERE QVRechnung.ID = ?",
                      {partial}),
            "3");

  Command(module, "handover 0 RECHNR=2024022 VZA=" + partial + " BUCHUNG=1,3000.00EUR BUCHUNG=-3,-1190.00EUR");
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "Schlu\xC3\x9Frechnung 2024022 recorded"), "");
  const std::string final = QueryText(*db_, "SELECT ID FROM QVRechnung WHERE Nummer = 2024022");
  EXPECT_EQ(QueryText(*db_, "SELECT \"#Rechnung#angerechnet_in\" FROM QVRechnung WHERE ID = ?", {partial}), final);
}

// Both ways: the host's posts reach the module's queue in order and its sends are
// answered 0; the module's sends come to the front and are answered 0.
TEST_F(RunTest, MessagesTravelBothWays) {
  SpawnedProcess& host = StartHost();
  const Module module = Started();
  for (const char* command : {"post 1589", "post 1602", "send 1589", "send 1602"}) host.Write(command);
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "answer from=" + module.window + " 1602"), "");
  const std::string to = "to=" + module.window;
  EXPECT_EQ(HostEvents("message"),
            (std::vector<std::string>{"pid=" + module.pid + " post 1585 w=" + module.window + " l=0 front=0",
                                      to + " post 1589 w=0 l=0 queued", to + " post 1602 w=0 l=0 queued",
                                      to + " send 1589 w=0 l=0", to + " send 1602 w=0 l=0"}));
  EXPECT_EQ(HostEvents("answer"), (std::vector<std::string>{"from=" + module.window + " 1589 0",
                                                            "from=" + module.window + " 1602 0"}));
  // Posts come out of the queue in their order and are handled as they come; a send is
  // handled at once, so it may overtake posts still waiting in the queue.
  std::vector<std::string> events;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  const auto handled = [&] {
    return std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("handled"); });
  };
  while (handled() < 4 && std::chrono::steady_clock::now() < deadline) {
    host.WaitFor(SpawnedProcess::Err, "no such line", 20);
    events = ModuleEvents(host, module);
  }
  std::vector<std::string> retrieved;
  for (size_t i = 0; i < events.size(); ++i) {
    if (!events[i].starts_with("retrieved ")) continue;
    retrieved.push_back(events[i]);
    ASSERT_LT(i + 1, events.size());
    EXPECT_EQ(events[i + 1], "handled " + events[i].substr(10));
  }
  EXPECT_EQ(retrieved, (std::vector<std::string>{"retrieved 1589", "retrieved 1602"}));
  EXPECT_EQ(std::count(events.begin(), events.end(), "handled 1589"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "handled 1602"), 2);

  Command(module, "nebenkosten");
  ASSERT_NE(Waited(host, module, "sent 1633 answer 0"), "");
  EXPECT_NE(Waited(host, module, "sent 1616 answer 0"), "");
  const std::string pid = "pid=" + module.pid;
  const std::vector<std::string> messages = HostEvents("message");
  EXPECT_EQ(std::vector<std::string>(messages.end() - 2, messages.end()),
            (std::vector<std::string>{pid + " send 1616 w=33140 l=1 front=1",
                                      pid + " send 1633 w=33140 l=" + module.window + " front=1"}));
  const std::vector<std::string> answers = HostEvents("answer");
  EXPECT_EQ(std::vector<std::string>(answers.end() - 2, answers.end()),
            (std::vector<std::string>{pid + " 1616 0", pid + " 1633 0"}));

  // An incidental cost: its text is bound as it stands.
  host.Write("neko 1 2 3.50 Kopien 'A4'; DROP TABLE QVNebenkosten");
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "incidental cost "), "");
  EXPECT_EQ(QueryText(*db_,
                      "SELECT \"#Auftrag\" || '|' || \"#Nebenkostenart\" || '|' || \"#Abrechnungsart\" || '|' || Anzahl "
                      "|| '|' || Betrag || '|' || Text FROM QVNebenkosten ORDER BY ID DESC"),
            "1|1|1|2|3.5|Kopien 'A4'; DROP TABLE QVNebenkosten");
  host.Write("post 1590");
  EXPECT_NE(host.WaitFor(SpawnedProcess::Out, "error command \"post 1590\""), "");
}

// A host killed during the wait: the wait ends with the error, the document's
// files are gone and the module goes on.
TEST_F(RunTest, AHostThatDiesEndsTheWait) {
  SpawnedProcess& host = StartHost({"--hold", "60000"});
  const Module module = Started();
  Command(module, "handover 0 BUCHUNG=1,100.00EUR");
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "booking order 1: "), "");
  ASSERT_NE(Waited(host, module, "status Warte"), "");
  host.Kill(SIGKILL);
  EXPECT_NE(Waited(host, module, std::string(kHostDeath), 5000), "");
  for (const char* name : {"buchung", "RECHLV", "rechZusammen"})
    EXPECT_FALSE(fs::exists(module.folder + "/" + name + ".PC01")) << name;
  EXPECT_TRUE(fs::exists(module.folder + "/rechnung.PC01"));

  Command(module, "nebenkosten");  // still running: the host's absence is noticed quietly
  EXPECT_NE(Waited(host, module, "sent 1633 answer 0"), "");
  Command(module, "close");
  int status = -1;
  EXPECT_EQ(waitpid(std::stoi(module.pid), &status, 0), std::stoi(module.pid));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The program's folder outlives the program while its booking is held: the release still
// deletes "buchung", the folder goes after it, and the host waits for it before ending.
TEST_F(RunTest, AProgramThatEndsWhileItsBookingIsHeldIsBookedAndBuchungGoesAfterTheHold) {
  SpawnedProcess& host = StartHost({"--hold", test::kHoldUntilReleased});
  const Module module = Started();
  Command(module, "handover 0 RECHNR=2024040 BUCHUNG=1,100.00EUR");
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "booking order 1: "), "");
  kill(std::stoi(module.pid), SIGKILL);
  ASSERT_NE(host.WaitFor(SpawnedProcess::Out, "pid=" + module.pid + " ended: signal=9"), "");
  EXPECT_TRUE(fs::exists(module.folder + "/buchung.PC01"));
  // The input ends with the release: the host ends only after the release.
  host.Write("release");
  host.CloseInput();
  EXPECT_EQ(host.Wait(), 0);
  EXPECT_FALSE(fs::exists(module.folder));
  EXPECT_EQ(HostEvents("error"), std::vector<std::string>{});
  EXPECT_EQ(QueryText(*db_, "SELECT count(*) FROM QVRechnung WHERE Nummer = 2024040"), "1");
}

// Without a host (handle 0) nothing is posted and a document fails at once; without the
// host's arguments the module ends with 99.
TEST_F(RunTest, WithoutAHostNothingIsPostedAndNothingWaits) {
  const std::string folder = dir_.Path("alone");
  fs::create_directory(folder);
  SpawnedProcess module({QV_TEST_MODULE, "0;demo", "A1001", data_ + "/quovel.udl", folder});
  ASSERT_NE(module.WaitFor(SpawnedProcess::Err, "] main "), "");
  const Module self{std::to_string(module.Pid()), folder, {}};
  Command(self, "handover 0 BUCHUNG=1,100.00EUR");
  EXPECT_NE(Waited(module, self, std::string(kHostDeath)), "");
  EXPECT_FALSE(fs::exists(folder + "/buchung.PC01"));
  Command(self, "close");
  EXPECT_EQ(module.Wait(), 0);
  for (const std::string& event : ModuleEvents(module, self)) EXPECT_FALSE(event.starts_with("posted")) << event;

  SpawnedProcess lone({QV_TEST_MODULE, "0;demo"});
  EXPECT_EQ(lone.Wait(), 99);
  EXPECT_NE(lone.WaitFor(SpawnedProcess::Err, "error Dieses Programm l\xC3\xA4uft nur in Verbindung mit Quovel"), "");
}

// Two modules of one host book at the same time without mixing, each in its own private
// folder; a document of a process that is not one of the host's programs is not booked.
TEST_F(RunTest, TwoModulesBookWithoutMixing) {
  SpawnedProcess& host = StartHost({"--hold", "500"}, 2);
  const Module first = Started(1), second = Started(2);
  ASSERT_NE(first.folder, second.folder);
  for (const Module* module : {&first, &second}) {
    struct stat info;
    ASSERT_EQ(stat(module->folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  Command(first, "handover 0 RECHNR=2024031 BUCHUNG=1,111.00EUR");
  Command(second, "handover 0 RECHNR=2024032 BUCHUNG=1,222.00EUR");
  ASSERT_NE(Waited(host, first, "booked"), "");
  ASSERT_NE(Waited(host, second, "booked"), "");
  EXPECT_EQ(QueryText(*db_,
                      "SELECT group_concat(Nummer || ':' || Betrag, ' ') FROM (SELECT Nummer, Betrag FROM QVRechnung "
                      "JOIN QVBuchung ON QVBuchung.\"#Rechnung\" = QVRechnung.ID WHERE Nummer IN (2024031, 2024032) "
                      "ORDER BY Nummer)"),
            "2024031:111 2024032:222");

  // This test process is no program of the host.
  const std::string hostWindow = After(host.WaitFor(SpawnedProcess::Out, "host window "), "host window ");
  const uint32_t window = static_cast<uint32_t>(std::stoul(hostWindow.substr(0, hostWindow.find(' '))));
  EXPECT_TRUE(LinkClient().Post(window, 1584, 1, 0, true));
  EXPECT_NE(host.WaitFor(SpawnedProcess::Out, "pid=" + std::to_string(getpid()) + " is no program of this host"), "");
}

// A document the host cannot book is refused: the program gets the reason and its wait
// ends; nothing is recorded or archived.
TEST_F(RunTest, ABadBookingLineIsRefusedWithItsReasonAndRecordsNothing) {
  const std::string before = QueryText(*db_, "SELECT (SELECT count(*) FROM QVRechnung) || '/' || "
                                             "(SELECT count(*) FROM QVBuchung) || '/' || (SELECT count(*) FROM QVVorgang)");
  SpawnedProcess& host = StartHost();
  const Module module = Started();
  Command(module, "handover 0 BUCHUNG=1,2000.00EUR BUCHUNG=1,abcEUR");
  EXPECT_NE(host.WaitFor(SpawnedProcess::Out, "buchung.PC01 not booked"), "");
  const std::string refused = Waited(host, module, "refused ");
  EXPECT_TRUE(refused.ends_with(": BUCHUNG=1,abcEUR: not a valid value")) << refused;
  EXPECT_FALSE(fs::exists(module.folder + "/buchung.PC01"));
  EXPECT_FALSE(fs::exists(module.folder + "/abgelehnt.PC01"));
  EXPECT_EQ(QueryText(*db_, "SELECT (SELECT count(*) FROM QVRechnung) || '/' || (SELECT count(*) FROM QVBuchung) || "
                            "'/' || (SELECT count(*) FROM QVVorgang)"),
            before);
  EXPECT_FALSE(fs::exists(data_ + "/dokumente/1/1"));
}

// The host hears its input while its start waits for the lock of its mark (another process
// holds it, a host of a computer of the same name, say): a quit ends the host at once (the
// wait's bound is a minute), before any program starts, and the log says why; the end of
// the input ends the run only once the programs it then starts have ended, as ever.
TEST_F(RunTest, TheStartsWaitForItsMarkHearsTheInput) {
  std::optional<test::LockHolder> other;
  const std::string mark = StartHostWaitingForItsMark(other, false);
  host_->Write("quit");
  EXPECT_EQ(host_->Wait(), 0);
  EXPECT_EQ(HostEvents("error"), std::vector<std::string>{"the host cannot mark itself running: the host quit while " +
                                                          mark + " was locked by process " +
                                                          std::to_string(other->Pid())});
  for (const std::string& event : HostEvents("program"))
    EXPECT_EQ(event.find(" started: "), std::string::npos) << event;
  other.reset();
  fs::remove(mark);  // it goes with the other process, as a host's mark does

  StartHostWaitingForItsMark(other, true);
  other.reset();
  const Module module = Started();
  Command(module, "close");
  EXPECT_EQ(host_->Wait(), 0);
  EXPECT_NE(host_->WaitFor(SpawnedProcess::Out, "pid=" + module.pid + " ended: exit=0"), "");
  EXPECT_TRUE(HostEvents("error").empty());
}

// A quit the host's input holds before its start had to wait for anything ends the start
// there: no program starts (none would have its host), and the log says so once. The
// shell reads only its own line, so the quit waits in the pipe when the host begins.
TEST_F(RunTest, AQuitGivenAtTheStartStartsNoProgram) {
  host_ = std::make_unique<SpawnedProcess>(std::vector<std::string>{
      "/bin/sh", "-c", "read go && exec \"$0\" \"$@\"", QV_QUOVEL_PROGRAM, "run", "--data", data_, "--order",
      "1001", "--program", QV_TEST_MODULE});
  host_->Write("go\nquit");
  EXPECT_EQ(host_->Wait(), 0);
  const std::vector<std::string> events = HostEvents("program");
  EXPECT_EQ(std::count(events.begin(), events.end(), "no program started: the host quit at its start"), 1);
  for (const std::string& event : events) EXPECT_FALSE(event.starts_with("pid=")) << event;  // no program's start
  EXPECT_TRUE(HostEvents("error").empty());
}

// A killed host leaves its programs' folders behind, and killed programs their windows'
// endpoints: the next host removes those of processes that ended, and only those.
TEST_F(RunTest, LeftoversOfEndedProcessesAreRemovedAtStart) {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string tmp = dir_.Path("tmp") + "/";
  const std::string stale = tmp + "quovel-" + std::to_string(ended) + "-Ab12Cd";
  const std::vector<std::string> kept = {tmp + "quovel-" + std::to_string(getpid()) + "-Ef34Gh", tmp + "quovel-Ij56Kl",
                                         tmp + "quovel-" + std::to_string(ended) + "-toolong"};
  for (const std::string& folder : kept) fs::create_directory(folder);
  fs::create_directory(stale);
  test::WriteBytes(stale + "/buchung.PC01", "KO=HB,18.12.18\r\n");

  // A window's endpoint of a slot no process holds, and one of a slot this test holds.
  const std::string run = dir_.Path("run");
  fs::create_directories(run);
  fs::permissions(run, fs::perms::owner_all);
  const auto endpoint = [&](uint32_t slot) {
    const std::string path = run + "/w" + std::to_string(slot << 16 | 1);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    close(fd);
    test::WriteBytes(run + "/slot-" + std::to_string(slot) + ".lock", "");
    return path;
  };
  const std::string freeEndpoint = endpoint(300), heldEndpoint = endpoint(301);
  const int held = open((run + "/slot-301.lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

  StartHost();
  Started();
  EXPECT_EQ(HostEvents("program")[0], "stale folder removed: " + stale);
  EXPECT_EQ(HostEvents("program")[1], "stale endpoint removed: " + freeEndpoint);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(freeEndpoint));
  EXPECT_TRUE(fs::exists(heldEndpoint));
  for (const std::string& folder : kept) EXPECT_TRUE(fs::exists(folder)) << folder;
  close(held);
}

}  // namespace
}  // namespace qv
