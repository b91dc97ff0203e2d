#pragma once
// The fixture of the calculation fields' tests: the window fixture, the form metrics, the
// program's box and status sinks, the controls and the calculation classes registered, and
// the archive of tests/data/calc.form. A form is opened modeless.

#include <gtest/gtest.h>

#include <string>

#include "base/tests/PipeTestSupport.h"
#include "calc/CalcRegistration.h"
#include "controls/ControlsRegistration.h"
#include "forms/FormsRegistration.h"
#include "forms/UIDialog.h"
#include "forms/UIRoot.h"
#include "forms/tests/FormMetrics.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/WindowAttributes.h"

namespace qv::test {

// A dialog that counts the times it got the focus itself.
class FocusCountingDialog : public CUIDialog {
 public:
  void PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) override {
    if (message == WM_SETFOCUS) ++focused;
    CUIDialog::PreWindowProc(message, wParam, lParam, result, handled);
  }
  int focused = 0;
};

class CalcFormTest : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    RegisterBaseStrings();
    RegisterFormsFramework();
    RegisterControls();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_CALC_FIXTURE), 0);
  }
  static void TearDownTestSuite() { FreeUIDescriptions(); }

  void SetUp() override {
    WindowTest::SetUp();
    RegisterControls();  // the kernel's menus went with the last test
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

  ScopedFormMetrics metrics;
  RecordingSink box{"box", MSGCHANNEL_BOX};
  RecordingSink status{"status", MSGCHANNEL_STATUS};
  CMsgPipeHandler handler;
  FocusCountingDialog dialog;
};

}  // namespace qv::test
