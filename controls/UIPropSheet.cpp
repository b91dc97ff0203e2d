/*
 * Builds a property sheet from its description. PrepareCreate starts it hidden with a placeholder
 * page. OnInitDialog removes the stock buttons and creates the described children, whose tab adds
 * the real pages through AdoptPage. It then drops the placeholder and sizes the window. Pages
 * listed in adopted_ are released when the sheet is made again or destroyed.
 */
#include "controls/UIPropSheet.h"

#include <algorithm>
#include <utility>

#include "controls/UIControlOf.h"
#include "controls/UIPropPage.h"
#include "forms/UICtrl.h"
#include "forms/UIDataExchange.h"
#include "forms/UIGrid.h"
#include "forms/UIUnitTable.h"

BEGIN_MESSAGE_MAP(CUIPropSheet, CMFCPropertySheet)
  ON_COMMAND_RANGE(97, 98, &CUIPropSheet::OnSaveFields)
  ON_MESSAGE(DM_SETDEFID, &CUIPropSheet::OnSetDefID)
  ON_MESSAGE(WM_COMMANDHELP, &CUIPropSheet::OnCommandHelp)
  ON_MESSAGE(WM_HELPHITTEST, &CUIPropSheet::OnHelpHitTest)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr UINT kHelpButton = 9;

}  // namespace

CUIPropSheet::CUIPropSheet(CUIData* data) : CUIBaseWnd(this), CUIView(data) {}

CUIPropSheet::~CUIPropSheet() {
  // The pages' windows go with the sheet's, before the pages themselves.
  if (m_hWnd) DestroyWindow();
  ReleasePages();
}

void CUIPropSheet::AdoptPage(CUIPropPage& page) {
  AddPage(&page);
  adopted_.push_back(&page);
}

void CUIPropSheet::ReleasePages() {
  while (GetPageCount() > 0) RemovePage(GetPageCount() - 1);
  for (CUIPropPage* page : std::exchange(adopted_, {})) page->Release();
}

int CUIPropSheet::PrepareCreate(CUICreatePara& cmd) {
  SetUIFlags(kUIKeepKonfig);
  ReleasePages();
  // A sheet cannot be made without a page; this one goes once the described pages are in.
  AdoptPage(*new CUIPropPage(PlaceholderPageTemplate()));
  const CUICtrl& description = *cmd.description;
  describedRect_ = DescribedCreationRect(description);
  SetTitle(description.GetText());
  return Create(cmd.parentWnd, description.GetStyle() & ~WS_VISIBLE, description.GetExStyle()) ? 0 : -1;
}

BOOL CUIPropSheet::OnInitDialog() {
  const BOOL result = CMFCPropertySheet::OnInitDialog();
  for (UINT id : {static_cast<UINT>(IDOK), ID_APPLY_NOW, kHelpButton})
    if (HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::DestroyWindow(button);
  if (!IsWizard())
    if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL)) ::DestroyWindow(cancel);

  CUICreateChildrenCmd children(GetDescription());
  if (children.description) DispatchCmd(*this, children);

  // The placeholder is still page 0 because described pages are added after it; if page 0 is no
  // CUIPropPage, the sheet is left unsized.
  auto* placeholder = dynamic_cast<CUIPropPage*>(GetPage(0));
  if (!placeholder) return result;
  RemovePage(0);
  // It is dropped from adopted_ before Release so that ReleasePages cannot release it a second
  // time.
  std::erase(adopted_, placeholder);
  placeholder->Release();
  // Removing page 0 can change the active page, so the requested start page is activated again
  // when it differs.
  const int start = static_cast<int>(m_psh.nStartPage);
  if (start != GetActiveIndex()) SetActivePage(start);

  // The described size is used as given; a wizard only grows, so described 400 x 300 against a 450
  // x 280 window gives 450 x 300.
  int width = describedRect_.right - describedRect_.left;
  int height = describedRect_.bottom - describedRect_.top;
  if (IsWizard()) {
    RECT current;
    GetWindowRect(&current);
    width = std::max<int>(width, current.right - current.left);
    height = std::max<int>(height, current.bottom - current.top);
  }
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return result;
}

void CUIPropSheet::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  // The tab control is placed only after CUIPropTab has set its description.
  if (cmd.GetId() == kCmdSheetSize && tabDescription_) PlaceTabControl();
  CUIBaseWnd::OnCmd(cmd);
}

