/*
 * Maps each pair of form window and control window handles to a tooltip control made through the
 * tooltip manager. Register creates the pair's tooltip on demand and adds the control as a tool
 * identified by its window handle. Unregister removes the tool, drops the map entry and deletes
 * the tooltip, and RemoveAll deletes whatever remains.
 */
#include "forms/UIToolTips.h"

#include <map>
#include <optional>
#include <utility>

#include "forms/UIWnd.h"
#include "platform/mfc/TooltipManager.h"

namespace {

using Pair = std::pair<HWND, HWND>;  // form window, control window

std::map<Pair, CToolTipCtrl*>& Registry() {
  static std::map<Pair, CToolTipCtrl*> registry;
  return registry;
}

TOOLINFO ToolOf(CUIWnd& form, CUIWnd& control) {
  TOOLINFO tool;
  // TTF_IDISHWND makes uId the control's window handle, so the tip covers the control's whole
  // window instead of a rectangle.
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = form.GetSafeHwnd();
  tool.uId = reinterpret_cast<UINT_PTR>(control.GetSafeHwnd());
  return tool;
}

}  // namespace

CToolTipCtrl* CUIToolTips::GetToolTipCtrl(CUIWnd* form, CUIWnd* control, bool create) {
  // Keys are the current window handles, so both windows need their handles when a pair is
  // registered or removed.
  const Pair key{form->GetSafeHwnd(), control->GetSafeHwnd()};
  if (const auto found = Registry().find(key); found != Registry().end()) return found->second;
  if (!create) return nullptr;
  CToolTipCtrl* tip = nullptr;
  if (!CTooltipManager::CreateToolTip(tip, form->GetCWnd(), AFX_TOOLTIP_TYPE_DEFAULT)) return nullptr;
  Registry()[key] = tip;
  return tip;
}

CToolTipCtrl* CUIToolTips::Register(CUIWnd* form, CUIWnd* control) {
  if (!form || !control || !form->GetSafeHwnd() || !control->GetSafeHwnd() || !control->GetDescription())
    return nullptr;
  const std::optional<CString> text = control->GetProperty("ToolTip");
  if (!text || text->IsEmpty()) return nullptr;
  CToolTipCtrl* tip = GetToolTipCtrl(form, control, true);
  if (!tip) return nullptr;
  TOOLINFO tool = ToolOf(*form, *control);
  tool.lpszText = const_cast<LPSTR>(text->GetString());
  tip->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  tip->Activate(TRUE);
  return tip;
}

void CUIToolTips::Unregister(CUIWnd* form, CUIWnd* control) {
  if (!form || !control || Registry().empty()) return;
  const auto found = Registry().find({form->GetSafeHwnd(), control->GetSafeHwnd()});
  if (found == Registry().end()) return;
  CToolTipCtrl* tip = found->second;
  Registry().erase(found);
  TOOLINFO tool = ToolOf(*form, *control);
  // The tool is removed only while the tooltip window still exists; the tooltip is deleted either
  // way.
  if (tip->m_hWnd) tip->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  CTooltipManager::DeleteToolTip(tip);
}

void CUIToolTips::RemoveAll() {
  for (auto& [pair, tip] : Registry()) CTooltipManager::DeleteToolTip(tip);
  Registry().clear();
}

size_t CUIToolTips::GetCount() { return Registry().size(); }
