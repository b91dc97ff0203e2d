#pragma once
// Drives a program end to end as its user would: `quovel run` starts it (offscreen, or on
// the test X server) in a demo office of a temporary folder, the test reads the host's log
// and sends requests to the program's automation endpoint through qvauto. A test fixture
// derives from it (beside its gtest base) and calls SetUpOffice() in its SetUp; programs
// still running are killed and reaped with it.
//
//   SetUpOffice(120);
//   StartHost("tarvo4");
//   const Program& program = Started();
//   WaitForMainWindow("Bremen, Dezember 2018");
//   ASSERT_TRUE(Auto({"menu", "active", "&Datei/&Beenden"}));

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/SpawnedProcess.h"
#include "platform/db/SqliteSession.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {

class ProgramDriver {
 public:
  // The longest a single step may take.
  static constexpr int kWaitMs = 20000;

  // A program the host started, as its log tells.
  struct Program {
    std::string pid;
    std::string folder;
    std::string window;  // its main window, from its 1585
  };

  ProgramDriver() = default;
  ProgramDriver(const ProgramDriver&) = delete;
  ProgramDriver& operator=(const ProgramDriver&) = delete;
  ~ProgramDriver() {
    for (const std::string& pid : started_) kill(std::stoi(pid), SIGKILL);
    host_.reset();
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    alarm(0);
  }

  // The demo office in the data folder; a test still running after the watchdog's time
  // is ended. The programs this process starts stay its children, for the reaping.
  void SetUpOffice(unsigned watchdogSeconds) {
    alarm(watchdogSeconds);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::filesystem::create_directory(dir_.Path("tmp"));
    std::filesystem::create_directory(dir_.Path("install"));
    // As the user sets it up: the program's tests need not know the schema's sources.
    SpawnedProcess setup({QV_QUOVEL_PROGRAM, "setup", "--data", data_, "--demo"});
    ASSERT_EQ(setup.Wait(), 0);
  }

  const std::string& DataFolder() const { return data_; }

  // The office's database, as another program of the office opens it.
  std::unique_ptr<qv::SqliteSession> OpenOffice() const {
    std::vector<qv::DbError> errors;
    auto db = qv::SqliteSession::Open(DataFolder() + "/office.db", errors);
    EXPECT_TRUE(db) << (errors.empty() ? "" : errors.front().message);
    return db;
  }

  // A second open partial invoice of the demo order's first bearer (2024005, 1000.00),
  // beside the demo office's 2024001.
  void AddSecondOpenAdvance() {
    const auto db = OpenOffice();
    ASSERT_TRUE(db);
    for (const char* sql :
         {"INSERT INTO QVVorgang (ID, \"#Auftrag\", \"#Vorgangsart\", Datum, Korrespondenznr, \"#Adresse\", Bemerkung) "
          "VALUES (5, 1, 3, '2024-05-15', 2024005, 1, 'Abschlagsrechnung')",
          "INSERT INTO QVRechnung (ID, Nummer, \"#Vorgang\", \"#Auftrag\", Rechnungsansatz) VALUES (3, 2024005, 5, 1, 1)",
          "INSERT INTO QVBuchung (\"#Rechnung\", \"#Buchungsart\", Betrag, buchen) VALUES (3, 1, 1000.00, 1)"})
      ASSERT_TRUE(db->Execute(sql)) << sql;
  }
  std::string TempPath(const std::string& name) const { return dir_.Path(name); }

  // `quovel run` for order 1001 with the program, and the extra arguments.
  SpawnedProcess& StartHost(const std::string& programName, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {QV_QUOVEL_PROGRAM, "run", "--data", data_, "--order", "1001", "--program",
                                     programName};
    args.insert(args.end(), extra.begin(), extra.end());
    programName_ = programName;
    host_ = std::make_unique<SpawnedProcess>(args);
    return *host_;
  }
  SpawnedProcess& Host() { return *host_; }

