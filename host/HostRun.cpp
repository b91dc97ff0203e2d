/*
 * Runs one host session. It opens and upgrades the office database, creates a hidden window, takes
 * the running-host mark, hears early input, publishes the window, starts the programs and then
 * loops on window messages. The link observer records each arriving message, and the static window
 * procedure reaches the run through `current` to handle it. A hand-over is queued, booked one at a
 * time, held on a timer and then released, and a program's folder is removed once nothing uses it.
 * Commands from the input are split into lines and run from a posted message. QuitWhenDone ends
 * the loop once every condition for the end holds.
 */
#include "host/HostRun.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include <variant>

#include "host/LockWait.h"
#include "host/OfficeDatabase.h"
#include "host/OfficeUpgrade.h"
#include "platform/hostlink/LinkWire.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"
#include "platform/win32/Message.h"
#include "platform/system/Path.h"
#include "platform/runtime/Scan.h"
#include "platform/system/SystemInfo.h"
#include "platform/win32/Timer.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/WindowStyles.h"

namespace qv {
namespace {

// Message numbers that Handle switches on, read from the programs' link messages.
constexpr UINT kHandedOver = 1584;
constexpr UINT kStarted = 1585;
constexpr UINT kEnded = 1586;
constexpr UINT kCostsWindow = 1633;
// Local only: the numbered range above 0x7FFF never crosses the link.
constexpr UINT kRunCommands = WM_APP;
constexpr char kWindowClass[] = "QuovelHost";

// The live run, set by the constructor and cleared by the destructor. The static WindowProc can
// reach the run only through it, so a second HostRun would take it over.
HostRun* current = nullptr;

std::string Number(uint64_t value) { return std::to_string(value); }

// Example: a post of 1584 from pid 42 with w=1 and l=0 logs "pid=42 post 1584 w=1 l=0 front=0".
std::string Describe(const LinkMessage& m, LinkKind kind) {
  return "pid=" + Number(m.senderPid) + (kind == LinkKind::Send ? " send " : " post ") + Number(m.message) +
         " w=" + Number(m.wParam) + " l=" + std::to_string(m.lParam) + " front=" + (m.toFront ? "1" : "0");
}

std::string ExitText(int status) {
  // Gives "exit=3" for a normal exit with status 3, or "signal=9" for a process killed by signal
  // 9. Any other status is shown raw.
  if (WIFEXITED(status)) return "exit=" + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal=" + std::to_string(WTERMSIG(status));
  return "status=" + std::to_string(status);
}

}  // namespace

HostRun::HostRun(RunOptions options, int input, std::ostream& log)
    : options_(std::move(options)), input_(input), log_(log) {
  current = this;
  // WindowProc learns the sender and parameters only from what Arrived recorded. Answered clears
  // the send once its result is known.
  link_.SetObserver({[this](const LinkMessage& m, LinkKind kind) { Arrived(m, kind); },
                     [this](const LinkMessage& m, LRESULT result) { Answered(m, result); }});
}

HostRun::~HostRun() {
  // Ended closes and erases the programs it reaps, so only the exit watches of programs still
  // running are closed here.
  for (auto& [pid, program] : programs_) close(program.started.exitWatch);
  if (window_) DestroyWindow(window_);
  UnregisterClass(kWindowClass, nullptr);
  current = nullptr;
}

int HostRun::Run(std::ostream& err) {
  const auto failed = [&](std::string_view reason) {
    err << "quovel run: " << Cp1252ToUtf8(reason) << '\n';
    return 1;
  };
  // A link error ends the run before the data folder or the database is touched.
  if (!link_.Error().empty()) return failed(link_.Error());
  // What hosts and programs that were killed left behind.
  for (const std::string& path : RemoveStaleProgramFolders()) log_.Program("stale folder removed: " + path);
  for (const std::string& path : RemoveStaleEndpoints()) log_.Program("stale endpoint removed: " + path);
  std::vector<DbError> errors;
  db_ = OpenOfficeDatabase(options_.dataFolder, errors);
  if (!db_) return failed(errors.empty() ? "the office database cannot be opened" : errors.front().message);
  std::vector<std::string> upgraded;
  std::string upgradeError;
  // The database is upgraded before any booking or incidental cost can use it, and each upgraded
  // step is logged.
  if (!UpgradeOffice(*db_, upgraded, upgradeError))
    return failed("the office database cannot be upgraded: " + upgradeError);
  for (const std::string& line : upgraded) log_.Upgrade(line);

  // The window runs the commands from the start: a wait for another process's lock serves
  // the loop, so a quit during the start's waits ends the host at once.
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.lpszClassName = kWindowClass;
  RegisterClass(&windowClass);
  window_ = CreateWindowEx(0, kWindowClass, "Quovel", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                           nullptr);
  if (!window_) return failed("the host window cannot be made");
  // From here on, ReadInput runs whenever the input is readable, including while the mark and
  // archive steps wait through ServeMessagesUntil.
  link_.Watch(input_, [this] { ReadInput(); });

  // A host that cannot mark itself running books nothing (what it wrote aside would pass
  // for a leftover), and leaves the leftovers to a host that can; it serves all else.
  mark_ = RunningHostMark::Take(options_.dataFolder, ComputerName(), markError_, ServeMessagesUntil);
  if (mark_)
    FinishArchivesOfEndedHosts(options_.dataFolder, ComputerName(), *db_, log_, ServeMessagesUntil);
  else if (quitting_)
    log_.Error(markError_);
  else
    log_.Error(markError_ + ": documents are not booked, and what ended hosts left aside is not filed");
  // A quit during a wait of the start ends the host before any program starts, and so does
  // one that reached the input before the start had to wait for anything.
  if (quitting_) return 0;
  // A quit line that is already waiting on the input stops the run before the window is published
  // or any program starts.
  HearInputSoFar();
  if (quitting_) {
    log_.Program("no program started: the host quit at its start");
    return 0;
  }

  // Programs can reach the host only once the window is published, so this must come before any
  // program starts.
  if (const PathResult endpoint = link_.Publish(window_); !endpoint) return failed(endpoint.error);
  const std::string hostWindow = Number(HandleValue(window_));
  log_.Program("host window " + hostWindow + " published");

  // Example: window 12, order 4711 and firm 3 give "12;<user>", "A4711;3" and the path of
  // quovel.udl. An empty firm gives "A4711".
  const std::vector<std::string> arguments = {
      hostWindow + ";" + options_.user, "A" + options_.order + (options_.firm.empty() ? "" : ";" + options_.firm),
      JoinPath(options_.dataFolder, "quovel.udl")};
  // A failed start is logged and skipped. The run fails only when no program could be started.
  for (const std::string& path : options_.programs) {
    std::string error;
    const auto started = StartProgram(path, arguments, error);
    if (!started) {
      log_.Error(error);
      continue;
    }
    const pid_t pid = started->pid;
    programs_[pid].started = *started;
    // The exit watch fires when the process ends, and Ended then reaps it.
    link_.Watch(started->exitWatch, [this, pid] { Ended(pid); });
    log_.Program("pid=" + std::to_string(pid) + " started: " + path + " in " + started->folder);
  }
  if (programs_.empty()) return failed("no program could be started");
  // Until this is set, the end of the input cannot end the run through QuitWhenDone.
  programsStarted_ = true;

  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  return 0;
}

LRESULT HostRun::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HostRun& run = *current;
  // Posted by ReadInput whenever complete lines are queued. An empty queue makes this a no-op.
  if (message == kRunCommands) {
    run.RunCommands();
    return 0;
  }
  if (message == WM_TIMER) {
    // The timer id is the key under which Book stored the held document.
    run.Release(wParam);
    return 0;
  }
  if (!IsLinkMessage(message)) return DefWindowProc(window, message, wParam, lParam);
  // Only other processes address the range to this window: each message is the send
  // being delivered or, in queue order, the oldest post.
  if (run.deliveredSend_) {
    run.Handle(*run.deliveredSend_);
  } else if (!run.queuedPosts_.empty()) {
    const LinkMessage posted = run.queuedPosts_.front();
    run.queuedPosts_.pop_front();
    run.Handle(posted);
  }
  return 0;
}

