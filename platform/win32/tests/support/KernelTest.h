#pragma once
// A fixture for kernel tests: a manual clock, every window made during the test
// subclassed by a recorder (through the creation hook), readable message logs and
// a clean kernel afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/win32/Window.h"

namespace qv::test {

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A window of the class "Recorder" (DefWindowProc); its text names it in logs.
  HWND MakeWindow(const char* name, DWORD style, HWND parent = nullptr, int id = 0, RECT rect = {0, 0, 100, 20},
                  DWORD exStyle = 0, LPCSTR className = "Recorder");
  void Name(HWND window, std::string name) { names_[window] = std::move(name); }

  // The logged messages of the given kinds, one line each: the window's name and
  // the message, with its other window or code in brackets for focus, activation
  // and commands; each line indented by two spaces per message it was sent inside.
  std::vector<std::string> Log(std::initializer_list<UINT> messages) const;
  void ClearLog() { log_.clear(); }

  // Retrieves and dispatches everything waiting, through the dialog's
  // IsDialogMessage when one is given.
  void Pump(HWND dialog = nullptr);

  // Sees every message of a recorded window first; an answer stops it there.
  std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> onMessage;

  ManualClock clock;

 private:
  struct Entry {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int depth;
    std::string flags;  // of a WINDOWPOS, named when it was sent
  };

  static LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT SubclassHook(int code, WPARAM wParam, LPARAM lParam);
  std::string NameOf(HWND window) const;
  std::string Line(const Entry& entry) const;

  static KernelTest* current_;
  HHOOK hook_ = nullptr;
  std::map<HWND, WNDPROC> originalProcs_;
  std::map<HWND, std::string> names_;
  std::vector<Entry> log_;
  int depth_ = 0;
};

// The name of a message for logs: "CREATE" for WM_CREATE.
std::string MessageName(UINT message);
// The SWP_ flags by name: "SHOWWINDOW NOACTIVATE NOSIZE NOMOVE NOZORDER".
std::string PositionFlagNames(UINT flags);

}  // namespace qv::test
