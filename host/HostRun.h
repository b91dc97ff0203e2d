#pragma once
// `quovel run`: the host's side of billing one order. A hidden host window is published
// on the link; each program starts with the host's command line and a private folder.
// The run logs every message from its programs and their answers, books each document
// a program of its own hands over (holding "buchung" for the hold time while it goes on
// serving, also when the program ends meanwhile: its folder is removed after the release;
// one document at a time, serving too while a booking waits for another process's lock),
// takes commands from its input (see HostCommand.h) and logs each program's end.

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/DocumentBooking.h"
#include "host/HostCommand.h"
#include "host/HostLog.h"
#include "host/ProgramStart.h"
#include "host/RunningHostMark.h"
#include "platform/db/DbSession.h"
#include "platform/hostlink/WindowLink.h"

namespace qv {

struct RunOptions {
  std::string dataFolder;              // holds office.db and quovel.udl (local path, 1252)
  std::string order;                   // the order number
  std::string firm;                    // digits; empty for none
  std::string user;
  std::vector<std::string> programs;   // local paths, 1252; each is started once
  std::chrono::milliseconds hold{0};   // how long "buchung" stays after a booking
};

class HostRun {
 public:
  // log: the run's log (UTF-8 lines); input: the descriptor the commands come from.
  HostRun(RunOptions options, int input, std::ostream& log);
  ~HostRun();
  HostRun(const HostRun&) = delete;
  HostRun& operator=(const HostRun&) = delete;

  // Runs until "quit" (heard from the start on, also while the start waits for a lock), or
  // until the input has ended, the programs it started have ended and no booking is held.
  // 0, or 1 when the run cannot start (the reason goes to `err`).
  int Run(std::ostream& err);

 private:
  struct Program {
    StartedProgram started;
    bool announcedEnd = false;  // its 1586 came
  };

  static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Arrived(const LinkMessage& message, LinkKind kind);
  void Answered(const LinkMessage& message, LRESULT result);
  void Handle(const LinkMessage& message);
  // Books the documents handed over, one at a time, in the order they came.
  void BookHandedOver();
  void Book(const std::string& folder);
  void Release(UINT_PTR timer);
  // After the program's document was answered: the folder of a program that ended
  // meanwhile, kept for the answer, is removed.
  void DocumentAnswered(const std::string& folder);
  // Whether a running program or a held booking still needs the program folder.
  bool IsInUse(const std::string& folder) const;
  static void RemoveFolder(const std::string& folder);
  void ReadInput();
  // Reads and runs what the input holds now, without waiting for more.
  void HearInputSoFar();
  void RunCommands();
  void RunCommand(const std::string& line);
  void ToProgramWindow(const HostCommand& command);
  void AddIncidentalCost(const HostCommand& command);
  void Ended(pid_t pid);
  void QuitWhenDone();

  RunOptions options_;
  int input_;
  HostLog log_;
  WindowLink link_;
  std::unique_ptr<DbSession> db_;
  // While the run lives: what it has aside is not taken for a leftover.
  std::unique_ptr<RunningHostMark> mark_;
  std::string markError_;  // why there is no mark
  HWND window_ = nullptr;
  HWND programWindow_ = nullptr;  // named by the latest 1585 or 1633
  std::map<pid_t, Program> programs_;
  // Posts of other processes that wait in the queue, oldest first, and the send being
  // delivered: who sent what reaches the window procedure through them.
  std::deque<LinkMessage> queuedPosts_;
  const LinkMessage* deliveredSend_ = nullptr;
  std::string pendingInput_;
  std::deque<std::string> commands_;
  bool inputEnded_ = false;
  bool programsStarted_ = false;  // the end of the input ends the run only after that
  bool quitting_ = false;
  std::map<UINT_PTR, HandedOverDocument> held_;  // by the timer that releases each
  // The programs whose document waits for the booking under way, and that booking's folder.
  std::deque<pid_t> handedOver_;
  std::optional<std::string> booking_;
  UINT_PTR nextTimer_ = 1;
};

}  // namespace qv
