#pragma once
// The decision bar of the status area: offers a question's choices as buttons (command
// ids from 100) beside its text and waits until one is chosen. Headless the blocking-call
// responder answers it ("DecideBar"); shown live it appears as a small box.

#include <string_view>
#include <utility>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/win32/WindowTypes.h"

class CDecideBar {
 public:
  static constexpr int kFirstCommand = 100;

  CDecideBar(HWND window, CString text) : window_(window), text_(std::move(text)) {}

  // The 1-based index of the chosen button, or 0 when none was chosen. The default
  // button counts from 1; 0 names none.
  int DoModal(const std::vector<std::string_view>& choices, int defaultButton) const;

 private:
  HWND window_;
  CString text_;
};