  // The program the host started, once it has posted 1585 (or, with announced false,
  // once it has started); the one the requests go to from now on.
  const Program& Started(bool announced = true) {
    const std::regex started(R"(program pid=(\d+) started: \S+ in (\S+))");
    std::smatch match;
    const std::string line = host_->WaitFor(SpawnedProcess::Out, "started: ", kWaitMs);
    program_ = {};
    if (!std::regex_search(line, match, started)) {
      ADD_FAILURE() << "the program did not start";
      return program_;
    }
    program_ = {match[1], match[2], {}};
    started_.push_back(program_.pid);
    if (!announced) return program_;
    const std::string posted = host_->WaitFor(SpawnedProcess::Out, "pid=" + program_.pid + " post 1585 ", kWaitMs);
    program_.window = After(posted, " w=");
    program_.window = program_.window.substr(0, program_.window.find(' '));
    EXPECT_NE(program_.window, "");
    return program_;
  }

  // A program the test started itself, without a host; its main window is unknown yet.
  Program& Adopt(pid_t pid, const std::string& folder) {
    program_ = {std::to_string(pid), folder, {}};
    started_.push_back(program_.pid);
    return program_;
  }

  static std::string After(const std::string& line, std::string_view marker) {
    const size_t at = line.find(marker);
    return at == std::string::npos ? std::string() : line.substr(at + marker.size());
  }

