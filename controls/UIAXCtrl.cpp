/*
 * Hosts a registered component as a form field. PrepareCreate creates the component named by the
 * description's text and subclasses its window, or puts a static placeholder in its place. When
 * layout info is applied, ApplyValueProperty rebuilds the dispatch table from the component's
 * members and marks the "VALUE" member for notification. GetValue and SetValue then read and write
 * that member as text by its dispid. OnComponentChange turns the component's reported changes into
 * notifications, and it is muted by the setting flag while SetValue writes.
 */
#include "controls/UIAXCtrl.h"

#include <array>

#include "base/MsgPipe.h"
#include "controls/AXComponentRegistry.h"
#include "controls/UIControlOf.h"
#include "forms/UICommands.h"
#include "forms/UICtrl.h"
#include "platform/runtime/Format.h"

IMPLEMENT_DYNCREATE(CUIAXCtrl, CWnd)

BEGIN_MESSAGE_MAP(CUIAXCtrl, CWnd)
  ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

namespace {

std::string_view View(const CString& text) { return {text.GetString(), static_cast<size_t>(text.GetLength())}; }

// The map key of a member: "_get" for a property get, "_set" for a put, plain otherwise.
std::string MemberKey(std::string_view name, int32_t invokeKind) {
  // Example: "Text" with a property get gives "Text_get" and with a put gives "Text_set"; a put by
  // reference or a method keeps "Text".
  std::string key(name);
  if (invokeKind == AXMember::kPropertyGet) key += "_get";
  if (invokeKind == AXMember::kPropertyPut) key += "_set";
  return key;
}

}  // namespace

const CUIAXCtrl::_dispatch_tab_entry* CUIAXCtrl::DispatchTable::FindFunction(std::string_view key) const {
  const auto found = functionMap.find(std::string(key));
  return found == functionMap.end() ? nullptr : found->second;
}

const CUIAXCtrl::_dispatch_tab_entry* CUIAXCtrl::DispatchTable::FindProperty(std::string_view name) const {
  const auto found = propertyMap.find(std::string(name));
  return found == propertyMap.end() ? nullptr : found->second;
}

// The window goes while the component it calls still lives.
CUIAXCtrl::~CUIAXCtrl() {
  if (m_hWnd) DestroyWindow();
}

CUIWnd* CUIAXCtrl::CreateUIObject() { return new CUIAXCtrl; }

int CUIAXCtrl::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  const RECT rect = DescribedCreationRect(description);
  const CString& name = description.GetText();
  component_ = CreateAXComponent(View(name));
  const HWND window = component_ ? component_->Create(description, description.GetStyle(), rect,
                                                      cmd.parentWnd ? cmd.parentWnd->m_hWnd : nullptr,
                                                      static_cast<UINT>(description.GetCtrlId()))
                                 : nullptr;
  // A missing component and a failed Create both end here. The form still opens with the
  // placeholder, so only a failed placeholder returns -1.
  if (!window) {
    component_.reset();
    CTMsgPipeHandler::GetCurrent().Error("Das OCX '%s' gibt es nicht (%s)", name.GetString(),
                                         "kein Baustein dieses Namens registriert");
    return CreatePlaceholder(description, rect, cmd.parentWnd) ? 0 : -1;
  }
  if (!SubclassWindow(window)) return -1;
  // Every change the component reports reaches OnComponentChange with the member's dispid.
  component_->SetChangeSink([this](int32_t dispid) { OnComponentChange(dispid); });
  return 0;
}

bool CUIAXCtrl::CreatePlaceholder(const CUICtrl& description, const RECT& rect, CWnd* parent) {
  const CString text = qv::Format("OCX '%s' nicht verf\xFCgbar", description.GetText().GetString()).c_str();
  const DWORD style = WS_CHILD | (description.GetStyle() & WS_VISIBLE) | WS_BORDER | SS_CENTER | SS_CENTERIMAGE;
  return CreateEx(0, "STATIC", text, style, rect, parent, static_cast<UINT>(description.GetCtrlId()));
}

void CUIAXCtrl::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  switch (cmd.GetId()) {
    case kCmdParentDestroy:
      cmd.SetResult(0);
      return;
    case kCmdApplyNoneLayoutInfo:
      // The window takes the description's control id, and the dispatch table is built only now,
      // once the component exists.
      if (const CUICtrl* description = GetDescription()) ::SetWindowLong(m_hWnd, GWL_ID, description->GetCtrlId());
      if (component_) ApplyValueProperty();
      break;
    default:
      break;
  }
  CUIWndOf<CWnd>::OnCmd(cmd);
}

