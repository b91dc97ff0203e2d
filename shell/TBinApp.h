#pragma once
// The program object: turns the host's command line into a billing run for one order
// and ends it again.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/AnsatzCarryOver.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "shell/MainFrameLink.h"
#include "shell/QvAppBase.h"

class CAuftragKontext;
class CNekoListe;
class CRechAnsatz;

// Exit codes beside the fatal end's 99.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitStartFailed = 1;

// The edition the program computes.
struct EditionSetup {
  const FeeOrdinanceDescriptor* descriptor = nullptr;
  // The name of an ordinance kind ("Bremen" for 9), for calculations of other editions.
  std::function<CString(int16_t kind)> kindName;
  // What the edition takes over of the other editions' calculations.
  std::span<const CarryOverSource> carryOver{};
};

class CTBinApp : public CQvAppBase {
 public:
  using FrameFactory = std::function<std::unique_ptr<MainFrameLink>()>;
  using HostConnector = std::function<std::unique_ptr<HostLink>(HWND host)>;

  // The arguments as the host passed them (without the program's name).
  CTBinApp(const char* applicationName, EditionSetup edition, FrameFactory makeFrame, HostConnector connectHost,
           std::vector<std::string> arguments);
  ~CTBinApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  const CString& GetDisplayName() const { return displayName_; }
  MainFrameLink* GetFrame() const { return frame_.get(); }

  // The about box, with the program file's version; the edition's version log.
  afx_msg void OnAppAbout();
  afx_msg void OnVersionLog();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  BOOL FailStart();
  bool LoadEngine();
  void PreselectAuftrag();
  void FreeEngine();

  EditionSetup edition_;
  FrameFactory makeFrame_;
  HostConnector connectHost_;
  std::vector<std::string> arguments_;
  CString displayName_;
  CString userName_;
  std::unique_ptr<MainFrameLink> frame_;
  std::unique_ptr<CAuftragKontext> kontext_;
  std::unique_ptr<CRechAnsatz> ansatz_;
  std::unique_ptr<CNekoListe> neko_;
  bool startFailed_ = false;
};

// The edition's parameters as its descriptor filled them at start-up; zero before.
const FeeOrdinanceDescriptor::Parameters& GetKoParameter();
