#pragma once
// A fixture for tests of framework windows: a manual clock, small window classes of its
// own, and a clean kernel and handle map afterwards.
//
// "TestEdit" keeps a text and a selection (EM_SETSEL/EM_GETSEL) and answers DLGC_HASSETSEL;
// "msctls_statusbar32" (when the kernel has none) logs the pane texts it is given and keeps
// pane 0 as its window text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/WindowStyles.h"

namespace qv::test {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A plain top-level window (not a framework window).
  HWND MakeTopLevel(const char* title = "top", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // A plain child window.
  HWND MakeChild(HWND parent, int id, const char* className = "Plain", const char* text = "");
  // Handles everything waiting in the queue.
  void Pump();

  ManualClock clock;
};

// Each "pane text" the status bar stand-in was given: "<wParam>:<text>".
std::vector<std::string>& StatusBarLog();

// A standard dialog template with items, as the forms write them.
class TemplateWriter {
 public:
  TemplateWriter(DWORD style, short cx, short cy, const std::string& title);
  TemplateWriter& Item(const std::string& className, const std::string& title, WORD id, DWORD style, short x,
                       short y, short cx, short cy);
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void Word(WORD value);
  void Dword(DWORD value);
  void Text(const std::string& text);

  std::vector<BYTE> bytes_;
  size_t countAt_ = 0;
};

}  // namespace qv::test
