#pragma once
// The application base shared by the maker's form programs: product information,
// message boxes through the message pipe, the form archive, the parameter files, the
// environment and preset answers of the installation-wide parameter file, the visual
// style and the pre-translation of messages.

#include <memory>
#include <optional>

#include "base/AppPath.h"
#include "base/ParaAccess.h"
#include "platform/mfc/WinApp.h"
#include "shell/ApplicationInfo.h"

class CzanApp : public CWinAppEx, public CZANParaAccess {
 public:
  explicit CzanApp(const char* applicationName);
  ~CzanApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Every framework box goes through the calling thread's message pipe.
  int DoMessageBox(LPCTSTR prompt, UINT type, UINT idPrompt) override;

  // The archive named (null: the program) with the extension ".zae"; 0 when it loaded.
  int LoadUiResourceFile(const char* name);
  // The style by name (null: the profile's "UI"/"UIStyle"); true when it names one.
  bool ApplyUiStyle(const char* name);
  std::optional<int> GetUiStyle() const { return uiStyle_; }

  // 54022: starts the remote-support program "$P/fernwartung" when it exists.
  afx_msg void OnRemoteSupport();

  ApplicationInfo& GetAppInfo() { return info_; }
  // The program file; tests and programs started under another name set it.
  const CString& GetModulePath() const { return modulePath_; }
  void SetModulePath(const CString& path) { modulePath_ = path; }

 protected:
  // Loads the program's archive when it lies in the program folder; a missing one is no
  // failure here.
  virtual BOOL LoadUiResources();
  // Sets the installation base and the parameter file of level 'G' when missing.
  virtual BOOL EnsureProgramParameters();
  virtual BOOL StartProductModule() = 0;

  // The exit steps, in order; each a step of its own so that their order can be watched.
  virtual void FreeForms();
  virtual void RemoveBoxSink();

  DECLARE_MESSAGE_MAP()

 private:
  void ApplyEnvironmentSection();
  void LoadPresetAnswersOfInstallation();

  ApplicationInfo info_;
  CString modulePath_;
  std::unique_ptr<CAppPath> appPath_;
  std::optional<int> uiStyle_;
  UINT zanCommand_ = 0;
};

// The wParam of "zanCommand" when its lParam keys a request (UiRequests.h).
inline constexpr WPARAM kZanCommandRequest = static_cast<WPARAM>(-1);
