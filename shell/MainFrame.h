#pragma once
// CMainFrame: the program's one top-level window. It hosts the main calculation form as
// its pane, keeps the calculation display window beside it, owns the menu, the tool bars
// and the status bar, and turns every command into a call of the calculation dialogs or
// of the engine. Before a command that works on the calculation it takes over the order
// and the calculation number typed into the main form (ValidateMainForm).
//
// The program object owns the frame (it is the program's MainFrameLink), so the frame does
// not delete itself when its window is gone.

#include <memory>
#include <span>
#include <vector>

#include "calc/AnsatzAktualisieren.h"
#include "calc/AnsatzAnzeige.h"
#include "calc/StundenFlag.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "forms/ZANSDIMainWnd.h"
#include "platform/mfc/GdiObject.h"
#include "platform/mfc/StatusBar.h"
#include "shell/MainFrameLink.h"
#include "shell/MsgPipeToStatus.h"

class CAnsatzAnzeigenDlg;
class CBlinkText;
class CRechMainDialog;

// Bars and commands of the frame.
inline constexpr UINT kMainFrameResource = 100;
inline constexpr UINT kStandardBarId = 59392;
inline constexpr UINT kPositionBarId = 59397;
inline constexpr UINT kCmdNebenkosten = 40120;
inline constexpr UINT kCmdToggleAnsatz = 40200;
// Messages of the host.
inline constexpr UINT kMsgHostReload = 1589;
inline constexpr UINT kMsgHostFocus = 1602;

// Registers the frame's window message "zanFunktion" (a status text another thread posts);
// the program's start-up calls it before the frame is made.
void RegisterMainFrameMessages();

class CMainFrame : public CZANSDIMainWnd,
                   public MainFrameLink,
                   private AnsatzAnzeige,
                   private StundenFlag,
                   private AnsatzAktualisieren {
  DECLARE_DYNAMIC(CMainFrame)

 public:
  // Window placements and the display window's state in the per-user file.
  static constexpr const char* kFrameSection = "TBRechHauptfenster";
  static constexpr const char* kDisplaySection = "TBRechVorschaufenster";
  static constexpr const char* kDisplayKey = "AnsatzAnzeigen";

  // The edition's parameters: the start-up's copy (tests hand in their own).
  explicit CMainFrame(const FeeOrdinanceDescriptor::Parameters& parameters);
  CMainFrame();
  ~CMainFrame() override;

  // MainFrameLink: what start-up needs.
  bool CreateMainWindow(const CString& title) override;
  CWnd* GetWindow() override { return this; }
  CUIDBCombo* GetAuftragCombo() override;
  bool SetAuftrag(const CString& nummer) override;
  void OnMainFieldChanged(int field) override;
  void FocusField(int field) override;

  // Makes the window from the resource (menu, accelerators), builds the menus and the
  // position bar and restores the stored placements, display state and bar state.
  BOOL CreateMainWindow(UINT resourceId, const char* title);
  // Takes over pending input of the main form, and the order and calculation number when
  // their fields no longer name the current ones; 0, or the answer that stops the command.
  // Unless `stay`, the focus goes to field 1, and the field it leaves is taken over at once
  // with its handler (-1 when the field refused its text).
  int ValidateMainForm(bool stay);
  // Re-reads field 1, renders the calculation into the display window when it shows, and
  // sets the fixed price's access.
  void RefreshPreview();

  CRechMainDialog* GetMainForm() const { return mainForm_; }
  CAnsatzAnzeigenDlg* GetDisplayWindow() const { return display_; }
  CStatusBar& GetStatusBar() { return statusBar_; }
  std::span<const UINT> GetPositionBarCommands() const { return positionCommands_; }
  bool HasDocumentFlag() const { return documentFlag_; }
  bool HasStundenFlag() const { return stundenFlag_; }

  // The prompts of the template kinds' commands carry the form name.
  void GetMessageString(UINT id, CString& message) const override;
  // Adds the command page ("Kommandos") before the sheet shows.
  void CustomizeToolBars(SECToolBarSheet& sheet) override;

 protected:
  void PostNcDestroy() override {}
  // Writes the documents or previews of the command (40003-40039); the frame validated the
  // main form before.
  virtual void WriteDocuments(UINT id);

  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
  afx_msg void OnSize(UINT type, int width, int height);
  afx_msg int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg LRESULT OnHostReload(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHostRefresh(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnZanFunktion(WPARAM wParam, LPARAM lParam);

  afx_msg void OnDocumentCommand(UINT id);
  afx_msg void OnPositionCommand(UINT id);
  afx_msg void OnToggleAnsatz();
  afx_msg void OnAnsatzAktualisieren();
  afx_msg void OnAnsatzUebersicht();
  afx_msg void OnAnsatzKopieren();
  afx_msg void OnAnsatzLoeschen();
  afx_msg void OnTemplateCommand(UINT id);
  afx_msg void OnLvBearbeiten();
  afx_msg void OnCalcPrint();
  afx_msg void OnEditionCommand(UINT id);

  DECLARE_MESSAGE_MAP()

 private:
  // AnsatzAnzeige, StundenFlag, AnsatzAktualisieren: the calculation dialogs reach the
  // frame through them. What a dialog changed shows in the main form's fields and in the
  // preview.
  void RefreshAnsatzAnzeige() override;
  void SetStundenFlag(bool set) override { stundenFlag_ = set; }
  void PostAnsatzAktualisieren() override;

  bool CreateBars();
  void BuildMenus();
  void BuildPositionBar();
  void RestoreWindowState();
  // Grows the frame's normal rectangle (within the work area) until the main form has
  // the room its cells need: a stored or default placement smaller than the form would
  // cut its right-hand fields.
  void MakeRoomForMainForm();
  // The display window beside the frame where the work area has room (else below it, else
  // a caption lower), at most at the default placement's size.
  void PlaceDisplayBesideFrame();
  // Saves the calculation before the window state; false when the user keeps the frame.
  bool SaveBeforeClose();
  void SaveWindowState();
  // Reads field 1 of the main form; false (reported, focus on field 1) on an input error.
  bool ReadAuftragField();
  void ShowDisplayWindow(bool show);
  bool IsDisplayChecked() const;
  // The display window, when 40200 has its check mark, directly behind the frame, shown
  // without activating, moving or sizing it.
  void ShowDisplayBehindFrame();
  void RunSideDialog(UINT id);

  const FeeOrdinanceDescriptor::Parameters& parameters_;
  CRechMainDialog* mainForm_ = nullptr;
  CAnsatzAnzeigenDlg* display_ = nullptr;
  bool displayHiddenByMinimise_ = false;
  CStatusBar statusBar_;
  CMsgPipeToStatus statusSink_;
  std::unique_ptr<CBlinkText> blinkText_;
  std::vector<UINT> positionCommands_;
  std::vector<std::unique_ptr<CBitmap>> bitmaps_;
  bool documentFlag_ = false;
  bool stundenFlag_ = false;
  bool closeSaved_ = false;
  // A document command runs; a reload the host asks for meanwhile waits for its end.
  bool documentRunning_ = false;
  bool reloadPending_ = false;
};
