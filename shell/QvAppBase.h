#pragma once
// The product's application base: the user object, the host window and its messages,
// window placements, the temporary folder and help.

#include <memory>

#include "data/QvUser.h"
#include "shell/HostLink.h"
#include "shell/ZanApp.h"

// Messages to the host window.
inline constexpr UINT kMsgModuleStarted = 1585;
inline constexpr UINT kMsgModuleEnded = 1586;

class CQvAppBase : public CzanApp {
 public:
  explicit CQvAppBase(const char* applicationName);
  ~CQvAppBase() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  // The help viewer shows the program's help file (no owner window).
  void WinHelpInternal(DWORD_PTR data, UINT command) override;

  // Null: no host; nothing is sent then. The engine reaches the same host.
  HostLink* GetHost() const { return host_.get(); }
  void SetHost(std::unique_ptr<HostLink> host);
  // Posts (answer 0) or sends the message to the host window; toFront brings it to the
  // front first.
  LRESULT SendToHost(UINT message, WPARAM wParam, LPARAM lParam, bool toFront, bool post);

  // The window's normal position from the profile's section ("Status", "Links",
  // "Rechts", "Oben", "Unten"); a hidden or minimised state shows it normally.
  BOOL RestorePlacement(CWnd* window, const char* section);
  void SavePlacement(CWnd* window, const char* section);

  CQvUser* GetUser() const { return user_.get(); }

 protected:
  BOOL StartProductModule() override;
  virtual void CleanupTemporaryFiles();
  virtual void ReleaseUser();

 private:
  std::unique_ptr<HostLink> host_;
  std::unique_ptr<CQvUser> user_;
};

// The running program's application base; null while there is none.
CQvAppBase* GetQvApp();
