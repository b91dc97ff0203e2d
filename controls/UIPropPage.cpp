#include "controls/UIPropPage.h"

#include "base/ParaContainer.h"
#include "controls/UIPropSheet.h"
#include "controls/UIPropTab.h"
#include "forms/UICtrl.h"
#include "forms/UIDataExchange.h"
#include "forms/UIDialogTemplate.h"
#include "forms/UIWndKonfigParaData.h"
#include "platform/mfc/MemFile.h"
#include "platform/mfc/PropertySheet.h"
#include "platform/win32/WindowStyles.h"

BEGIN_MESSAGE_MAP(CUIPropPage, CMFCPropertyPage)
  ON_WM_CREATE()
  ON_MESSAGE(WM_COMMANDHELP, &CUIPropPage::OnCommandHelp)
  ON_MESSAGE(WM_HELPHITTEST, &CUIPropPage::OnHelpHitTest)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kResourcePageStyle = 0x48C00000;   // child, caption
constexpr DWORD kGeneratedPageStyle = 0x58C00000;  // child, visible, disabled, caption
constexpr WORD kEditClass = 0x0081;

// A standard dialog template, as 16-bit words: a "PAGE" of the size in dialog units, with
// an edit without id at (9, 9) of 20 x 20 when asked.
std::vector<WORD> PageTemplate(short cx, short cy, bool withEdit) {
  const auto low = [](DWORD value) { return static_cast<WORD>(value & 0xFFFF); };
  const auto high = [](DWORD value) { return static_cast<WORD>(value >> 16); };
  std::vector<WORD> words{low(kResourcePageStyle), high(kResourcePageStyle), 0, 0, static_cast<WORD>(withEdit ? 1 : 0),
                          0, 0, static_cast<WORD>(cx), static_cast<WORD>(cy), 0, 0, 'P', 'A', 'G', 'E', 0};
  if (withEdit) {
    if (words.size() % 2) words.push_back(0);  // items start on four bytes
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER;
    words.insert(words.end(), {low(style), high(style), 0, 0, 9, 9, 20, 20, 0xFFFF, 0xFFFF, kEditClass, 0, 0});
  }
  return words;
}

}  // namespace

const DLGTEMPLATE* PlaceholderPageTemplate() {
  static const std::vector<WORD> words = PageTemplate(30, 30, true);
  return reinterpret_cast<const DLGTEMPLATE*>(words.data());
}

const DLGTEMPLATE* EmptyPageTemplate() {
  static const std::vector<WORD> words = PageTemplate(100, 100, false);
  return reinterpret_cast<const DLGTEMPLATE*>(words.data());
}

CUIPropPage::CUIPropPage(const DLGTEMPLATE* pageTemplate, CUIData* data) : CUIView(data) {
  m_psp.pResource = pageTemplate;
}

int CUIPropPage::AttachDescription(LPCTSTR name, CWnd* parent) {
  auto* sheet = dynamic_cast<CPropertySheet*>(parent);
  return CUIWnd::AttachDescription(name, sheet ? sheet->GetTabControl() : nullptr);
}

int CUIPropPage::PrepareCreate(CUICreatePara& cmd) {
  SetUIFlags(kUIKeepKonfig);
  m_psp.pResource = EmptyPageTemplate();
  auto* tab = dynamic_cast<CUIPropTab*>(cmd.parentWnd);
  CUIPropSheet* sheet = tab ? tab->GetSheet() : nullptr;
  // A page outside a sheet would never get a window: the form is told it failed.
  if (!sheet) return -1;

  CSharedFile file(1024);
  WriteDialogTemplateHeader(file, kGeneratedPageStyle, 0, 0, RECT{0, 0, 1, 1}, "", "", "");
  template_ = file.Detach();
  title_ = cmd.description->GetText();
  m_psp.pResource = reinterpret_cast<const DLGTEMPLATE*>(template_.data());
  m_psp.dwFlags |= PSP_DLGINDIRECT | PSP_USETITLE;
  m_psp.pszTitle = title_;
  // The page gets its window only when it is shown: the sheet, not the window, holds the
  // page's reference from now on.
  ClearUIFlags(kUICreatedByFramework);
  sheet->AdoptPage(*this);
  return 0;
}

int CUIPropPage::OnCreate(LPCREATESTRUCT) {
  const LRESULT created = Default();
  CUICtrl* description = GetDescription();
  if (created == -1 || !description) return static_cast<int>(created);
  CUICreateChildrenCmd children(description);
  DispatchCmd(*this, children);
  return children.GetResult() < 0 ? -1 : 0;
}

void CUIPropPage::DoDataExchange(CUIDataExchange& dx) {
  CUIWnd::DoDataExchange(dx);
  DoFieldExchange(dx, *this);
}

BOOL CUIPropPage::OnInitDialog() {
  CMFCPropertyPage::OnInitDialog();
  CUIWnd* parent = CUIWndFromHwnd(::GetParent(m_hWnd));
  if (TestUIFlags(kUIKeepKonfig) && TestUIFlags(kUIGlobalKonfigEnabled) && parent) {
    PARA<CUIWndKonfigParaData> konfig;
    if (parent->FindKonfigEntry(konfig) == 0) BroadcastUIWndKonfig(&konfig);
  }
  return TRUE;
}

BOOL CUIPropPage::OnKillActive() {
  if (TestUIFlags(kUIGlobalSheetRelayout) || UpdateData(TRUE, 0) == 0) return CMFCPropertyPage::OnKillActive();
  return FALSE;
}
