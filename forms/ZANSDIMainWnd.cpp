/*
 * Builds the single-document main frame. The constructor supplies a default tool-bar manager and
 * menu bar when none is handed in, and binds the manager to this frame. The menu bar is attached
 * only after the kit frame's own creation succeeds. The customise command builds a sheet over the
 * manager and hands it to the overridable CustomizeToolBars.
 */
#include "forms/ZANSDIMainWnd.h"

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/ResourceText.h"

IMPLEMENT_DYNCREATE(CZANSDIMainWnd, SECFrameWnd)

BEGIN_MESSAGE_MAP(CZANSDIMainWnd, SECFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_CUSTOMIZE_TOOLBARS, &CZANSDIMainWnd::OnCustomizeToolBars)
  ON_COMMAND(ID_VIEW_TOOLBAR, &CZANSDIMainWnd::OnViewToolBar)
  ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CZANSDIMainWnd::OnUpdateViewToolBar)
END_MESSAGE_MAP()

CZANSDIMainWnd::CZANSDIMainWnd(const CRuntimeClass* toolBarClass, std::unique_ptr<SECToolBarManager> manager,
                               std::unique_ptr<SECMenuBar> menuBar)
    : toolBarManager_(manager ? std::move(manager) : std::make_unique<SECToolBarManager>()),
      menuBar_(menuBar ? std::move(menuBar) : std::make_unique<SECMenuBar>()) {
  toolBarManager_->SetFrame(this);
  if (toolBarClass) toolBarManager_->SetToolBarClass(toolBarClass);
  SetBarSwitches(TRUE, TRUE);
}

CZANSDIMainWnd::~CZANSDIMainWnd() {
  // The menu bar goes before the manager, the order the header promises.
  menuBar_.reset();
  toolBarManager_.reset();
}

int CZANSDIMainWnd::OnCreate(LPCREATESTRUCT create) {
  if (SECFrameWnd::OnCreate(create) == -1) return -1;
  if (HasMenuBar()) menuBar_->Attach(this);
  return 0;
}

void CZANSDIMainWnd::CustomizeToolBars(SECToolBarSheet& sheet) { sheet.DoModal(); }

void CZANSDIMainWnd::OnCustomizeToolBars() {
  const CString caption = qv::mfc::ResourceText(IDS_CUSTOMIZE_TOOLBARS);
  SECToolBarSheet sheet(*toolBarManager_, caption, this);
  CustomizeToolBars(sheet);
}

void CZANSDIMainWnd::OnViewToolBar() {
  // SendMessage runs the customise command synchronously, so the sheet is shown and closed before
  // this handler returns.
  if (toolBarManager_->OnToolBarCommand() == kCustomizeToolBarsRequest) SendMessage(WM_COMMAND, ID_CUSTOMIZE_TOOLBARS);
}

void CZANSDIMainWnd::OnUpdateViewToolBar(CCmdUI* ui) { ui->Enable(TRUE); }
