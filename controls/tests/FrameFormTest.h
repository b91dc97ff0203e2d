#pragma once
// The fixture of the frame controls' tests: the window fixture, the form metrics (7 × 13
// pixels a character), the frame controls registered, the archive "frame.zae" of
// tests/data/frame.form, a box sink on the test's message pipe, and a form that records
// the notifications its controls send it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "controls/FrameControlsRegistration.h"
#include "forms/FormsRegistration.h"
#include "forms/UIDialog.h"
#include "forms/UIRoot.h"
#include "forms/tests/FormMetrics.h"
#include "platform/mfc/tests/WindowTest.h"

namespace qv::test {

// A notification the form heard (Modify, Clicked, ModifyComplete) and the naming control's id.
using Heard = std::pair<int32_t, int>;

class RecordingForm : public CUIDialog {
 public:
  void OnCmd(CZANCmd& cmd) override {
    const int32_t id = cmd.GetId();
    if (id == kNotifyModify || id == kNotifyClicked || id == kNotifyModifyComplete) {
      const HWND control = static_cast<CZANCmdChildNotify&>(cmd).window;
      heard.emplace_back(id, ::GetDlgCtrlID(control));
      const CUIWnd* field = CUIWndFromHwnd(control);
      flagsHeard.push_back(field ? field->GetUIFlags() : 0);
    }
    CUIDialog::OnCmd(cmd);
  }
  void PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) override {
    if (message == WM_CONTEXTMENU && onContextMenu) onContextMenu();
    CUIDialog::PreWindowProc(message, wParam, lParam, result, handled);
  }

  std::vector<Heard> heard;
  std::vector<uint32_t> flagsHeard;  // the control's UI flags at each notification
  std::function<void()> onContextMenu;
};

class FrameFormTest : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    RegisterBaseStrings();
    RegisterFormsFramework();
    RegisterFrameControls();
    ASSERT_EQ(LoadUIDescription(QV_FRAME_FIXTURE_DIR "/frame.zae"), 0);
  }
  static void TearDownTestSuite() { FreeUIDescriptions(); }

  void SetUp() override {
    WindowTest::SetUp();
    CTMsgPipeHandler::SetCurrent(&handler);
    CMsgPipeHandler::GetPacket() = CMSGPacket{};
    handler.AddPipe(&box, 92, 100, 0);
  }
  // The form goes with its messages, so the controls the framework made are released.
  void TearDown() override {
    if (form.m_hWnd) form.DestroyWindow();
    CTMsgPipeHandler::SetCurrent(nullptr);
    WindowTest::TearDown();
  }

  // The form, shown, so that mouse input reaches it.
  void Open(LPCTSTR name) {
    ASSERT_EQ(form.AttachDescription(name, nullptr), 0);
    form.ShowWindow(SW_SHOW);
  }
  // The form's descendant with the id (the members of a sub-dialog included).
  HWND Item(int id) const {
    const CWnd* window = form.GetDescendantWindow(id);
    return window ? window->m_hWnd : nullptr;
  }
  template <class Control>
  Control& Get(int id) const {
    auto* control = dynamic_cast<Control*>(CUIWndFromHwnd(Item(id)));
    if (!control) throw std::runtime_error("no control " + std::to_string(id));
    return *control;
  }
  CString TextOf(int id) const { return qv::GetWindowTextString(Item(id)).c_str(); }
  // The control's value read through the framework: the answer and the value.
  static std::pair<int, CFeldInhalt> Read(CUIWnd& control) {
    CFeldInhalt value;
    const int answer = control.GetValue(value);
    return {answer, value};
  }
  static int Write(CUIWnd& control, const char* text) { return control.SetValue(CFeldInhalt(CString(text))); }
  // Sends the parent the control's notification, as the kernel's control does.
  void SendNotification(int id, WORD code) {
    ::SendMessage(form.m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
  }

  ScopedFormMetrics metrics;
  RecordingSink box{"box", MSGCHANNEL_BOX};
  CMsgPipeHandler handler;
  RecordingForm form;
};

}  // namespace qv::test