void CUIPropSheet::PlaceTabControl() {
  RECT rect;
  GetRectWithMargins(tabDescription_->GetLayout(), rect);
  RectFromHundredths(rect);
  if (CWnd* tab = GetTabControl())
    tab->SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate();
  // The active page is shown again to fit it into the moved tab control, even while its
  // fields cannot be saved.
  SetUIFlags(kUIGlobalSheetRelayout);
  if (GetActivePage()) SetActivePage(GetActiveIndex());
  ClearUIFlags(kUIGlobalSheetRelayout);
}

void CUIPropSheet::DoDataExchange(CUIDataExchange& dx) {
  CUIWnd::DoDataExchange(dx);
  // Only a whole-form exchange (ctrlId 0) reaches the active page; a failed save there fails the
  // whole exchange, while a failed load does not.
  if (dx.ctrlId == 0)
    if (CUIWnd* page = CUIWndFromCWnd(GetActivePage()); page && page->GetSafeHwnd())
      if (page->UpdateData(dx.IsSaving(), 0) < 0 && dx.IsSaving()) dx.m_dx.Fail();
  DoFieldExchange(dx, *this);
}

void CUIPropSheet::OnOK() {
  // The form's exchange must return 0 before the page data is saved; only when both succeed does
  // the form end with 1.
  if (UpdateData(TRUE, 0) != 0) return;
  if (CMFCPropertySheet::UpdateData(TRUE)) EndForm(1);
}

void CUIPropSheet::OnCancel() { EndForm(2); }

void CUIPropSheet::OnSaveFields(UINT) {
  UpdateData(TRUE, 0);
  CMFCPropertySheet::UpdateData(TRUE);
}

void CUIPropSheet::OnPageChanged() { SendMessage(DM_SETDEFID, IDOK); }

LRESULT CUIPropSheet::OnSetDefID(WPARAM wParam, LPARAM lParam) {
  CZANCmd_GetDefPushButton query(this);
  // A default push button found by the broadcast replaces the requested id; without one, the
  // requested id is used.
  if (HWND button = query.Broadcast()) return DefWindowProc(DM_SETDEFID, static_cast<WPARAM>(::GetDlgCtrlID(button)), lParam);
  return DefWindowProc(DM_SETDEFID, wParam, lParam);
}

LRESULT CUIPropSheet::OnCommandHelp(WPARAM, LPARAM) {
  const CUIWnd* page = CUIWndFromCWnd(GetActivePage());
  // A page with its own help id gets the default handling; otherwise the sheet shows its own help.
  if (page && page->GetHelpID() > 0) return Default();
  return OnHelp();
}

void CUIPropSheet::OnDestroy() {
  if (ContinueModal()) EndModalLoop(0);
  CMFCPropertySheet::OnDestroy();
}

// CUIWizard.

BEGIN_MESSAGE_MAP(CUIWizard, CUIPropSheet)
  ON_COMMAND(ID_WIZFINISH, &CUIWizard::OnFinish)
END_MESSAGE_MAP()

BOOL CUIWizard::OnInitDialog() {
  const BOOL result = CUIPropSheet::OnInitDialog();
  if (GetActivePage()) SetActivePage(GetActiveIndex());
  return result;
}

void CUIWizard::BuildPropPageArray() {
  CUIPropSheet::BuildPropPageArray();
  if (m_psh.nPages == 0) return;
  RECT rect = GetDescribedRect();
  RectToHundredths(rect);
  RectToDialogUnits(rect);
  rect.top -= 5;
  // With a described height of 200 dialog units, raising top by 5 makes the first template's cy
  // 205.
  const_cast<DLGTEMPLATE*>(m_psh.ppsp[0].pResource)->cy = static_cast<short>(rect.bottom - rect.top);
}

void CUIWizard::OnPageChanged() {
  const int active = GetActiveIndex();
  const bool last = active == GetPageCount() - 1;
  // With 3 pages, index 0 shows Next, index 1 shows Back and Next, and index 2 shows Back and
  // Finish.
  SetWizardButtons((active > 0 ? PSWIZB_BACK : 0) | (last ? PSWIZB_FINISH : PSWIZB_NEXT));
}
