#pragma once
// CZANSDIMainWnd: the framework's single-document main window, a kit frame with a tool-bar
// manager and a menu bar. It owns both (also those handed in) and deletes the menu bar first.
//
// Commands: 54020 builds the customise sheet and hands it to CustomizeToolBars; 59392 (the
// tool-bar command) goes to the manager's show/hide dialog first, whose "Anpassen…" runs
// 54020; 59392 is always enabled.

#include <memory>

#include "platform/kit/CustomizeSheet.h"
#include "platform/kit/FrameWnd.h"
#include "platform/kit/MenuBar.h"
#include "platform/kit/ToolBarManager.h"

inline constexpr UINT ID_CUSTOMIZE_TOOLBARS = 54020;
inline constexpr UINT ID_VIEW_TOOLBAR = 59392;
inline constexpr UINT IDS_CUSTOMIZE_TOOLBARS = 20538;  // the customise sheet's caption

class CZANSDIMainWnd : public SECFrameWnd {
  DECLARE_DYNCREATE(CZANSDIMainWnd)

 public:
  // toolBarClass: the run-time class of the bars the manager makes (none: the kit's bar).
  explicit CZANSDIMainWnd(const CRuntimeClass* toolBarClass = nullptr, std::unique_ptr<SECToolBarManager> manager = nullptr,
                          std::unique_ptr<SECMenuBar> menuBar = nullptr);
  ~CZANSDIMainWnd() override;

  SECToolBarManager& GetToolBarManager() const { return *toolBarManager_; }
  SECMenuBar& GetMenuBar() const { return *menuBar_; }

  // Shows the sheet modally; a derived frame adds its own pages first.
  virtual void CustomizeToolBars(SECToolBarSheet& sheet);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnCustomizeToolBars();
  afx_msg void OnViewToolBar();
  afx_msg void OnUpdateViewToolBar(CCmdUI* ui);

  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<SECToolBarManager> toolBarManager_;
  std::unique_ptr<SECMenuBar> menuBar_;
};
