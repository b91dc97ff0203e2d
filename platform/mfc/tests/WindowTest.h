#pragma once
// A fixture for tests of framework windows: a manual clock, the standard controls and a
// plain window class, and a clean kernel and handle map afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/tests/TemplateWriter.h"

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
  // Handles everything waiting in the queue as the program's message loop does: each
  // message is offered to its window's parents first, so a grid takes what its cell's
  // control is sent and a dialog its navigation keys.
  static void PumpAsProgram();

  ManualClock clock;
};

}  // namespace qv::test
