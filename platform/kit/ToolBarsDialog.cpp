/*
 * Runs the show/hide dialog from a template built at run time: DoModal creates the window from it
 * and spins the modal loop itself, OnInitDialog ticks the boxes, and OK or the customise button
 * apply the ticks before ending.
 */
#include "platform/kit/ToolBarsDialog.h"

#include <vector>

#include "platform/kit/ToolBarList.h"
#include "platform/kit/ToolBarManager.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/WindowStyles.h"

using namespace qv::literals;

BEGIN_MESSAGE_MAP(SECToolBarsDialog, CDialog)
  ON_COMMAND(kCustomizeToolBarsRequest, &SECToolBarsDialog::OnCustomize)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

}  // namespace

INT_PTR SECToolBarsDialog::DoModal() {
  static constexpr qv::kit::BarListButton kButtons[] = {
      {IDOK, "OK"}, {IDCANCEL, "Abbrechen"}, {kCustomizeToolBarsRequest, "Anpassen…"_cp}};
  // The customise button is the last entry, so leaving it out just shortens the span.
  const std::span<const qv::kit::BarListButton> buttons(kButtons, offerCustomize_ ? 3 : 2);
  const std::vector<BYTE> dialogTemplate = qv::kit::BarListTemplate(kDialogStyle, "Symbolleisten", manager_, buttons);
  HWND top = nullptr;
  CWnd* owner = GetSafeOwner(manager_.GetFrame(), &top);
  const bool enableOwner = owner && owner->IsWindowEnabled();
  // The owner is disabled for the loop, and enabled again afterwards only when it was enabled
  // before.
  if (enableOwner) owner->EnableWindow(FALSE);
  const int result = CreateIndirect(reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()), owner)
                         ? RunModalLoop(MLF_SHOWONIDLE)
                         : -1;
  if (enableOwner) owner->EnableWindow(TRUE);
  // Whatever window GetSafeOwner put in top is enabled again as well.
  if (top) ::EnableWindow(top, TRUE);
  if (m_hWnd) DestroyWindow();
  return result;
}

BOOL SECToolBarsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  qv::kit::ShowBarChecks(m_hWnd, manager_);
  return TRUE;
}

void SECToolBarsDialog::OnOK() {
  qv::kit::ApplyBarChecks(m_hWnd, manager_);
  EndDialog(IDOK);
}

void SECToolBarsDialog::OnCustomize() {
  // The ticks are applied first, so the customise sheet opened on this answer sees the new
  // visibility.
  qv::kit::ApplyBarChecks(m_hWnd, manager_);
  EndDialog(kCustomizeToolBarsRequest);
}