  // The sanitizers' options for qvauto, without the leak scan at its end: the scan took half
  // of each of the thousands of requests the end-to-end tests make, and qvauto's own leaks
  // are checked where its own runs are (the display's AutomationRunTest, the main job).
  static std::string WithoutLeakScan() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS=" + (options ? std::string(options) + ":" : std::string()) + "detect_leaks=0";
  }

  // One automation request; its output, or the failure with qvauto's error.
  ::testing::AssertionResult Auto(const std::vector<std::string>& request, std::string* output = nullptr) {
    std::vector<std::string> args = {QV_QVAUTO, "--pid", program_.pid, "--timeout", std::to_string(kWaitMs)};
    args.insert(args.end(), request.begin(), request.end());
    SpawnedProcess qvauto(args, {WithoutLeakScan()});
    const int exitCode = qvauto.Wait(kWaitMs + 5000);
    std::string text;
    for (const std::string& line : qvauto.Lines(SpawnedProcess::Out)) text += line + "\n";
    if (output) *output = text;
    if (exitCode == 0) return ::testing::AssertionSuccess();
    std::string error;
    for (const std::string& line : qvauto.Lines(SpawnedProcess::Err)) error += line;
    return ::testing::AssertionFailure() << "qvauto " << request[0] << ": " << error;
  }

  // The windows of the selector with their descendants, or every window without one.
  std::string Tree(const std::string& selector = {}) {
    std::string tree;
    EXPECT_TRUE(Auto(selector.empty() ? std::vector<std::string>{"tree"} : std::vector<std::string>{"tree", selector},
                     &tree));
    return tree;
  }

  // The quoted text of a tree line: `<handle> <class> id=<id> "<text>" (...) <states>`.
  static std::string QuotedText(const std::string& line) {
    const size_t open = line.find('"');
    const size_t close = line.rfind("\" (");
    return open == std::string::npos || close == std::string::npos || close <= open
               ? std::string()
               : line.substr(open + 1, close - open - 1);
  }
  // The text of the first window the selector names.
  std::string TextOf(const std::string& selector) {
    const std::string tree = Tree(selector);
    return QuotedText(tree.substr(0, tree.find('\n')));
  }

  // The documents of order 1001 (row 1) the host archived, oldest first.
  std::vector<std::string> Documents() {
    namespace fs = std::filesystem;
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(DataFolder() + "/dokumente/1"))
      folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
      return std::stoi(a.filename().string()) < std::stoi(b.filename().string());
    });
    std::vector<std::string> documents;
    for (const fs::path& folder : folders) documents.push_back(ReadBytes((folder / "rechnung").string()));
    return documents;
  }

  // The first line of the active window's tree.
  std::string ActiveWindow() {
    std::string tree;
    if (!Auto({"tree", "active"}, &tree)) return {};
    return tree.substr(0, tree.find('\n'));
  }

  bool MainWindowIsActive() { return ActiveWindow().starts_with(program_.window + " "); }

  // The first line of the focused window's tree.
  std::string Focus() {
    std::string tree;
    return Auto({"tree", "focus"}, &tree) ? tree.substr(0, tree.find('\n')) : std::string();
  }
  bool Focused(int id) { return Focus().find(" id=" + std::to_string(id) + " ") != std::string::npos; }
  // Tab until the control with the id has the focus.
  void TabTo(int id) {
    for (int step = 0; step < 25 && !Focused(id); ++step) ASSERT_TRUE(Auto({"key", "Tab"}));
    ASSERT_TRUE(Focused(id)) << Focus();
  }

  // Chooses the menu command and waits for the dialog with the title.
  void OpenDialog(const std::string& menuPath, std::string_view title) {
    ASSERT_TRUE(Auto({"menu", "active", menuPath}));
    ASSERT_TRUE(Auto({"wait", "text=" + std::string(title), std::to_string(kWaitMs - 1000)}));
  }
  void WaitGone(std::string_view title) {
    ASSERT_TRUE(Auto({"wait", "any,text=" + std::string(title), "gone", std::to_string(kWaitMs - 1000)}));
  }
  // The text of the program's message box (captioned with the program's name), answered
  // with OK; empty when none is open.
  std::string AnswerBox() {
    if (ActiveWindow().find(" \"" + programName_ + "\" ") == std::string::npos) return {};
    const std::string text = TextOf("id=101");
    EXPECT_TRUE(Auto({"answer", "OK"}));
    return text;
  }

  // Waits until the program's automation endpoint is there.
  void WaitForEndpoint() {
    const std::string endpoint = dir_.Path("run/auto-" + program_.pid);
    for (int tries = 0; !std::filesystem::exists(endpoint) && tries < kWaitMs / 20; ++tries) Pause(20);
  }

  // Waits for the endpoint and the main window, which must be active with the title.
  void WaitForMainWindow(std::string_view title) {
    WaitForEndpoint();
    ASSERT_TRUE(Auto({"wait", program_.window, std::to_string(kWaitMs - 1000)}));
    const std::string main = ActiveWindow();
    EXPECT_TRUE(main.starts_with(program_.window + " ")) << main;
    EXPECT_NE(main.find("\"" + std::string(title) + "\""), std::string::npos) << main;
  }

  // One boundary determination with eight points, stored through its dialog.
  void EnterPosition(const std::string& menuPath, const std::string& dialogTitle) {
    ASSERT_TRUE(Auto({"menu", "active", menuPath}));
    ASSERT_TRUE(Auto({"wait", "text=" + dialogTitle, std::to_string(kWaitMs - 1000)}));
    for (const std::vector<std::string>& request : std::vector<std::vector<std::string>>{
             {"click", "id=102"}, {"type", "8"}, {"click", "id=150"}, {"click", "id=208"}, {"click", "id=207"}})
      ASSERT_TRUE(Auto(request));
    ASSERT_TRUE(Auto({"wait", "any,text=" + dialogTitle, "gone", std::to_string(kWaitMs - 1000)}));
  }

  // Answers the dialogs a document command raises (the new VAT rate, each bearer's print
  // dialog, the questions after invoices written before and a passed credit limit) until
  // `done` holds. Each print dialog, counted from 0, goes to `atPrintDialog` before its OK.
  void AnswerDocumentDialogs(const std::function<bool()>& done,
                             const std::function<void(size_t)>& atPrintDialog = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * kWaitMs);
    size_t printDialogs = 0;
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "active: " << ActiveWindow();
      std::string tree;
      if (!Auto({"tree", "active"}, &tree)) {
        Pause(50);
        continue;
      }
      const std::string first = tree.substr(0, tree.find('\n'));
      if (first.starts_with(program_.window + " ")) {
        Pause(50);  // the program is busy with the document
      } else if (first.find("\"Umsatzsteuer\"") != std::string::npos) {
        ASSERT_TRUE(Auto({"click", "id=101"}));
        ASSERT_TRUE(Auto({"click", "id=1"}));
      } else if (first.find(" schreiben\"") != std::string::npos ||
                 first.find(" schreiben (Voransicht)\"") != std::string::npos) {
        if (atPrintDialog) atPrintDialog(printDialogs);
        ++printDialogs;
        ASSERT_TRUE(Auto({"click", "id=1"}));
      } else if (tree.find("Kreditrahmen") != std::string::npos ||
                 tree.find("bereits Rechnungen geschrieben") != std::string::npos) {
        ASSERT_TRUE(Auto({"answer", "Ja"}));
      } else {
        FAIL() << "unexpected window: " << tree;
      }
    }
  }

  // Waits until the program no longer waits for a booking: it drops what comes meanwhile,
  // menu commands included.
  void WaitForTheBookingWaitToEnd() {
    ASSERT_TRUE(Auto({"wait", "any,text=Warte auf Abschluss durch Quovel", "gone", std::to_string(kWaitMs)}));
  }

  // Adds the grid row (from 1) to the grid's selection: a click on its row header, with
  // the grid's default row height.
  ::testing::AssertionResult AddGridRow(const std::string& grid, int row) {
    constexpr int kRowHeight = 19;
    constexpr int kRowHeaderX = 10;
    return Auto({"click", grid, std::to_string(kRowHeaderX), std::to_string(row * kRowHeight + kRowHeight / 2)});
  }

  // How many lines of the host's log hold the text.
  size_t HostLines(std::string_view text) {
    const std::vector<std::string>& lines = host_->Lines(SpawnedProcess::Out);
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }

  // Waits until `count` lines of the host's log hold the text.
  bool WaitForHostLines(std::string_view text, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (HostLines(text) < count && std::chrono::steady_clock::now() < deadline)
      host_->WaitFor(SpawnedProcess::Out, "no such line", 20);
    return HostLines(text) >= count;
  }

  // The host's log lines of one event ("message", "answer", ...), without their time.
  std::vector<std::string> HostEvents(const std::string& event) {
    std::vector<std::string> events;
    for (const std::string& line : host_->Lines(SpawnedProcess::Out))
      if (line.size() > 20 && line.compare(20, event.size() + 1, event + " ") == 0)
        events.push_back(line.substr(21 + event.size()));
    return events;
  }

  // The program is polled while it works: a short pause between two looks.
  static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  TempDir dir_;
  const std::string data_ = dir_.Path("data");
  ScopedEnv runtime_{"QV_RUNTIME_DIR", dir_.Path("run")};
  ScopedEnv computer_{"QV_COMPUTERNAME", "PC01"};
  ScopedEnv temp_{"TMPDIR", dir_.Path("tmp")};
  ScopedEnv platform_{"QT_QPA_PLATFORM", TestPlatform()};
  ScopedEnv automation_{"QV_AUTOMATION", "1"};
  // The user's settings (window places, column widths, whether the display window shows)
  // are the test's own: a user's or another test's would change what the program shows.
  ScopedEnv config_{"XDG_CONFIG_HOME", dir_.Path("config")};
  ScopedEnv state_{"XDG_STATE_HOME", dir_.Path("state")};
  // The installation file made from the demo's goes here.
  ScopedEnv install_{"_INSTALL_DIR", dir_.Path("install")};
  std::unique_ptr<SpawnedProcess> host_;
  std::string programName_;
  Program program_;
  std::vector<std::string> started_;
};

}  // namespace qv::test