void HostRun::Arrived(const LinkMessage& message, LinkKind kind) {
  log_.Message(Describe(message, kind));
  // The send is kept by address, and Answered clears it. Posts are copied because they wait in the
  // queue.
  if (kind == LinkKind::Send)
    deliveredSend_ = &message;
  else
    queuedPosts_.push_back(message);
}

void HostRun::Answered(const LinkMessage& message, LRESULT result) {
  deliveredSend_ = nullptr;
  log_.Answer("pid=" + Number(message.senderPid) + " " + Number(message.message) + " " + std::to_string(result));
}

void HostRun::Handle(const LinkMessage& message) {
  // A sender that is not one of this host's programs may still name the program window or be
  // ignored. Only its hand-over is refused.
  const auto program = programs_.find(static_cast<pid_t>(message.senderPid));
  switch (message.message) {
    case kStarted:
      // The window from the latest 1585 (in wParam) or 1633 (in lParam) is the target of post and
      // send commands.
      programWindow_ = MakeHandle<HWND>(static_cast<uint32_t>(message.wParam));
      break;
    case kCostsWindow:
      programWindow_ = MakeHandle<HWND>(static_cast<uint32_t>(message.lParam));
      break;
    case kEnded:
      if (program != programs_.end()) program->second.announcedEnd = true;
      break;
    case kHandedOver:
      if (message.wParam != 1) break;  // a withdrawn document is only logged
      if (program == programs_.end()) {
        log_.Error("pid=" + Number(message.senderPid) + " is no program of this host: its document is not booked");
        break;
      }
      // A document handed over while another is booked (the booking serves messages
      // while it waits for a lock) waits for it.
      handedOver_.push_back(program->first);
      if (!booking_) BookHandedOver();
      break;
  }
}

