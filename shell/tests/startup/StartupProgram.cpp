// A program that starts the shell as the billing program would, with a frame that only
// records what start-up asks of it on standard error ("frame ..."), and message boxes,
// messages, help requests and the VAT rate chosen recorded there too ("box ...",
// "message ...", "help ...", "vat ..."). QV_TEST_PROGRAM_DIR names the program's folder;
// QV_TEST_INIT "missing" leaves the edition without its parameter callback, "fail" makes
// the callback fail.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/BaseStrings.h"
#include "base/MsgPipe.h"
#include "controls/ControlsRegistration.h"
#include "controls/UIDBCombo.h"
#include "data/DataStrings.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "forms/FormsRegistration.h"
#include "platform/hostlink/WindowLink.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Message.h"
#include "platform/win32/StandardControlRegistration.h"
#include "platform/win32/WindowStyles.h"
#include "shell/HelpFile.h"
#include "shell/HostLink.h"
#include "shell/ShellStrings.h"
#include "shell/TBinApp.h"
#include "shell/UstRates.h"

namespace {

void Log(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

class RecordingFrame : public MainFrameLink {
 public:
  bool CreateMainWindow(const CString& title) override {
    Log("frame title " + std::string(title));
    if (!window_.CreateEx(0, "STATIC", title, WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0)) return false;
    Log("window " + std::to_string(qv::HandleValue(window_.m_hWnd)));
    // The run ends as soon as start-up is over.
    PostQuitMessage(0);
    return true;
  }
  CWnd* GetWindow() override { return &window_; }
  CUIDBCombo* GetAuftragCombo() override { return &auftragCombo_; }
  bool SetAuftrag(const CString& nummer) override {
    LogAuftragCondition();
    Log("frame field 1 " + std::string(nummer));
    return true;
  }
  void OnMainFieldChanged(int field) override { Log("frame changed " + std::to_string(field)); }
  void FocusField(int field) override { Log("frame focus " + std::to_string(field)); }

 private:
  // The chooser's where clause as start-up left it, with the numbers bound.
  void LogAuftragCondition() {
    const qv::DBComboCondition& where = auftragCombo_.GetWhereClause();
    if (where.sql.empty()) return;
    std::string line = "frame condition " + where.sql;
    for (const qv::DbParam& param : where.params)
      if (const auto* number = std::get_if<int64_t>(&param)) line += " [" + std::to_string(*number) + "]";
    Log(line);
  }

  CWnd window_;
  CUIDBCombo auftragCombo_;
};

// Logs every box; the first box that offers help gets "Hilfe" pressed once.
class LoggingResponder : public qv::Responder {
 public:
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    if (call.kind != "MessageBox") return std::nullopt;
    Log("box " + call.caption + ": " + call.text);
    for (const qv::BlockingChoice& choice : call.choices) {
      if (choice.id != IDHELP || helpPressed_) continue;
      helpPressed_ = true;
      return qv::BlockingAnswer{IDHELP, choice.label};
    }
    return std::nullopt;
  }

 private:
  bool helpPressed_ = false;
};

// Logs which topic of which help file was asked for, as "help <file> <topic>".
class LoggingHelpViewer : public HelpViewer {
 public:
  int Show(const CString& path, DWORD_PTR data, UINT) override {
    Log("help " + std::string(path) + " " + std::to_string(data));
    return 1;
  }
};

// Every message of the pipe, as "message <kind>: <text>".
class LoggingSink : public CMsgPipeBase {
 public:
  LoggingSink() : CMsgPipeBase(MSGCHANNEL_ALL) {}
  int32_t Put(CMSGPacket& packet) override {
    Log("message " + std::to_string(packet.kind) + ": " + std::string(packet.text));
    return packet.answer;
  }
};

}  // namespace

int main(int argc, char** argv) {
  qv::RegisterStandardControls();
  RegisterBaseStrings();
  RegisterDataStrings();
  RegisterFormsFramework();
  RegisterControls();
  RegisterShellStrings();
  LoggingResponder responder;
  qv::SetResponder(&responder);
  LoggingHelpViewer helpViewer;
  SetHelpViewer(&helpViewer);
  LoggingSink sink;
  CTMsgPipeHandler::GetCurrent().AddPipe(&sink, 0xFF, 1, MSGCHANNEL_ALL);

  static FeeOrdinanceDescriptor descriptor;
  descriptor.stateCode = "HB";
  descriptor.stateName = "Bremen";
  descriptor.ordinanceKind = 9;
  descriptor.ordinanceDate = 0xED92;
  descriptor.maxPositions = 580;
  const char* init = std::getenv("QV_TEST_INIT");
  const std::string initMode = init != nullptr ? init : "";
  if (initMode == "fail") {
    descriptor.initCallback = [](FeeOrdinanceDescriptor::Parameters&) { return 1; };
  } else if (initMode != "missing") {
    descriptor.initCallback = [](FeeOrdinanceDescriptor::Parameters& destination) {
      destination = descriptor.parameters;
      return 0;
    };
  }
  EditionSetup edition{&descriptor, [](int16_t kind) { return CString(kind == 9 ? "Bremen" : ""); }};

  qv::WindowLink link;
  CTBinApp app(
      "tarvo4", edition, [] { return std::make_unique<RecordingFrame>(); },
      [&link](HWND host) { return ConnectHost(link, host); }, std::vector<std::string>(argv + 1, argv + argc));
  if (const char* folder = std::getenv("QV_TEST_PROGRAM_DIR")) app.SetModulePath(CString(folder) + "/tarvo4");
  const int exitCode = AfxWinMain();
  // The rate chosen at start-up shows that the office's parameters were read.
  Log("vat " + std::to_string(GetChosenUstSatz()));
  return exitCode;
}
