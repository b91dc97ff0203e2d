#pragma once
// The fixture of the form tests: the window fixture, the form metrics, the program's box
// and status sinks, and the archive "probe.zae" of tests/data/probe.form. The field class
// registered as "CEditDrop" is an edit that raises Modify when typed into and reads a
// whole number: empty answers 1, any other text -1 with "Keine ganze Zahl".

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "forms/FormsRegistration.h"
#include "forms/UICWnd.h"
#include "forms/UIClassFactory.h"
#include "forms/UIDialog.h"
#include "forms/UIInputError.h"
#include "forms/UIRoot.h"
#include "forms/tests/FormMetrics.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/runtime/Scan.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/StandardControls.h"

namespace qv::test {

class TestEdit : public CUICWnd {
 public:
  static CUIWnd* Create() { return new TestEdit; }
  UICreateFunction GetCreateFunction() const override { return &TestEdit::Create; }

  void OnCmd(CZANCmd& cmd) override {
    if (cmd.GetId() == kCmdLeaveField && log) log->push_back("leave " + std::to_string(GetDlgCtrlID()));
    if (cmd.GetId() == kCmdCommandReflect && static_cast<CZANCmd_WM_COMMAND_Reflect&>(cmd).code == EN_CHANGE)
      NotifyChild(kNotifyModify);
    CUICWnd::OnCmd(cmd);
  }
  int GetValue(CFeldInhalt& value) override {
    CString text;
    CWnd::GetWindowText(text);
    if (text.IsEmpty()) return 1;
    int64_t number = 0;
    const qv::ScanResult scan = qv::ScanInteger(text.GetString(), number);
    if (!scan.ok || scan.end != static_cast<size_t>(text.GetLength())) {
      SetInputErrorText("Keine ganze Zahl");
      return -1;
    }
    value.SetText(text);
    return 0;
  }
  int Validate() override {
    if (validation != 0) SetInputErrorText("Wert fragw\xFCrdig");
    return validation;
  }

  int validation = 0;
  std::vector<std::string>* log = nullptr;
  int SetValue(const CFeldInhalt& value) override {
    CWnd::SetWindowText(value.GetText());
    return 0;
  }
};

// A dialog whose values are the field data of its children 101 and up.
class DataDialog : public CUIDialog {
 public:
  DataDialog() : CUIDialog(&data) { data.values.resize(10); }
  int GetValueIndex(int32_t ctrlId) override {
    return ctrlId >= firstBound && ctrlId < 110 ? ctrlId - 101 : -1;
  }
  int OnReturnField(int index) override {
    returnCalls.push_back(index);
    log.push_back("return " + std::to_string(index));
    return index == 3 ? 5 : 0;
  }
  void OnCmd(CZANCmd& cmd) override {
    if (cmd.GetId() == kCmdDataExchangeComplete) {
      const auto& complete = static_cast<CZANCmd_UIDataExchangeComplete&>(cmd);
      log.push_back("complete " + std::to_string(complete.save) + " " + std::to_string(complete.ctrlId));
      nestedAnswer = UpdateData(FALSE, 0);
    }
    if (cmd.GetId() == kCmdKeyFromCol) log.push_back("key " + std::to_string(static_cast<CZANCmd_KeyFromCol&>(cmd).key));
    CUIDialog::OnCmd(cmd);
  }
  CFeldInhalt& Value(int32_t ctrlId) { return data.values[static_cast<size_t>(ctrlId - 101)]; }
  // Runs once the modal loop shows the form, after the queued input.
  void PostWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool handled) override {
    CUIDialog::PostWindowProc(message, wParam, lParam, result, handled);
    if (message == WM_SHOWWINDOW && wParam && whenShown) std::exchange(whenShown, nullptr)(*this);
  }

  std::function<void(DataDialog&)> whenShown;

  CUIData data;
  std::vector<int> returnCalls;
  std::vector<std::string> log;
  int nestedAnswer = 0;
  int32_t firstBound = 101;  // the controls from here to 109 have values
};

class FormTest : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    RegisterBaseStrings();
    RegisterFormsFramework();
    GetUIClassFactory().RegisterClass(&TestEdit::Create, "CEditDrop");
    ASSERT_EQ(LoadUIDescription(QV_FORMS_FIXTURE_DIR "/probe.zae"), 0);
  }
  static void TearDownTestSuite() { FreeUIDescriptions(); }

  void SetUp() override {
    WindowTest::SetUp();
    MSG left;  // a quit request another test left would end the first modal loop
    while (::PeekMessage(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
    CTMsgPipeHandler::SetCurrent(&handler);
    CMsgPipeHandler::GetPacket() = CMSGPacket{};
    handler.AddPipe(&box, 92, 100, 0);
    handler.AddPipe(&status, 3, 99, 0);
  }
  void TearDown() override {
    CTMsgPipeHandler::SetCurrent(nullptr);
    WindowTest::TearDown();
  }

  // Handles everything waiting in the queue, keys through the dialog's navigation.
  static void PumpDialog(HWND dialog) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT || ::IsDialogMessage(dialog, &msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }

  // The form "F" made as a window of the dialog object (not run modally).
  void Open(DataDialog& dialog, LPCTSTR form = "F") { ASSERT_EQ(dialog.AttachDescription(form, nullptr), 0); }
  static TestEdit& Field(DataDialog& dialog, int32_t ctrlId) {
    return *dynamic_cast<TestEdit*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, ctrlId)));
  }
  static CString TextOf(DataDialog& dialog, int32_t ctrlId) {
    CString text;
    CWnd::FromHandle(::GetDlgItem(dialog.m_hWnd, ctrlId))->GetWindowText(text);
    return text;
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls) texts.emplace_back(packet.text.GetString());
    return texts;
  }

  ScopedFormMetrics metrics;
  RecordingSink box{"box", MSGCHANNEL_BOX};
  RecordingSink status{"status", MSGCHANNEL_STATUS};
  CMsgPipeHandler handler;
};

}  // namespace qv::test