void HostRun::BookHandedOver() {
  while (!handedOver_.empty()) {
    const pid_t pid = handedOver_.front();
    handedOver_.pop_front();
    const auto program = programs_.find(pid);
    // The program may have ended, and been erased by Ended, while an earlier booking was still
    // waiting.
    if (program == programs_.end())
      log_.Error("pid=" + std::to_string(pid) + " ended before its document was booked");
    else
      Book(program->second.started.folder);
  }
}

void HostRun::Book(const std::string& folder) {
  HandedOverDocument document{folder, ComputerName(), options_.dataFolder};
  // Without a mark, the refusal reason is why the mark could not be taken.
  std::string refusal = markError_;
  if (!mark_) {
    // Looked at only so that the refusal deletes the file that lay there.
    const std::string bookingPath = JoinPath(document.folder, "buchung." + document.computerName);
    std::string ignored;
    ReadProgramFile(bookingPath, kMaxBookingFileBytes, document.bookingFile, ignored);
    log_.Error(Format("%s not booked: %s", bookingPath, refusal));
  }
  // booking_ marks the folder as in use and makes Handle queue any hand-over that arrives during
  // the booking's waits.
  booking_ = folder;
  // Without a mark, the short-circuit skips the booking and goes straight to the refusal.
  const bool booked = mark_ && BookHandedOverDocument(document, *db_, log_, refusal, ServeMessagesUntil);
  booking_.reset();
  if (!booked) {
    RefuseHandedOverDocument(document, refusal, log_);
    DocumentAnswered(folder);
    return;
  }
  // With no hold time, the document is released at once and the folder may be removed.
  if (options_.hold.count() == 0) {
    ReleaseHandedOverDocument(document, log_);
    DocumentAnswered(folder);
    return;
  }
  // The timer keeps the loop serving messages and commands while the program waits.
  const UINT_PTR timer = nextTimer_++;
  held_.emplace(timer, document);
  SetTimer(window_, timer, static_cast<UINT>(options_.hold.count()), nullptr);
}

void HostRun::Release(UINT_PTR timer) {
  // The timer is killed first so that it fires only once. A timer id no longer held, such as one
  // already released by the release command, is ignored.
  KillTimer(window_, timer);
  const auto held = held_.find(timer);
  if (held == held_.end()) return;
  // The document is copied before the erase, and the erase comes before DocumentAnswered so that
  // the held entry does not keep its own folder in use.
  const HandedOverDocument document = held->second;
  held_.erase(held);
  ReleaseHandedOverDocument(document, log_);
  DocumentAnswered(document.folder);
}