void CUIAXCtrl::ApplyValueProperty() {
  table_.valueProperty = GetProperty("VALUE").value_or(CString());
  BuildDispatchTable();
  if (table_.valueProperty.IsEmpty()) return;
  const auto found = table_.propertyMap.find(std::string(View(table_.valueProperty)));
  if (found == table_.propertyMap.end()) {
    CTMsgPipeHandler::GetCurrent().Error("Prop '%s' gibt es nicht", table_.valueProperty.GetString());
    return;
  }
  table_.valueDispid = found->second->dispid;
  // Marks the entry for ModifyComplete. When the name maps to a property put, this same entry is
  // the one OnComponentChange finds under "<dispid>_set".
  found->second->notify = 1;
}

int CUIAXCtrl::BuildDispatchTable() {
  const std::optional<std::vector<AXMember>> members = component_->Members();
  if (!members) {
    CTMsgPipeHandler::GetCurrent().Note("Control (id=%d) hat kein ITypeInfo", GetDlgCtrlID());
    return -1;
  }
  // All three are cleared together so no map keeps a pointer into old entries; entries is a deque,
  // so emplace_back never moves earlier entries and the stored pointers stay valid.
  table_.entries.clear();
  table_.functionMap.clear();
  table_.propertyMap.clear();
  for (const AXMember& member : *members) {
    if (member.name.empty()) continue;
    _dispatch_tab_entry& entry = table_.entries.emplace_back();
    entry.name = member.name.c_str();
    entry.dispid = member.dispid;
    entry.kind = member.kind;
    // Variables get invokeKind 0 and go only into propertyMap, so FindFunction never finds them.
    entry.invokeKind = member.kind == AXMember::kVariable ? 0 : member.invokeKind;
    if (member.kind == AXMember::kVariable) {
      table_.propertyMap[member.name] = &entry;
      continue;
    }
    table_.functionMap[MemberKey(member.name, entry.invokeKind)] = &entry;
    // Example: a property get "Caption" with dispid 12 is found as "Caption_get" and as "12_get";
    // a later member with the same key replaces the earlier one.
    table_.functionMap[MemberKey(std::to_string(member.dispid), entry.invokeKind)] = &entry;
    if (entry.invokeKind == AXMember::kPropertyPut || entry.invokeKind == AXMember::kPropertyPutRef)
      table_.propertyMap[member.name] = &entry;
  }
  return 0;
}

int CUIAXCtrl::GetValue(CFeldInhalt& value) {
  CString text;
  if (component_) component_->GetProperty(table_.valueDispid, text);
  value.SetText(text);
  return text.IsEmpty() ? 1 : 0;
}

int CUIAXCtrl::SetValue(const CFeldInhalt& value) {
  if (!component_ || table_.valueProperty.IsEmpty()) return 0;
  // The flag mutes OnComponentChange while the field's own write comes back as a change.
  table_.setting = true;
  component_->SetProperty(table_.valueDispid, value.GetText());
  table_.setting = false;
  return 0;
}

void CUIAXCtrl::OnComponentChange(int32_t dispid) {
  if (table_.setting) return;
  // Example: dispid 7 is looked up as "7_set", so only members with a property put can notify, and
  // notify 0 sends nothing.
  const _dispatch_tab_entry* entry = table_.FindFunction(MemberKey(std::to_string(dispid), AXMember::kPropertyPut));
  if (!entry) return;
  if (entry->notify == 1) NotifyChild(kNotifyModifyComplete);
  if (entry->notify == 2) NotifyChild(kNotifyModify);
}

void CUIAXCtrl::OnWindowPosChanged(WINDOWPOS* position) {
  if (!component_) {
    CWnd::OnWindowPosChanged(position);
    return;
  }
  const _dispatch_tab_entry* refresh = table_.FindFunction("RefreshSize");
  if (!refresh) return;
  CRect rect;
  GetWindowRect(&rect);
  // The window's outer size in pixels; a 120 × 40 window sends {120, 40} to the method found under
  // its plain name.
  const std::array<int32_t, 2> size{rect.Width(), rect.Height()};
  component_->InvokeMethod(refresh->dispid, size);
}
