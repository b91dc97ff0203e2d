#pragma once
// The fixture of the position dialogs' tests: the form metrics, the controls registered,
// the archive "rechpar.zae" of tests/data/rechpar.form, an in-memory calculation store
// whose header has UE 1 and UN 0, a refresh that counts, and a message sink that logs
// every message as "<kind>: <text>" and answers the questions from a script.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/BaseStrings.h"
#include "base/MsgPipe.h"
#include "calc/AnsatzAnzeige.h"
#include "controls/ControlsRegistration.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "forms/FormsRegistration.h"
#include "forms/UIRoot.h"
#include "forms/tests/FormMetrics.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Message.h"
#include "platform/win32/WindowAttributes.h"

namespace qv::test {

class ScriptedSink : public CMsgPipeBase {
 public:
  ScriptedSink(int32_t channel, std::vector<std::string>& log, std::vector<CMSGPacket>& packets,
               std::deque<int32_t>& answers)
      : CMsgPipeBase(channel), log_(log), packets_(packets), answers_(answers) {}

  int32_t Put(CMSGPacket& packet) override {
    if (packet.answer != -1) return packet.answer;
    log_.push_back(KindName(packet.kind) + ": " + packet.text.GetString());
    packets_.push_back(packet);
    packet.answer = packet.defaultIndex;
    if (packet.kind == MSG_QUESTION && !answers_.empty()) {
      packet.answer = answers_.front();
      answers_.pop_front();
    }
    return packet.answer;
  }

 private:
  static std::string KindName(int32_t kind) {
    switch (kind) {
      case MSG_STATUSLINE: return "status";
      case MSG_ERROR: return "error";
      case MSG_QUESTION: return "question";
      case MSG_ACK: return "ack";
      default: return std::to_string(kind);
    }
  }

  std::vector<std::string>& log_;
  std::vector<CMSGPacket>& packets_;
  std::deque<int32_t>& answers_;
};

class CountingRefresh : public AnsatzAnzeige {
 public:
  void RefreshAnsatzAnzeige() override { ++count; }
  int count = 0;
};

// A dialog that runs a script in its modal loop once it is shown (so mouse input reaches
// it).
template <class Dialog>
class Scripted : public Dialog {
 public:
  using Dialog::Dialog;
  void PostWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool handled) override {
    Dialog::PostWindowProc(message, wParam, lParam, result, handled);
    if (message == WM_SHOWWINDOW && wParam && whenShown) this->PostMessage(kRunScript);
    if (message == kRunScript && whenShown) std::exchange(whenShown, nullptr)();
  }
  std::function<void()> whenShown;

 private:
  static constexpr UINT kRunScript = WM_APP + 1;
};

class RechParFormTest : public WindowTest {
 protected:
  static constexpr int32_t kAnswerYes = 0;
  static constexpr int32_t kAnswerNo = 1;

  static void SetUpTestSuite() {
    RegisterBaseStrings();
    RegisterFormsFramework();
    RegisterControls();
    ASSERT_EQ(LoadUIDescription(QV_CALC_RECHPAR_FIXTURE), 0);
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
    SetCurrentRechAnsatz(&store);
    SetKopfUE(true);
    SetKopfUN(false);
    SetAnsatzAnzeige(&refresh);
  }
  void TearDown() override {
    SetAnsatzAnzeige(nullptr);
    SetCurrentRechAnsatz(nullptr);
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
  // A click of the form's button with the id.
  static void Command(CWnd& dialog, UINT id) {
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, id)));
    PumpDialog(dialog.m_hWnd);
  }
  static std::string TextOf(CWnd& dialog, int id) { return GetWindowTextString(::GetDlgItem(dialog.m_hWnd, id)); }
  static void SetText(CWnd& dialog, int id, const char* text) { ::SetWindowText(::GetDlgItem(dialog.m_hWnd, id), text); }
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
  // Fills the calculation with blocks of another type up to its 500.
  void FillStore() {
    const uint8_t data[1] = {1};
    for (int32_t serial = 1; store.GetBlockCount() < CRechAnsatz::kMaxBlocks; ++serial)
      ASSERT_EQ(store.PutBlock(99, serial, data, 1), 0);
  }

  ScopedFormMetrics metrics;
  std::vector<std::string> log;
  std::vector<CMSGPacket> packets;
  std::deque<int32_t> answers;
  ScriptedSink box{MSGCHANNEL_BOX, log, packets, answers};
  ScriptedSink status{MSGCHANNEL_STATUS, log, packets, answers};
  CMsgPipeHandler handler;
  CRechAnsatz store;
  CountingRefresh refresh;
};

}  // namespace qv::test