void HostRun::DocumentAnswered(const std::string& folder) {
  // A folder is removed only when no running program, held booking or booking under way still
  // refers to it. QuitWhenDone then checks whether this was the last thing the run waited for.
  if (!IsInUse(folder)) RemoveFolder(folder);
  QuitWhenDone();
}

bool HostRun::IsInUse(const std::string& folder) const {
  if (booking_ == folder) return true;
  for (const auto& [pid, program] : programs_)
    if (program.started.folder == folder) return true;
  for (const auto& [timer, document] : held_)
    if (document.folder == folder) return true;
  return false;
}

void HostRun::RemoveFolder(const std::string& folder) {
  std::error_code ignored;
  // The path is converted to UTF-8 for the file system, and any error is ignored.
  std::filesystem::remove_all(Cp1252ToUtf8(folder), ignored);
}

void HostRun::ReadInput() {
  char buffer[4096];
  const ssize_t count = read(input_, buffer, sizeof buffer);
  // An interrupted or empty read is retried when the input is next readable. End of file, or any
  // other error, ends the input.
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (count > 0) {
    pendingInput_.append(buffer, static_cast<size_t>(count));
  } else {
    link_.Unwatch(input_);
    inputEnded_ = true;
    // A last line without a line end gets one, so the split below still takes it.
    if (!pendingInput_.empty()) pendingInput_ += '\n';
  }
  // Example: "quit\r\nrel" queues "quit" and leaves "rel" pending until more input or the end
  // arrives.
  for (size_t end; (end = pendingInput_.find('\n')) != std::string::npos; pendingInput_.erase(0, end + 1)) {
    std::string line = pendingInput_.substr(0, end);
    if (line.ends_with('\r')) line.pop_back();
    commands_.push_back(std::move(line));
  }
  // The commands run from the window procedure, on the main loop or inside any wait that serves
  // messages.
  if (!commands_.empty()) PostMessage(window_, kRunCommands, 0, 0);
  // The end of the input may be the last condition the run was waiting for.
  QuitWhenDone();
}

void HostRun::HearInputSoFar() {
  pollfd input{input_, POLLIN, 0};
  while (!inputEnded_ && poll(&input, 1, 0) == 1) ReadInput();
  RunCommands();
}

void HostRun::RunCommands() {
  // After a quit, the remaining lines are dropped without being run.
  while (!commands_.empty() && !quitting_) {
    const std::string line = std::move(commands_.front());
    commands_.pop_front();
    RunCommand(line);
  }
}

void HostRun::RunCommand(const std::string& line) {
  const std::string text = Utf8ToCp1252(line);
  std::string error;
  // A line with any character that does not survive the UTF-8 to 1252 round trip is not parsed, so
  // error stays empty and the log names the code page.
  const auto command = Cp1252ToUtf8(text) == line ? ParseHostCommand(text, error) : std::nullopt;
  if (!command) {
    log_.Error("command \"" + text + "\": " + (error.empty() ? "characters outside code page 1252" : error));
    return;
  }
  switch (command->kind) {
    case HostCommand::Kind::Post:
    case HostCommand::Kind::Send:
      ToProgramWindow(*command);
      break;
    case HostCommand::Kind::Neko:
      AddIncidentalCost(*command);
      break;
    case HostCommand::Kind::Release:
      // Setting the hold to zero also makes later bookings release at once. Release erases each
      // entry, so the loop empties held_.
      options_.hold = std::chrono::milliseconds{0};
      while (!held_.empty()) Release(held_.begin()->first);
      break;
    case HostCommand::Kind::Quit:
      // quitting_ stops RunCommands and keeps QuitWhenDone from posting a second quit.
      quitting_ = true;
      PostQuitMessage(0);
      break;
  }
}

void HostRun::ToProgramWindow(const HostCommand& command) {
  const std::string message = Number(command.message);
  // No 1585 or 1633 has arrived yet, so there is no target.
  if (!programWindow_) {
    log_.Error(message + " not delivered: no program has named its window yet");
    return;
  }
  const std::string target = "to=" + Number(HandleValue(programWindow_));
  if (command.kind == HostCommand::Kind::Post) {
    // The post goes into the program's queue, and the log records whether it was queued.
    const bool queued = link_.PostTo(programWindow_, command.message, 0, 0, false);
    log_.Message(target + " post " + message + " w=0 l=0 " + (queued ? "queued" : "not queued"));
    return;
  }
  log_.Message(target + " send " + message + " w=0 l=0");
  // The send's result is logged as the program's answer.
  const LRESULT result = link_.SendTo(programWindow_, command.message, 0, 0, false);
  log_.Answer("from=" + Number(HandleValue(programWindow_)) + " " + message + " " + std::to_string(result));
}

