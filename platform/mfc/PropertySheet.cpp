/*
 * Shows the pages added beforehand as a tabbed dialog or a wizard. DoModal or Create makes an
 * empty dialog from a generated template. OnInitDialog then adds the tab control, one tab per page
 * and the button row, sizing the sheet to the largest page template. Page windows are made the
 * first time ShowPage shows them. Tabs and buttons run the page protocol: OnKillActive before
 * leaving a page, and OnApply or OnCancel on each page that has a window. m_nActive indexes
 * m_pages and is -1 while no page is shown.
 */
#include "platform/mfc/PropertySheet.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "platform/win32/CommonControls.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Rect.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)
IMPLEMENT_DYNAMIC(CMFCPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
  ON_COMMAND(ID_APPLY_NOW, &CPropertySheet::OnApplyNow)
  ON_COMMAND(ID_WIZBACK, &CPropertySheet::OnWizardBack)
  ON_COMMAND(ID_WIZNEXT, &CPropertySheet::OnWizardNext)
  ON_COMMAND(ID_WIZFINISH, &CPropertySheet::OnWizardFinish)
  ON_MESSAGE(PSM_GETTABCONTROL, &CPropertySheet::OnGetTabControl)
END_MESSAGE_MAP()

namespace {

// Layout in dialog units.
constexpr int kMargin = 7;
// These sizes are mapped to pixels with MapDialogRect before use.
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

// Used for modal sheets and for Create given -1; only Create adds WS_VISIBLE.
constexpr DWORD kDefaultStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// An empty dialog template: the sheet makes its controls itself once it knows its pages.
using SheetTemplate = std::array<WORD, 12>;

// Each style goes low word first, as the DWORD lies in memory. The eight zero words give no
// controls, a zero position and size, and no menu, class or title.
SheetTemplate EmptyTemplate(DWORD style, DWORD exStyle) {
  return {LOWORD(style), HIWORD(style), LOWORD(exStyle), HIWORD(exStyle), 0, 0, 0, 0, 0, 0, 0, 0};
}

bool CtrlTabPressed(const MSG& msg) {
  return msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && qv::IsKeyDown(VK_CONTROL);
}

}  // namespace

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption), m_pParentWnd(parent) {
  // pszCaption points into m_strCaption, and SetTitle points it at the string again after changing
  // it.
  m_psh.pszCaption = m_strCaption;
  m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet() {
  // A page that outlives the sheet must not call RemovePage on it from its own destructor.
  for (CPropertyPage* page : m_pages) page->m_pSheet = nullptr;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  // Out-of-range indexes, including -1 from GetPageIndex, give null, and RemovePage and
  // SetActivePage rely on that.
  return index >= 0 && index < GetPageCount() ? m_pages[index] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  const auto found = std::find(m_pages.begin(), m_pages.end(), page);
  return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  // A null page or one already in a sheet, this one included, is ignored, so no page is listed
  // twice.
  if (!page || page->m_pSheet) return;
  page->m_pSheet = this;
  m_pages.push_back(page);
  // Before the window exists, CreateControls adds all the tabs instead.
  if (m_hWnd) InsertTab(GetPageCount() - 1);
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return;
  m_pages.erase(m_pages.begin() + index);
  page->m_pSheet = nullptr;
  if (!m_hWnd) return;
  ::SendMessage(Tab(), TCM_DELETEITEM, index, 0);
  if (page->m_hWnd) page->DestroyWindow();
  // The active index follows the removal. With four pages and page 2 active, removing page 1 makes
  // it 1. Removing the active page itself shows the page now at its index, or the last one:
  // removing 3 of 4 shows page 2. m_nActive is cleared first because the removed page's window is
  // already gone.
  if (index < m_nActive) {
    --m_nActive;
  } else if (index == m_nActive) {
    m_nActive = -1;
    if (!m_pages.empty()) ShowPage(std::min(index, GetPageCount() - 1));
  }
  UpdateApplyButton();
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (!GetPage(index)) return FALSE;
  if (!m_hWnd) {
    // The index is only stored; OnInitDialog uses it as the start page.
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  CPropertyPage* current = GetActivePage();
  // A page without a window is not asked; a FALSE from OnKillActive keeps the current page.
  if (current && current->m_hWnd && !current->OnKillActive()) return FALSE;
  return ShowPage(index);
}

void CPropertySheet::SetTitle(LPCTSTR title) {
  m_strCaption = title;
  m_psh.pszCaption = m_strCaption;
  if (m_hWnd) SetWindowText(m_strCaption);
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
  if (!m_hWnd) return;
  // Either finish flag shows Finish in place of Next, but only PSWIZB_FINISH enables it.
  const bool finish = flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
  ::EnableWindow(::GetDlgItem(m_hWnd, ID_WIZBACK), (flags & PSWIZB_BACK) != 0);
  const HWND next = ::GetDlgItem(m_hWnd, ID_WIZNEXT);
  const HWND finishButton = ::GetDlgItem(m_hWnd, ID_WIZFINISH);
  ::ShowWindow(next, finish ? SW_HIDE : SW_SHOW);
  ::EnableWindow(next, (flags & PSWIZB_NEXT) != 0);
  ::ShowWindow(finishButton, finish ? SW_SHOW : SW_HIDE);
  ::EnableWindow(finishButton, (flags & PSWIZB_FINISH) != 0);
  SendMessage(DM_SETDEFID, finish ? ID_WIZFINISH : ID_WIZNEXT);
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
  m_bModal = false;
  // With the default style the modeless sheet is visible without a ShowWindow call.
  return CreateSheet(parent, style == static_cast<DWORD>(-1) ? kDefaultStyle | WS_VISIBLE : style, exStyle);
}

INT_PTR CPropertySheet::DoModal() {
  HWND top = nullptr;
  CWnd* owner = GetSafeOwner(m_pParentWnd, &top);
  // The owner is disabled for the loop only if it was enabled, so an owner already disabled stays
  // so afterwards.
  const bool enableOwner = owner && owner->IsWindowEnabled();
  if (enableOwner) owner->EnableWindow(FALSE);
  m_bModal = true;
  // -1 when the sheet cannot be made, for example with no pages.
  const int result = CreateSheet(owner, kDefaultStyle, 0) ? RunModalLoop(MLF_SHOWONIDLE) : -1;
  m_bModal = false;
  if (enableOwner) owner->EnableWindow(TRUE);
  if (top) ::EnableWindow(top, TRUE);
  // EndSheet leaves a modal sheet's window standing, so it is destroyed here.
  if (m_hWnd) DestroyWindow();
  return result;
}

BOOL CPropertySheet::CreateSheet(CWnd* parent, DWORD style, DWORD exStyle) {
  if (m_pages.empty()) return FALSE;
  BuildPropPageArray();
  // Its background is never painted over its pages and buttons: a page hidden on a switch
  // leaves its place to the page shown there, not to the sheet's background.
  const SheetTemplate sheetTemplate = EmptyTemplate(style | WS_CLIPCHILDREN, exStyle);
  // The template is read as bytes; DLGTEMPLATE only names its start.
  return CreateIndirect(reinterpret_cast<const DLGTEMPLATE*>(sheetTemplate.data()), parent);
}

void CPropertySheet::BuildPropPageArray() {
  // The headers are sized before any pointer into them is taken, so each entry's pResource stays
  // valid until the next build. A page without a template gets a zeroed header, so its size counts
  // as zero.
  m_pageHeaders.assign(m_pages.size(), DLGTEMPLATE{});
  m_pageArray.clear();
  for (size_t i = 0; i < m_pages.size(); ++i) {
    PROPSHEETPAGE entry = m_pages[i]->m_psp;
    // The fixed part of the template: its fields lie in memory as in the struct, which only
    // adds padding after cy.
    if (entry.pResource)
      std::memcpy(static_cast<void*>(&m_pageHeaders[i]), entry.pResource, offsetof(DLGTEMPLATE, cy) + sizeof(short));
    entry.pResource = &m_pageHeaders[i];
    m_pageArray.push_back(entry);
  }
  m_psh.nPages = static_cast<UINT>(m_pageArray.size());
  m_psh.ppsp = m_pageArray.data();
}

BOOL CPropertySheet::OnInitDialog() {
  SetWindowText(m_strCaption);
  CreateControls();
  // A wizard starts with Next alone; the pages' OnSetActive may change that.
  if (IsWizard()) SetWizardButtons(PSWIZB_NEXT);
  // m_nActive is reset so the start page is shown as the first; a start index out of range falls
  // back to page 0.
  m_nActive = -1;
  const int start = GetPage(static_cast<int>(m_psh.nStartPage)) ? static_cast<int>(m_psh.nStartPage) : 0;
  ShowPage(start);
  UpdateApplyButton();
  return CDialog::OnInitDialog();
}

void CPropertySheet::CreateControls() {
  RECT pageArea{0, 0, 0, 0};
  // The page area is the largest width and height over all templates: pages of 200x100 and 180x120
  // give 200x120 dialog units.
  for (UINT i = 0; i < m_psh.nPages; ++i) {
    pageArea.right = std::max<LONG>(pageArea.right, m_psh.ppsp[i].pResource->cx);
    pageArea.bottom = std::max<LONG>(pageArea.bottom, m_psh.ppsp[i].pResource->cy);
  }
  RECT margin{0, 0, kMargin, kMargin};
  ::MapDialogRect(m_hWnd, &pageArea);
  ::MapDialogRect(m_hWnd, &margin);

  // The pages lie above the tab control, in its display area: it draws around them.
  const DWORD tabStyle = WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | (IsWizard() ? 0 : WS_VISIBLE);
  const HWND tab = ::CreateWindowEx(0, WC_TABCONTROL, "", tabStyle, 0, 0, 0, 0, m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(AFX_IDC_TAB_CONTROL)), nullptr, nullptr);
  ::SendMessage(tab, WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
  // TCM_ADJUSTRECT with TRUE grows the page area to the tab control's full size, which is then
  // placed at the top-left margin.
  RECT tabRect = pageArea;
  ::SendMessage(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tabRect));
  ::OffsetRect(&tabRect, margin.right - tabRect.left, margin.bottom - tabRect.top);
  ::MoveWindow(tab, tabRect.left, tabRect.top, tabRect.right - tabRect.left, tabRect.bottom - tabRect.top, FALSE);
  for (int i = 0; i < GetPageCount(); ++i) InsertTab(i);
  CreateButtons(tabRect);

  // The width is the tab plus a right margin. The height below the tab is a margin, a button row
  // and a margin. AdjustWindowRectEx then turns this client size into the window size.
  RECT client{0, 0, tabRect.right + margin.right, 0};
  RECT buttons{0, 0, 0, kButtonHeight};
  ::MapDialogRect(m_hWnd, &buttons);
  client.bottom = tabRect.bottom + margin.bottom + buttons.bottom + margin.bottom;
  ::AdjustWindowRectEx(&client, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPropertySheet::CreateButtons(const RECT& below) {
  struct Button {
    UINT id;
    const char* text;
    int slot;  // from the left of the row
    bool shown;
  };
  static constexpr int kSlots = 3;
  static constexpr std::array<Button, 3> kSheetButtons{
      {{IDOK, "OK", 0, true}, {IDCANCEL, "Abbrechen", 1, true}, {ID_APPLY_NOW, "\xDC" "bernehmen", 2, true}}};
  // Finish takes the place of Next when SetWizardButtons asks for it.
  static constexpr std::array<Button, 4> kWizardButtons{{{ID_WIZBACK, "< &Zur\xFC" "ck", 0, true},
                                                         {ID_WIZNEXT, "&Weiter >", 1, true},
                                                         {ID_WIZFINISH, "Fertig stellen", 1, false},
                                                         {IDCANCEL, "Abbrechen", 2, true}}};
  RECT size{0, 0, kButtonWidth, kButtonHeight};
  RECT gap{0, 0, kButtonGap, kMargin};
  ::MapDialogRect(m_hWnd, &size);
  ::MapDialogRect(m_hWnd, &gap);
  // Three slots are right-aligned under the tab: with 80-pixel buttons, 6-pixel gaps and the tab
  // ending at 400, the row starts at 400 - 240 - 12 = 148.
  const int left = below.right - kSlots * size.right - (kSlots - 1) * gap.right;
  const int y = below.bottom + gap.bottom;
  const WPARAM font = SendMessage(WM_GETFONT);
  auto make = [&](const Button& button, bool isDefault) {
    const DWORD style = WS_CHILD | WS_TABSTOP | (button.shown ? WS_VISIBLE : 0) |
                        (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    const HWND window =
        ::CreateWindowEx(0, "Button", button.text, style, left + button.slot * (size.right + gap.right), y,
                         size.right, size.bottom, m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(button.id)), nullptr, nullptr);
    ::SendMessage(window, WM_SETFONT, font, FALSE);
  };
  if (IsWizard()) {
    for (const Button& button : kWizardButtons) make(button, button.id == ID_WIZNEXT);
  } else {
    for (const Button& button : kSheetButtons) make(button, button.id == IDOK);
    // Made after the dialog, OK is its default only when told: the focus moving into a page
    // would otherwise take the default look from it.
    SendMessage(DM_SETDEFID, IDOK);
  }
}

void CPropertySheet::InsertTab(int index) {
  // The title lives until the message returns, because the item only points at its text.
  const CString title = m_pages[index]->GetTitle();
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPSTR>(title.GetString());
  ::SendMessage(Tab(), TCM_INSERTITEM, index, reinterpret_cast<LPARAM>(&item));
}

BOOL CPropertySheet::CreatePageWindow(CPropertyPage& page) {
  // A newly made window loads its controls in OnInitDialog, so its first OnSetActive must skip the
  // reload.
  page.m_bFirstSetActive = TRUE;
  if (!page.m_psp.pResource || !page.CreateIndirect(page.m_psp.pResource, this)) return FALSE;
  // A page is a hidden, enabled child of the sheet whatever its template says, and the
  // sheet's dialog navigation enters it.
  page.ShowWindow(SW_HIDE);
  // Frame, popup and disabled styles are stripped and WS_CHILD is added. WS_EX_CONTROLPARENT lets
  // Tab move into the page's controls.
  const DWORD frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_DISABLED;
  ::SetWindowLong(page.m_hWnd, GWL_STYLE, static_cast<LONG>((page.GetStyle() & ~frame) | WS_CHILD));
  ::SetWindowLong(page.m_hWnd, GWL_EXSTYLE, static_cast<LONG>(page.GetExStyle() | WS_EX_CONTROLPARENT));
  if (::GetParent(page.m_hWnd) != m_hWnd) ::SetParent(page.m_hWnd, m_hWnd);
  return TRUE;
}

BOOL CPropertySheet::ShowPage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return FALSE;
  const HWND tab = Tab();
  // When the window cannot be made or OnSetActive refuses, the tab selection goes back to the
  // active page, or to -1 when none is active.
  if ((!page->m_hWnd && !CreatePageWindow(*page)) || !page->OnSetActive()) {
    ::SendMessage(tab, TCM_SETCURSEL, m_nActive, 0);
    return FALSE;
  }
  // TCM_ADJUSTRECT with FALSE shrinks the tab control's rectangle, in the sheet's client
  // coordinates, to the display area the page fills.
  RECT area;
  ::GetWindowRect(tab, &area);
  ScreenToClient(&area);
  ::SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  // On top of the tab control, so the mouse reaches the page's controls.
  ::SetWindowPos(page->m_hWnd, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOACTIVATE);
  CPropertyPage* previous = GetActivePage();
  // Whether the focus is inside the outgoing page is noted before that page is hidden.
  const bool focusInPrevious = previous && previous != page && previous->m_hWnd && ::IsChild(previous->m_hWnd, ::GetFocus());
  m_nActive = index;
  ::SendMessage(tab, TCM_SETCURSEL, index, 0);
  page->ShowWindow(SW_SHOW);
  if (previous && previous != page && previous->m_hWnd) previous->ShowWindow(SW_HIDE);
  // Hiding the page moved the focus out of it; it goes on into the page shown.
  if (focusInPrevious) {
    const HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE);
    ::SetFocus(first ? first : page->m_hWnd);
  }
  OnPageChanged();
  return TRUE;
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->hwndFrom != Tab()) return CDialog::OnNotify(wParam, lParam, result);
  if (header->code == TCN_SELCHANGING) {
    CPropertyPage* current = GetActivePage();
    *result = current && current->m_hWnd && !current->OnKillActive();
    return TRUE;
  }
  if (header->code == TCN_SELCHANGE) {
    // If showing the new page fails, ShowPage puts the selection back on the previous tab.
    ShowPage(static_cast<int>(::SendMessage(Tab(), TCM_GETCURSEL, 0, 0)));
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CPropertySheet::ApplyPages() {
  CPropertyPage* current = GetActivePage();
  // A refusal from the active page stops the apply before any page is applied.
  if (current && current->m_hWnd && !current->OnKillActive()) return FALSE;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = m_pages[i];
    // Pages never shown have no window; they are skipped and keep their modified flag.
    if (!page->m_hWnd) continue;
    if (!page->OnApply()) {
      // The first page to refuse stops the rest and is brought to the front; the pages before it
      // stay applied and unmarked.
      if (i != m_nActive) ShowPage(i);
      return FALSE;
    }
    page->m_bModified = FALSE;
  }
  UpdateApplyButton();
  return TRUE;
}

void CPropertySheet::OnOK() {
  if (ApplyPages()) EndSheet(IDOK);
}

void CPropertySheet::OnApplyNow() { ApplyPages(); }

void CPropertySheet::OnCancel() {
  for (CPropertyPage* page : m_pages)
    if (page->m_hWnd) page->OnCancel();
  EndSheet(IDCANCEL);
}

void CPropertySheet::OnWizardBack() {
  CPropertyPage* page = GetActivePage();
  // An answer of -1 stays on the page. Any other answer moves one page back, never before page 0,
  // and still goes through OnKillActive.
  if (page && page->OnWizardBack() != -1 && m_nActive > 0) SetActivePage(m_nActive - 1);
}

void CPropertySheet::OnWizardNext() {
  CPropertyPage* page = GetActivePage();
  if (page && page->OnWizardNext() != -1 && m_nActive + 1 < GetPageCount()) SetActivePage(m_nActive + 1);
}

void CPropertySheet::OnWizardFinish() {
  CPropertyPage* page = GetActivePage();
  if (page && page->OnWizardFinish()) EndSheet(ID_WIZFINISH);
}

LRESULT CPropertySheet::OnGetTabControl(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(Tab()); }

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
  if (!IsWizard() && CtrlTabPressed(*msg)) {
    ::SendMessage(Tab(), WM_KEYDOWN, VK_TAB, msg->lParam);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CPropertySheet::EndSheet(int result) {
  EndDialog(result);
  // For a modal sheet, DoModal destroys the window once the loop has ended.
  if (!m_bModal) DestroyWindow();
}

void CPropertySheet::UpdateApplyButton() {
  if (!m_hWnd || IsWizard()) return;
  // Apply is enabled while any page is marked modified; a wizard has no Apply button.
  const bool changed = std::any_of(m_pages.begin(), m_pages.end(), [](const CPropertyPage* page) { return page->m_bModified; });
  ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), changed);
}
