#pragma once
// The fixture of the edit and combo box tests: the window fixture, the form metrics, the
// program's box and status sinks, the edit controls registered, and the archive of
// tests/data/edits.form. A form is opened modeless on a dialog that logs what reaches it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "controls/EditControlsRegistration.h"
#include "forms/FormsRegistration.h"
#include "forms/UIDialog.h"
#include "forms/UIRoot.h"
#include "forms/tests/FormMetrics.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/RegisteredNames.h"

namespace qv::test {

// A dialog that logs child notifications, leaves and "zanError" as they reach it.
class LoggingDialog : public CUIDialog {
 public:
  void OnCmd(CZANCmd& cmd) override {
    const int32_t id = cmd.GetId();
    if (id >= kNotifyKillFocus && id <= kNotifyChangedOutside && id != kCmdKeyFromCol)
      notifications.push_back({id, static_cast<CZANCmdChildNotify&>(cmd).window});
    if (id == kCmdLeaveChild) ++leaves;
    CUIDialog::OnCmd(cmd);
  }
  void PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) override {
    static const UINT zanError = RegisterWindowMessage("zanError");
    if (message == zanError) errors.push_back({wParam, lParam});
    CUIDialog::PreWindowProc(message, wParam, lParam, result, handled);
  }
  // The codes of the notifications about one window.
  std::vector<int32_t> CodesFor(HWND window) const {
    std::vector<int32_t> codes;
    for (const auto& [code, from] : notifications)
      if (from == window) codes.push_back(code);
    return codes;
  }

  std::vector<std::pair<int32_t, HWND>> notifications;
  std::vector<std::pair<WPARAM, LPARAM>> errors;
  int leaves = 0;
};

class EditFormTest : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    RegisterBaseStrings();
    RegisterFormsFramework();
    RegisterEditControls();
    ASSERT_EQ(LoadUIDescription(QV_CONTROLS_EDIT_FIXTURE), 0);
  }
  static void TearDownTestSuite() { FreeUIDescriptions(); }

  void SetUp() override {
    WindowTest::SetUp();
    RegisterEditControls();  // the kernel's menus went with the last test
    CTMsgPipeHandler::SetCurrent(&handler);
    CMsgPipeHandler::GetPacket() = CMSGPacket{};
    handler.AddPipe(&box, 92, 100, 0);
    handler.AddPipe(&status, 3, 99, 0);
  }
  void TearDown() override {
    if (dialog.m_hWnd) dialog.DestroyWindow();
    CTMsgPipeHandler::SetCurrent(nullptr);
    WindowTest::TearDown();
  }

  void Open(LPCTSTR form) {
    ASSERT_EQ(dialog.AttachDescription(form, nullptr), 0);
    dialog.ShowWindow(SW_SHOW);
    PumpDialog();
  }
  // Handles everything waiting in the queue, keys through the dialog's navigation.
  void PumpDialog() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT || ::IsDialogMessage(dialog.m_hWnd, &msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  HWND Item(int id) const { return ::GetDlgItem(dialog.m_hWnd, id); }
  template <class Control>
  Control& Get(int id) const {
    return *dynamic_cast<Control*>(CUIWndFromHwnd(Item(id)));
  }
  static std::string Text(HWND window) { return qv::GetWindowTextString(window); }
  // Focuses the window and types the text through the queue.
  void TypeInto(HWND window, std::string_view text) {
    ::SetFocus(window);
    PumpDialog();
    qv::input::TypeText(text);
    PumpDialog();
  }
  void Press(UINT key) {
    qv::input::PressKey(key);
    PumpDialog();
  }

  ScopedFormMetrics metrics;
  RecordingSink box{"box", MSGCHANNEL_BOX};
  RecordingSink status{"status", MSGCHANNEL_STATUS};
  CMsgPipeHandler handler;
  LoggingDialog dialog;
};

}  // namespace qv::test
