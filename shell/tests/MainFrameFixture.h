#pragma once
// The main frame's fixture: the engine's office database with the order "A-11" chosen, the
// window kernel, the program's forms, an application object with a per-user file and a
// host that records what it is sent, and a frame made as start-up makes it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/CalcRegistration.h"
#include "calc/RechMainDialog.h"
#include "controls/ControlsRegistration.h"
#include "engine/EngineServices.h"
#include "engine/NekoListe.h"
#include "engine/tests/EngineTestSupport.h"
#include "forms/FormsRegistration.h"
#include "forms/UIRoot.h"
#include "forms/tests/FormMetrics.h"
#include "platform/mfc/WinThread.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/system/Profile.h"
#include "platform/win32/Menu.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/WindowTree.h"
#include "shell/AnsatzLoader.h"
#include "shell/MainFrame.h"
#include "shell/ProgramResources.h"
#include "shell/QvAppBase.h"

namespace qv::test {

// What the frame sends and posts to the host, as "<message> <wParam> <lParam> front=<0|1>".
class RecordingHost : public HostLink {
 public:
  explicit RecordingHost(std::vector<std::string>& log) : log_(log) {}
  bool Post(UINT message, WPARAM wParam, LPARAM lParam, bool toFront) override {
    Log("post", message, wParam, lParam, toFront);
    return true;
  }
  bool Probe() override { return true; }
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam, bool toFront) override {
    Log("send", message, wParam, lParam, toFront);
    return 0;
  }
  void Publish(HWND) override {}

 private:
  void Log(const char* kind, UINT message, WPARAM wParam, LPARAM lParam, bool toFront) {
    log_.push_back(std::string(kind) + " " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                   std::to_string(lParam) + " front=" + (toFront ? "1" : "0"));
  }
  std::vector<std::string>& log_;
};

// Runs a script on a modal dialog once its loop dispatches the script's message: post it
// before the command that opens the dialog. The dialog is the shown top-level window with a
// control of the id.
class ModalScript : public CWnd {
 public:
  ModalScript() { CreateEx(0, "Plain", "script", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr); }
  ~ModalScript() override { DestroyWindow(); }
  void WhenModal(int controlId, std::function<void(HWND dialog)> script) {
    controlId_ = controlId;
    script_ = std::move(script);
    PostMessage(kRun);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRun && script_) {
      found_ = nullptr;
      ::EnumWindows(&Find, reinterpret_cast<LPARAM>(this));
      if (found_ == nullptr && ++tries_ < kMaxTries) {  // not shown yet
        PostMessage(kRun);
        return 0;
      }
      tries_ = 0;
      std::exchange(script_, nullptr)(found_);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  // A form that shows once its loop is idle is found before it shows.
  static BOOL Find(HWND window, LPARAM self) {
    auto* script = reinterpret_cast<ModalScript*>(self);
    if (::IsWindowEnabled(window) && ::GetDlgItem(window, script->controlId_) != nullptr) script->found_ = window;
    return TRUE;
  }

  static constexpr UINT kRun = WM_APP + 7;
  static constexpr int kMaxTries = 100;
  int controlId_ = 0;
  int tries_ = 0;
  HWND found_ = nullptr;
  std::function<void(HWND)> script_;
};

// The program's own loop: keys pass the windows' pre-translation, so Escape, Tab and Enter
// reach the main form's dialog manager as they do in the program.
inline void PumpAsTheProgram() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) AfxPumpMessage();
}

// The window fixture's set-up and tear-down, for a fixture that has another base.
class WindowKernel : public WindowTest {
 public:
  void Start() { SetUp(); }
  void Stop() { TearDown(); }
  void Pump() { WindowTest::Pump(); }
  void TestBody() override {}
};

class MainFrameTest : public EngineTest {
 protected:
  static constexpr const char* kTitle = "Bremen, Dezember 2018";

  static void SetUpTestSuite() {
    RegisterFormsFramework();
    RegisterControls();
    RegisterCalcClasses();
    RegisterMainFrameMessages();
    ASSERT_EQ(LoadUIDescription(QV_SHELL_FRAME_FORMS), 0);
  }
  static void TearDownTestSuite() { FreeUIDescriptions(); }

  void SetUp() override {
    EngineTest::SetUp();
    kernel.Start();
    RegisterControls();  // the kernel's menus went with the last test
    RegisterProgramResources();
    RegisterEditionResources();
    SetResourceFolder(QV_PROGRAM_PICTURES);
    SetProgramDir(program.Path().c_str());
    std::filesystem::create_directories(program.Path("install"));
    WriteInstallationFile("");
    GetZanParaAccess().SetIniFile('U', program.Path("user.ini").c_str());
    ForgetUserIniPathForTests();
    AddOrder();
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    SetNekoListe(&nebenkosten);
    app.SetHost(std::make_unique<RecordingHost>(hostLog));
    CRechMainDialog::SetAnsatzLoader([](int32_t nummer) { return static_cast<int>(LoadAnsatz(nummer, false)); });
  }

  void TearDown() override {
    frame.reset();
    CRechMainDialog::SetAnsatzLoader(nullptr);
    SetNekoListe(nullptr);
    app.SetHost(nullptr);
    GetZanParaAccess().SetIniFile('U', "");
    ForgetUserIniPathForTests();
    SetResourceFolder({});
    kernel.Stop();
    EngineTest::TearDown();
  }

  // The installation file with GLOBAL keys beside those every test needs.
  void WriteInstallationFile(const std::string& keys) {
    WriteBytes(program.Path("install/QVHB1218.INI"),
               "[GLOBAL]\r\nSS=160\r\n" + keys + "[MG_GLOBAL]\r\nMA/I=Meister;;60.00;0\r\n");
    ForgetInstallationFileForTests();
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
  }

  CMainFrame& MakeFrame() {
    frame = std::make_unique<CMainFrame>(descriptor.parameters);
    EXPECT_TRUE(frame->CreateMainWindow(CString(kTitle)));
    app.m_pMainWnd = frame.get();
    kernel.Pump();
    return *frame;
  }

  // Closes the frame as the user does.
  void Close() {
    frame->SendMessage(WM_CLOSE);
    kernel.Pump();
  }

  HMENU Menu() const { return ::GetMenu(frame->m_hWnd); }
  CRechMainDialog& Form() const { return *frame->GetMainForm(); }
  std::string Profile(const char* section, const char* key) {
    return ReadProfileValue(program.Path("user.ini"), section, key).value_or("-");
  }

  WindowKernel kernel;
  ScopedFormMetrics metrics;
  TempDir program;
  ScopedEnv config{"XDG_CONFIG_HOME", program.Path()};
  CNekoListe nebenkosten;
  std::vector<std::string> hostLog;
  CQvAppBase app{"tarvo4"};
  std::unique_ptr<CMainFrame> frame;
};

}  // namespace qv::test
