#pragma once
// A small stand-in for a billing program, for the host's end-to-end tests only. It plays
// the program's side of the host's protocol: it starts from the host's command line,
// publishes its main window and posts 1585, hands documents over (exchange files,
// "buchung", 1584) and waits for their booking, answers 1589 and 1602, sends 1616 and
// 1633, and posts 1586 at its end, also on its fatal path.
//
// Commands come, one a line, through the named pipe "commands" in its folder:
//   handover <kind> [KEY=value]...  writes a document of the kind (0 final invoice, 2
//                                   partial invoice, ...) and hands it over; a KEY of the
//                                   booking file replaces its value, VZA and BUCHUNG lines
//                                   and extras are added in their places; reports "booked",
//                                   or "refused <the host's reason>"
//   nebenkosten                     sends 1616 and 1633
//   close                           closes the main window, which ends the program
//   fatal                           ends the program through a fatal error
// What it does goes to standard error, one line each: "testmodule[<pid>] <event>".

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostlink/WindowLink.h"
#include "platform/win32/Message.h"

namespace qv::test {

class TestModule {
 public:
  explicit TestModule(std::vector<std::string> args);  // 1252, after the program's name
  int Run();

 private:
  static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void ExitInstance();
  bool PostToHost(UINT message, WPARAM wParam, LPARAM lParam, bool toFront);
  LRESULT SendToHost(UINT message, WPARAM wParam, LPARAM lParam, bool toFront);
  void OpenCommands();
  void ReadCommands();
  void RunCommand(std::string_view line);
  void HandOver(const std::vector<std::string>& words);
  // Waits while "buchung" exists and the host can be reached; false when it cannot.
  bool WaitForBooking(const std::string& bookingPath);
  std::string ExchangePath(std::string_view name) const;
  void Log(std::string_view text) const;

  std::vector<std::string> args_;
  WindowLink link_;
  HWND main_ = nullptr;
  HWND host_ = nullptr;  // none with a host handle of 0
  std::string folder_;   // local path, 1252
  int commands_ = -1;
  int commandsWriter_ = -1;  // keeps the pipe from ending between writers
  std::string pendingInput_;
  std::deque<std::string> pendingCommands_;
};

}  // namespace qv::test
