#pragma once
// A fixture for control tests: the kernel fixture with the standard controls
// registered, controls named in the logs, and the codes of their notifications
// (WM_COMMAND) written by name: "D COMMAND(101 EN_UPDATE)".

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/tests/support/KernelTest.h"

namespace qv::test {

class ControlTest : public KernelTest {
 protected:
  void SetUp() override;

  // A control of the class, named in logs, with the given window text.
  HWND Control(const char* className, const char* name, DWORD style, HWND parent, int id,
               RECT rect = {0, 0, 100, 20}, const char* text = "");
  // Names the notifications of a control made otherwise (a dialog's items, a combo box's edit).
  void NameCodesOf(int id, const char* className) { classes_[id] = className; }

  // Log() with the notification codes named.
  std::vector<std::string> NamedLog(std::initializer_list<UINT> messages) const;
  // The names of the notification codes the window named receiver got, in order.
  std::vector<std::string> CodesTo(const std::string& receiver) const;

 private:
  std::string Named(const std::string& line) const;

  std::map<int, std::string> classes_;  // control id: class
};

}  // namespace qv::test
