#pragma once
// Framework windows for tests that record what they see: a panel that creates its window
// in PrepareCreate and its described children in WM_CREATE, and an edit over the kernel's
// edit. Each records its commands, hooks and references under its name.

#include <string>
#include <vector>

#include "forms/UICtrlGroup.h"
#include "forms/UIWndOf.h"
#include "platform/win32/Window.h"

namespace qv::test {

struct Trace {
  std::vector<std::string> events;
  // Hooks and references are recorded only while this message is the innermost one being
  // handled (0: never).
  UINT message = 0;
  std::vector<UINT> handling;
  int deleted = 0;
  bool Watched() const { return message && !handling.empty() && handling.back() == message; }
};

Trace& TheTrace();

std::string Hex(int32_t id);

template <class Self>
class TraceWindow : public CUIWndOf<CWnd> {
 public:
  ~TraceWindow() override { ++TheTrace().deleted; }
  static CUIWnd* CreateUIObject() { return new Self; }
  UICreateFunction GetCreateFunction() const override { return &TraceWindow::CreateUIObject; }

  std::string Name(const CZANCmd* cmd = nullptr) const {
    const CUICtrl* description = GetDescription();
    if (!description && cmd && cmd->GetId() == kCmdCreate) description = static_cast<const CUICreatePara*>(cmd)->description;
    if (description && description->GetName().IsEmpty()) return "c" + std::to_string(description->GetCtrlId());
    if (description && !description->GetName().IsEmpty()) return std::string(std::string_view(description->GetName()));
    return "c" + std::to_string(GetDlgCtrlID());
  }

  void OnCmd(CZANCmd& cmd) override {
    const int32_t id = cmd.GetId();
    // Lookups, reflected notifications, sizes and layout are left out.
    if (id != kCmdGetCmdTarget && id != kCmdGetCUIWnd && id != kCmdCommandReflect && id != kCmdSize &&
        id != kCmdSheetSize && id != kCmdApplyLayout)
      TheTrace().events.push_back(Name(&cmd) + " " + Hex(id) + (cmd.IsHandled() ? " handled" : ""));
    CUIWndOf<CWnd>::OnCmd(cmd);
  }
  using CUIWndOf<CWnd>::OnChildNotify;
  void OnChildNotify(CZANCmdChildNotify& notify) override {
    TheTrace().events.push_back(Name() + " notify " + Hex(notify.GetId()));
    CUIWndOf<CWnd>::OnChildNotify(notify);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    Trace& trace = TheTrace();
    trace.handling.push_back(message);
    const LRESULT result = HookedWindowProc(message, wParam, lParam);
    // The object may be gone now: only the trace from here.
    trace.handling.pop_back();
    if (message == WM_KEYDOWN) trace.events.push_back("WM_KEYDOWN returned");
    return result;
  }
  void AddRef() override {
    if (TheTrace().Watched()) TheTrace().events.push_back(Name() + " AddRef");
    CUIWndOf<CWnd>::AddRef();
  }
  void Release() override {
    if (TheTrace().Watched()) TheTrace().events.push_back(Name() + " Release");
    CUIWndOf<CWnd>::Release();
  }
  void PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) override {
    ++preCount;
    if (TheTrace().Watched()) TheTrace().events.push_back(Name() + " Pre");
    CUIWndOf<CWnd>::PreWindowProc(message, wParam, lParam, result, handled);
  }
  LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (TheTrace().Watched()) TheTrace().events.push_back(Name() + " Default");
    return static_cast<Self*>(this)->Default(message, wParam, lParam);
  }
  void PostWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool handled) override {
    if (TheTrace().Watched()) TheTrace().events.push_back(Name() + " Post");
    if (message == WM_KEYDOWN) TheTrace().events.push_back("Post WM_KEYDOWN");
    CUIWndOf<CWnd>::PostWindowProc(message, wParam, lParam, result, handled);
  }

  int preCount = 0;

 protected:
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return CUIWndOf<CWnd>::DefaultWindowProc(message, wParam, lParam);
  }

};

// A window of its own whose described children are made in WM_CREATE.
class TracePanel : public TraceWindow<TracePanel> {
 public:
  int PrepareCreate(CUICreatePara& cmd) override;
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
};

// The kernel's edit; with destroyOnKeyDown it destroys its window in its own WM_KEYDOWN.
class TraceEdit : public TraceWindow<TraceEdit> {
 public:
  int PrepareCreate(CUICreatePara& cmd) override;
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
  bool destroyOnKeyDown = false;
};

// Registers TracePanel and TraceEdit under their names in the global factory.
void RegisterTraceWindows();

// Builders of descriptions.
CUICtrl* Control(int32_t id, const char* uiClass = "TraceEdit", const char* name = "");
CUICtrlGroup* Group(int32_t id, const char* uiClass, const char* name, std::initializer_list<CUICtrl*> members);

}  // namespace qv::test