void HostRun::AddIncidentalCost(const HostCommand& command) {
  DbParams orderParams{options_.order};
  // The order is looked up by its number. With a firm, it is limited either through the order's
  // own #Firma column or, when that column is absent, through its order kind's firm.
  std::string orderSql = "SELECT ID FROM QVAuftrag WHERE Nummer = ?";
  if (!options_.firm.empty()) {
    orderSql += db_->HasColumn("QVAuftrag", "#Firma")
                    ? " AND \"#Firma\" = ?"
                    : " AND \"#Auftragsart\" IN (SELECT ID FROM QVAuftragsart WHERE \"#Firma\" = ?)";
    int64_t firm = 0;
    ScanInteger(options_.firm, firm);  // digits, checked with the command line
    orderParams.emplace_back(firm);
  }
  // ORDER BY ID with only the first row means that duplicate numbers resolve to the lowest ID.
  const auto order = db_->Execute(db_->FirstRowOnly(orderSql + " ORDER BY ID"), orderParams);
  if (!order || order->rows.empty()) {
    log_.Error("incidental cost not added: order " + options_.order + " not found");
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  // An empty text is stored as NULL.
  const DbParam text = command.text.empty() ? DbParam(DbNull{}) : DbParam(command.text);
  // The cost kind is bound twice, once for its own column and once for the subquery that copies
  // its #Abrechnungsart. The row gets today's local date and abgerechnet 0. Quantity and amount go
  // in as decimals in hundredths.
  const auto id = db_->InsertReturningId(
      "INSERT INTO QVNebenkosten (\"#Auftrag\", Datum, abgerechnet, \"#Nebenkostenart\", \"#Abrechnungsart\", "
      "Anzahl, Betrag, Text) VALUES (?, ?, 0, ?, (SELECT \"#Abrechnungsart\" FROM QVNebenkostenart WHERE ID = ?), "
      "?, ?, ?)",
      {order->rows[0][0], DbDate{today.tm_year + 1900, today.tm_mon + 1, today.tm_mday}, int64_t{command.costKind},
       int64_t{command.costKind}, DbDecimal{command.quantity}, DbDecimal{command.amount}, text});
  if (!id) {
    // The reason logged is the session's first error, when it has one.
    log_.Error("incidental cost not added: " +
               (db_->Errors().empty() ? std::string("database error") : db_->Errors().front().message));
    return;
  }
  log_.Booking("incidental cost " + std::to_string(*id) + " added to order " + options_.order);
}

void HostRun::Ended(pid_t pid) {
  const auto program = programs_.find(pid);
  if (program == programs_.end()) return;
  int status = 0;
  // Until waitpid reaps the process, the watch stays and a later call tries again. An unknown pid
  // is ignored.
  if (waitpid(pid, &status, WNOHANG) != pid) return;
  link_.Unwatch(program->second.started.exitWatch);
  close(program->second.started.exitWatch);
  // Example: "pid=42 ended: exit=0 1586=yes".
  const std::string ended = "pid=" + std::to_string(pid) + " ended: " + ExitText(status) +
                            (program->second.announcedEnd ? " 1586=yes" : " 1586=no");
  const std::string folder = program->second.started.folder;
  // The program is erased before IsInUse runs, so the program itself no longer keeps its folder.
  programs_.erase(program);
  // A booking still held keeps the folder until its release deletes "buchung".
  if (!IsInUse(folder)) RemoveFolder(folder);
  log_.Program(ended);
  QuitWhenDone();
}

void HostRun::QuitWhenDone() {
  // The run ends only once the programs were started, the input has ended, every program is
  // reaped, no booking is held or under way, and no quit is pending.
  if (programsStarted_ && inputEnded_ && programs_.empty() && held_.empty() && !booking_ && !quitting_) {
    quitting_ = true;
    PostQuitMessage(0);
  }
}

}  // namespace qv
