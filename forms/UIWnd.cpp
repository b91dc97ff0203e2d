/*
 * Implements the framework side of a window: reference counting, per-window and process-wide UI
 * flags, creation from descriptions, layout after a resize, and the hooked window procedure.
 * Creation runs as nested commands dispatched to OnCmd. A create command lets PrepareCreate make
 * the window, records it in the parent's child map, sets the font and applies the properties that
 * do not affect layout. A create-children command walks the description's members and expands each
 * one into before, now and after steps. HookedWindowProc holds a reference for each message, runs
 * PreWindowProc, the default procedure and PostWindowProc, and on WM_NCDESTROY drops the creator's
 * reference of a framework-made object. The child map, keyed by child description and holding
 * window handles, drives child lookup, layout and data exchange.
 */
#include "forms/UIWnd.h"

#include <atomic>

#include "base/MsgPipe.h"
#include "forms/UICWnd.h"
#include "forms/UICtrlGroup.h"
#include "forms/UIFont.h"
#include "forms/UIGrid.h"
#include "forms/ProcessDropData.h"
#include "forms/UIRoot.h"
#include "forms/UIToolTips.h"
#include "forms/UIUnitTable.h"
#include "forms/ZANDropFeld.h"
#include "platform/mfc/FrameworkIds.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/mfc/ThreadState.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/Window.h"

namespace {

// The process-wide high byte of the UI flags (kUIGlobalMask), shared by every window; GetUIFlags
// ORs it into each window's own bits.
std::atomic<uint32_t> globalFlags{0};

UINT WindowInfoMessage() {
  // The function-local static registers the message once per process.
  static const UINT message = ::RegisterWindowMessage("_zan_UIWndInfo");
  return message;
}

RECT WorkArea() {
  // Zero-initialised so a failed query yields an empty rectangle.
  RECT area{0, 0, 0, 0};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// The description's window rectangle in pixels: the placed rectangle and its frame border.
RECT DescribedPixels(const CUICtrl& description) {
  RECT rect;
  GetRectWithMargins(description.GetLayout(), rect);
  RectFromHundredths(rect);
  return rect;
}

bool ClassIs(HWND window, std::string_view name) {
  char className[64];
  const int length = ::GetClassName(window, className, sizeof className);
  // GetClassName answers 0 on failure, which counts as no match; the comparison ignores case.
  return length > 0 && CString(std::string_view(className, static_cast<size_t>(length))).CompareNoCase(name) == 0;
}

}  // namespace

CUIWndImpl::~CUIWndImpl() {
  for (auto object = owned.rbegin(); object != owned.rend(); ++object) delete *object;
}

// The reference count starts at 1 in CUIWndImpl, and that is the creator's reference.
CUIWnd::CUIWnd(CWnd* bound) : impl_(std::make_unique<CUIWndImpl>()) { impl_->bound = bound; }

CUIWnd::~CUIWnd() = default;

CUIWnd* CUIWnd::CreateUIObject() { return new CUIWnd; }

// References.

void CUIWnd::AddRef() { ++impl_->refCount; }

void CUIWnd::Release() {
  // Objects must come from new because the last Release deletes this; the caller must not touch
  // the object afterwards.
  if (--impl_->refCount == 0) delete this;
}

// UI flags.

void CUIWnd::ChangeUIFlags(uint32_t set, uint32_t clear) {
  const uint32_t old = flags_;
  // Own flags never keep global bits; those go to the shared word below.
  flags_ = ((flags_ | set) & ~clear) & ~kUIGlobalMask;
  const uint32_t globalSet = set & kUIGlobalMask;
  const uint32_t globalClear = clear & kUIGlobalMask;
  uint32_t global = globalFlags.load();
  // Retries until the shared word is swapped without another thread's change in between; on
  // failure compare_exchange_weak reloads global.
  while (!globalFlags.compare_exchange_weak(global, (global | globalSet) & ~globalClear)) {
  }
  // Only own bits within the notify mask are reported, and global bits never trigger the command.
  // Example: setting kUIModified (0x2) gives (old ^ new) & 0x8058 == 0, so no command is sent,
  // while kUIDisabled (0x10) is reported.
  if (((old ^ flags_) & kUINotifyMask) == 0) return;
  CZANCmd_UIFlagsChanged changed(old, flags_);
  DispatchCmd(*this, changed);
}

bool CUIWnd::SetUIFlags(uint32_t bits) {
  // Tests own and global bits before the change. Example: with 0x10 already set, SetUIFlags(0x18)
  // answers false.
  const bool noneSetBefore = !TestUIFlags(bits);
  ChangeUIFlags(bits, 0);
  return noneSetBefore;
}

bool CUIWnd::ClearUIFlags(uint32_t bits) {
  const bool anySetBefore = TestUIFlags(bits);
  ChangeUIFlags(0, bits);
  return anySetBefore;
}

bool CUIWnd::TestUIFlags(uint32_t bits) const { return (GetUIFlags() & bits) != 0; }

uint32_t CUIWnd::GetUIFlags() const { return flags_ | globalFlags.load(); }

uint32_t CUIWnd::GetGlobalUIFlags() { return globalFlags.load(); }

void CUIWnd::OnUIFlagsChanged(const CZANCmd_UIFlagsChanged& cmd) {
  // Repaint is a one-shot request cleared directly in flags_, so clearing it raises no second
  // change command; only colour-by-value windows redraw.
  if (cmd.setBits & kUIRepaint) {
    if (flags_ & kUIColorByValue) ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
    flags_ &= ~kUIRepaint;
  }
  // Mirrors kUIDisabled into the WS_DISABLED style bit whenever the change set or cleared it.
  if (((cmd.setBits | cmd.clearedBits) & kUIDisabled) == 0) return;
  if (HWND window = GetSafeHwnd()) {
    const DWORD style = static_cast<DWORD>(::GetWindowLong(window, GWL_STYLE));
    const DWORD changed = (flags_ & kUIDisabled) ? style | WS_DISABLED : style & ~WS_DISABLED;
    ::SetWindowLong(window, GWL_STYLE, static_cast<LONG>(changed));
  }
}

// Accessors.

int32_t CUIWnd::GetFieldType() const { return impl_->description ? impl_->description->GetFieldType() : 0; }

int32_t CUIWnd::GetFieldLength() const { return impl_->description ? impl_->description->GetFieldLength() : 0; }

std::optional<CString> CUIWnd::GetProperty(LPCTSTR name) const {
  // Without a description there are no properties; a property that is present but empty is
  // distinct from nullopt, and OnApplyNoneLayoutInfo relies on that.
  if (!impl_->description) return std::nullopt;
  return impl_->description->GetProperty(name);
}

int32_t CUIWnd::GetHelpID() const { return impl_->description ? impl_->description->GetHelpID() : 0; }

int CUIWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(GetSafeHwnd()); }

// Null while unbound and before the MFC window has a handle.
HWND CUIWnd::GetSafeHwnd() const { return impl_->bound ? impl_->bound->m_hWnd : nullptr; }

CWnd* CUIWnd::GetCWnd() const {
  HWND window = GetSafeHwnd();
  return window ? CWnd::FromHandle(window) : nullptr;
}

void CUIWnd::Describe(CString& text) const {
  // Empty quotes when no MFC window is bound.
  text.Format("'%s'", impl_->bound ? impl_->bound->GetRuntimeClass()->m_lpszClassName : "");
}

void CUIWnd::SetTextColorOverride(COLORREF color) {
  // No repaint when the colour is unchanged.
  if (impl_->textColor == color) return;
  impl_->textColor = color;
  ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

COLORREF CUIWnd::GetTextColorOverride() const { return impl_->textColor; }

int CUIWnd::SetValue(const CFeldInhalt&) { return -1; }

int CUIWnd::GetValue(CFeldInhalt&) { return -1; }

CUIWnd* CUIWnd::GetFocusOwner() {
  // With kUIFocusToParent, the parent window's framework object owns the focus; the answer is null
  // when the parent is not a framework window.
  if (!(flags_ & kUIFocusToParent)) return this;
  return CUIWndFromHwnd(::GetParent(GetSafeHwnd()));
}

CUIWnd* CUIWnd::FindFormWnd() {
  CUIWnd* form = this;
  // Walks up the parents and stops at the first window with an attached description or at a
  // top-level window. A window without a framework object also ends the walk, and the last object
  // found is answered (this object when its own window has none). Example: a field in a sub-dialog
  // of a form that attached its description answers the form.
  for (HWND window = GetSafeHwnd(); window; window = ::GetParent(window)) {
    CUIWnd* object = CUIWndFromHwnd(window);
    if (!object) break;
    form = object;
    if (object->TestUIFlags(kUIDescriptionAttached) || !::GetParent(window)) break;
  }
  return form;
}

CUIWnd* CUIWnd::GetFormWnd() {
  // Once cached, the answer never changes, even if the window is reparented later.
  if (impl_->formWnd) return impl_->formWnd;
  CUIWnd* form = FindFormWnd();
  if (GetSafeHwnd()) impl_->formWnd = form;  // a window not yet made may still get parents
  return form;
}

LRESULT CUIWnd::SendCmdToParent(CZANCmd& cmd) {
  HWND window = GetSafeHwnd();
  HWND parent = window ? ::GetParent(window) : nullptr;
  return parent ? SendZanCmd(cmd, parent) : 0;
}

void CUIWnd::NotifyChild(int32_t code) {
  CZANCmdChildNotify notify(code, GetSafeHwnd());
  OnChildNotify(notify);
  if (!notify.IsHandled()) SendCmdToParent(notify);
}

void CUIWnd::OnChildNotify(CZANCmdChildNotify& notify) {
  // Focus tracking writes flags_ directly, so it raises no flag-change command.
  if (notify.GetId() == kNotifySetFocus) flags_ |= kUIHasFocus;
  if (notify.GetId() == kNotifyKillFocus) flags_ &= ~kUIHasFocus;
  OnFieldNotify(notify);
}

int32_t CUIWnd::GetNextChildId(POSITION& pos) const {
  void* description;
  void* window;
  impl_->childMap.GetNextAssoc(pos, description, window);
  // The map's key is the child description and its value the child window handle; a null key
  // answers -1.
  return description ? static_cast<CUICtrl*>(description)->GetCtrlId() : -1;
}

CUIWnd* CUIWnd::FindChild(int32_t ctrlId) {
  HWND window = GetSafeHwnd();
  if (!window) return nullptr;
  // A direct child with that dialog id wins; otherwise the search descends depth-first through the
  // described children that have framework objects.
  if (HWND item = ::GetDlgItem(window, ctrlId)) return CUIWndFromHwnd(item);
  void* description;
  void* child;
  for (POSITION pos = impl_->childMap.GetStartPosition(); pos;) {
    impl_->childMap.GetNextAssoc(pos, description, child);
    if (CUIWnd* object = CUIWndFromHwnd(static_cast<HWND>(child)))
      if (CUIWnd* found = object->FindChild(ctrlId)) return found;
  }
  return nullptr;
}

BOOL CUIWnd::FocusChild(int32_t ctrlId, BOOL selectAll) {
  // Only direct children are searched, unlike FindChild; FALSE when none has the id.
  HWND item = ::GetDlgItem(GetSafeHwnd(), ctrlId);
  if (!item) return FALSE;
  FocusAndSelect(item, selectAll);
  return TRUE;
}

// Descriptions and creation.

CUICtrl* CUIWnd::FindDescription(LPCTSTR name, BOOL clone) { return FindUIDescription(name, clone, TRUE); }

int CUIWnd::AttachDescription(LPCTSTR name, CWnd* parent) {
  // Always asks for a clone, so the window owns its copy and KeepObject deletes it with the
  // window; a null name falls back to the implementation name.
  CUICtrl* copy = FindUIDescription(name ? name : impl_->implName, TRUE, TRUE);
  if (!copy) return -1;
  KeepObject(copy);
  // Set before the creation command so that descendants looking up their form during creation stop
  // at this window.
  SetUIFlags(kUIDescriptionAttached);
  MeasureNatural(*copy, LimitToWorkArea());
  CUICreatePara cmd(nullptr, parent, copy);
  DispatchCmd(*this, cmd);
  // konfigRestored_ records whether the stored size was applied; IsKonfigRestored reads it.
  if (KeepsKonfig()) konfigRestored_ = RestoreWindowKonfig(false);
  return cmd.GetResult();
}

int CUIWnd::AttachDescriptionObject(CUICtrl* description, CWnd* parent, BOOL addToParent) {
  MeasureNatural(*description, LimitToWorkArea());
  CUIWnd* parentObject = CUIWndFromCWnd(parent);
  // Joining the parent needs a parent framework object; without one nothing is created.
  if (addToParent && !parentObject) return -1;
  CUICreatePara cmd(parentObject, parent, description);
  DispatchCmd(*this, cmd);
  const int result = cmd.GetResult();
  // A failed creation, or a description that does not join its parent, answers the creation result
  // unchanged.
  if (result < 0 || !addToParent) return result;
  CUICtrl* parentDescription = parentObject->GetDescription();
  // -1 when the parent has no description or it is not a control group; the window created above
  // stays.
  if (!parentDescription || !parentDescription->IsKindOf(RUNTIME_CLASS(CUICtrlGroup))) return -1;
  static_cast<CUICtrlGroup*>(parentDescription)->AddChild(description);
  return result;
}

// The base has no window to make, so it answers 1 rather than the 0 or -1 of classes that do.
int CUIWnd::PrepareCreate(CUICreatePara&) { return 1; }

void CUIWnd::OnCreateCmd(CUICreatePara& cmd) {
  // While set, WM_COMMAND leaves PreWindowProc at once, so neither reflection nor the field hook
  // runs.
  flags_ |= kUIBeingCreated;
  impl_->description = cmd.description;
  // The same command object is re-dispatched as the prepare step, so the virtual PrepareCreate can
  // make the window; it is then turned back into the create command.
  cmd.SetId(kCmdPrepareCreate);
  DispatchCmd(*this, cmd);
  cmd.SetId(kCmdCreate);
  // Records the child under its description with the handle PrepareCreate produced; a class that
  // makes no window stores a null handle.
  if (cmd.parent) cmd.parent->impl_->childMap.SetAt(cmd.description, GetSafeHwnd());
  // The font before the set-up point, for every window that exists.
  if (GetSafeHwnd()) {
    // Runs only when PrepareCreate made a window, since WM_SETFONT needs a handle.
    CUISetFontCmd font(this, cmd.description->GetLayout().fontFace);
    DispatchCmd(*this, font);
  }
  // Properties that do not affect layout (return field, ignore modify, tool tip) are applied after
  // the window and font exist.
  CZANCmd_ApplyNoneLayoutInfo setUp;
  DispatchCmd(*this, setUp);
  flags_ &= ~kUIBeingCreated;
}

void CUIWnd::OnSetFont(CUISetFontCmd&) {
  if (!impl_->description) return;
  // The command's face is not used: the font comes from the description's own face and size and is
  // set without redrawing.
  const CUILayout& layout = impl_->description->GetLayout();
  ::SendMessage(GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(GetUIFont(layout.fontFace, layout.fontSize)), FALSE);
}

void CUIWnd::OnApplyLayout(const CZANCmd_ApplyLayout& cmd) {
  HWND window = GetSafeHwnd();
  // Only an apply request on a described window with a handle moves anything.
  if (!cmd.apply || !impl_->description || !window) return;
  const RECT rect = DescribedPixels(*impl_->description);
  ::MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void CUIWnd::SizeToDescription(const SIZE* size) {
  HWND window = GetSafeHwnd();
  const CUICtrl* description = impl_->description;
  // Without a window, or with neither a size nor a description, nothing is sized.
  if (!window || (!size && !description)) return;
  RECT rect = size ? RECT{0, 0, size->cx, size->cy} : DescribedPixels(*description);
  // Caps width and height to the work area. Example: a 1500-pixel-wide description with a
  // 1280-pixel-wide work area becomes 1280 wide before the frame is added.
  if (LimitToWorkArea()) {
    const RECT area = WorkArea();
    rect.right = std::min(rect.right, rect.left + area.right - area.left);
    rect.bottom = std::min(rect.bottom, rect.top + area.bottom - area.top);
  }
  // Turns the client rectangle into a window rectangle for the described style and menu; a given
  // size without a description is used as the window size.
  if (description) ::AdjustWindowRect(&rect, description->GetStyle(), !description->GetMenu().IsEmpty());
  ::SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CUIWnd::OnSizeLayout(CZANCmd_WM_SIZE& cmd) {
  CUICtrl* description = impl_->description;
  CWnd* window = GetCWnd();
  if (!description || !window) return;
  // Only left and top come from the description; the new client size comes from the WM_SIZE
  // values.
  RECT rect = DescribedPixels(*description);
  rect.right = rect.left + cmd.width;
  rect.bottom = rect.top + cmd.height;
  // The query call shrinks rect by the control bars without moving them, leaving the area the
  // layout may use.
  window->RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0, CWnd::reposQuery, &rect, &rect);
  if (const CPoint origin = GetLayoutOrigin(); origin.x != 0 || origin.y != 0)
    ::OffsetRect(&rect, origin.x - rect.left, origin.y - rect.top);
  // The client area less the frame border is the new placed rectangle; Place takes the
  // cell, which holds the margin as well.
  RectToHundredths(rect);
  CUILayout& layout = description->GetLayout();
  ShrinkBy(rect, LayoutFrameRect(layout));
  // The parent's grid is used only when the parent framework window is described by a control
  // group.
  CUIGrid* parentGrid = nullptr;
  if (CUIWnd* parent = CUIWndFromHwnd(::GetParent(GetSafeHwnd())))
    if (CUICtrl* parentDescription = parent->GetDescription();
        parentDescription && parentDescription->IsKindOf(RUNTIME_CLASS(CUICtrlGroup)))
      parentGrid = &static_cast<CUICtrlGroup*>(parentDescription)->GetGrid();
  // Measured with the same parent grid that Place uses next.
  description->Measure(parentGrid);
  GrowBy(rect, LayoutMarginRect(layout));
  description->Place(rect, parentGrid);
  void* child;
  void* member;
  for (POSITION pos = impl_->childMap.GetStartPosition(); pos;) {
    impl_->childMap.GetNextAssoc(pos, member, child);
    // Each child gets a fresh apply command with apply set and moves to its newly placed rectangle
    // in OnApplyLayout.
    CZANCmd_ApplyLayout apply(1);
    SendZanCmd(apply, static_cast<HWND>(child));
  }
  // The second call really moves the control bars, after the children were placed.
  window->RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
  // Repaints only windows that have described children.
  if (!impl_->childMap.IsEmpty()) window->Invalidate();
}

void CUIWnd::OnApplyNoneLayoutInfo() {
  // The presence of the property is enough, even when its value is empty.
  if (GetProperty("ReturnField")) SetUIFlags(kUIReturnField);
  // IgnoreModify needs a non-empty value that does not start with '0'. Example: "1" sets the flag,
  // while "0", "00" and "" do not.
  if (const std::optional<CString> ignore = GetProperty("IgnoreModify"); ignore && !ignore->IsEmpty() && (*ignore)[0] != '0')
    SetUIFlags(kUIIgnoreModify);
  // Not cached: a form object may go before its window does.
  tooltip_ = CUIToolTips::Register(FindFormWnd(), this);
}

void CUIWnd::OnCreateChildren(CUICreateChildrenCmd& cmd) {
  // One parameter block serves every member; description and created are reset before each
  // dispatch, so nothing from the previous member leaks into the next.
  struct CreateEach : CUICtrlCallback {
    CreateEach(CUIWnd& owner, CUICreatePara& para) : owner(owner), para(para) {}
    int Call(CUICtrl& member) override {
      para.description = &member;
      para.created = nullptr;
      para.SetId(kCmdCreateChild);
      DispatchCmd(owner, para);
      return 0;
    }
    CUIWnd& owner;
    CUICreatePara& para;
  };
  CUICreatePara para(this, GetCWnd(), nullptr);
  // In-place creation passes the group on, so its members without an id take the group's id in
  // OnCreateChild.
  para.group = cmd.inPlace ? cmd.description : nullptr;
  CreateEach each(*this, para);
  const int result = cmd.description->ForEachChild(each);
  // The font of this description goes to all children once they exist.
  if (HWND window = GetSafeHwnd()) {
    CUISetFontCmd font(this, cmd.description->GetLayout().fontFace);
    SendZanCmdToChildren(font, CWnd::FromHandle(window));
  }
  // The stored result is ForEachChild's, not that of the individual creations.
  cmd.StoreResult(result);
}

int CUIWnd::ResolveUIClass(const CUICtrl& description, CUIWnd*& object, bool& created) {
  // A result of 0 means resolved; any other answer tries the next level.
  if (impl_->factory.Resolve(description, object, created) == 0) return 0;
  if (HWND window = GetSafeHwnd())
    if (CUIWnd* parent = CUIWndFromHwnd(::GetParent(window))) return parent->ResolveUIClass(description, object, created);
  return GetUIClassFactory().Resolve(description, object, created);
}

int CUIWnd::CreateFromDescription(CUICreatePara& cmd, CUIWnd*& object) {
  const CUICtrl& description = *cmd.description;
  bool created = false;
  // An object the factory made itself is marked framework-made, so WM_NCDESTROY of its window
  // drops the creator's reference.
  if (ResolveUIClass(description, object, created) == 0) {
    if (created && object) object->SetUIFlags(kUICreatedByFramework);
    return 0;
  }
  // A description without a window class gets no window of its own; -1 makes OnCreateChild create
  // its members in place.
  if (description.GetWindowClass().IsEmpty()) return -1;
  // A named UI class that no factory resolved is reported, and the plain window object is used
  // anyway.
  if (!description.GetUIClass().IsEmpty())
    CTMsgPipeHandler::GetCurrent().Error("VTR-Control '%s' mit der (uiclass=%s)\nkonnte nicht erzeugt werden",
                                         description.GetName().GetString(), description.GetUIClass().GetString());
  // The fallback object is marked framework-made, like factory-made ones.
  object = CUICWnd::CreateUIObject();
  object->SetUIFlags(kUICreatedByFramework);
  return 0;
}

void CUIWnd::OnCreateChild(CUICreatePara& cmd) {
  CUICtrl& member = *cmd.description;
  // A member without an id inside an in-place group takes the group's id.
  if (member.GetCtrlId() == 0 && cmd.group) member.SetCtrlId(cmd.group->GetCtrlId());
  CUIWnd* object = nullptr;
  if (CreateFromDescription(cmd, object) == 0 && object) {
    // Sends the create command to the new object, then restores the step's id so the rest of this
    // dispatch sees the command it received.
    cmd.SetId(kCmdCreate);
    DispatchCmd(*object, cmd);
    cmd.SetId(kCmdCreateChildNow);
    // A framework-made object that got no window has nothing to delete it later.
    if (object->TestUIFlags(kUICreatedByFramework) && !object->GetSafeHwnd()) object->Release();
    return;
  }
  // Without an object, the member's own members are created in place into this window.
  CUICreateChildrenCmd children(&member);
  children.inPlace = true;
  DispatchCmd(*this, children);
}

// Commands.

void CUIWnd::OnCmd(CZANCmd& cmd) {
  switch (cmd.GetId()) {
    case kCmdCreate:
      OnCreateCmd(static_cast<CUICreatePara&>(cmd));
      break;
    // Stores PrepareCreate's answer and names this object as the created one.
    case kCmdPrepareCreate: {
      auto& para = static_cast<CUICreatePara&>(cmd);
      para.StoreResult(PrepareCreate(para));
      para.created = this;
      break;
    }
    case kCmdSetFont:
      OnSetFont(static_cast<CUISetFontCmd&>(cmd));
      break;
    case kCmdCreateChildren:
      OnCreateChildren(static_cast<CUICreateChildrenCmd&>(cmd));
      break;
    case kCmdCreateChild:
      // Expands one child creation into three steps, each dispatched separately so handlers of the
      // before and after steps run around the creation; the id is restored at the end.
      for (int32_t step : {kCmdBeforeCreateChild, kCmdCreateChildNow, kCmdAfterCreateChild}) {
        cmd.SetId(step);
        DispatchCmd(*this, cmd);
      }
      cmd.SetId(kCmdCreateChild);
      break;
    case kCmdCreateChildNow:
      OnCreateChild(static_cast<CUICreatePara&>(cmd));
      break;
    case kCmdFindChildCtrl:
      static_cast<CZANCmd_FindChildCtrl&>(cmd).Match(*this);
      break;
    case kCmdListChildCtrl:
      static_cast<CZANCmd_ListChildCtrl&>(cmd).Add(*this);
      break;
    case kCmdGetCUIWnd:
      static_cast<CZANCmdGetCUIWnd&>(cmd).window = this;
      break;
    case kCmdApplyLayout:
      OnApplyLayout(static_cast<CZANCmd_ApplyLayout&>(cmd));
      break;
    case kCmdApplyNoneLayoutInfo:
      OnApplyNoneLayoutInfo();
      break;
    case kCmdDoDrop:
      // dynamic_cast passes a null payload on when it is not a CProcessDropData.
      cmd.SetResult(DropDataOnWindow(GetCWnd(), dynamic_cast<CProcessDropData*>(static_cast<CZANCmd_DoDrop&>(cmd).payload)));
      break;
    case kCmdSize:
      OnSizeLayout(static_cast<CZANCmd_WM_SIZE&>(cmd));
      break;
    case kCmdSetUIFlags: {
      const auto& change = static_cast<CZANCmd_SetUIFlags&>(cmd);
      ChangeUIFlags(change.set, change.clear);
      break;
    }
    case kCmdUIFlagsChanged:
      OnUIFlagsChanged(static_cast<CZANCmd_UIFlagsChanged&>(cmd));
      break;
    case kCmdGetModifyFlag:
      // Only ever sets the answer, so several windows asked with the same command combine like a
      // logical OR; windows that ignore modification never count.
      if (!(flags_ & kUIIgnoreModify) && (flags_ & kUIModified)) static_cast<CZANCmd_GetModifyFlag&>(cmd).modified = 1;
      break;
    case kCmdFocusChanged:
      // gained picks between the set-focus and kill-focus notifications.
      NotifyChild(static_cast<CZANCmd_SetGetFOCUS_AfterMM&>(cmd).gained ? kNotifySetFocus : kNotifyKillFocus);
      break;
    default:
      // Other ids go to the field command handler.
      OnFieldCmd(cmd);
      break;
  }
  // Anything not marked handled goes on to the base command target.
  if (!cmd.IsHandled()) CZANCmdTarget::OnCmd(cmd);
}

// The window procedure.

LRESULT CUIWnd::DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // CUIWnd alone has no real procedure: 1 when the message was a framework command, else 0.
  return HandleCmdMessage(message, wParam, lParam) ? 1 : 0;
}

LRESULT CUIWnd::HookedWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  bool handled = false;
  const HWND window = GetSafeHwnd();
  // Holds a reference for the whole message, so a Release inside the handlers cannot delete the
  // object before this returns.
  AddRef();
  PreWindowProc(message, wParam, lParam, result, handled);
  // A framework command message ends processing here and skips the post-hook.
  if (HandleCmdMessage(message, wParam, lParam)) {
    Release();
    return 1;
  }
  // A framework-made object drops its creator's reference once the window is gone; the
  // form is found while the window still has its parent.
  CUIWnd* form = nullptr;
  if (message == WM_NCDESTROY) {
    // Posted framework commands for a window that is going away are dropped.
    DropPostedZanCmds(window);
    if (flags_ & kUICreatedByFramework) form = GetFormWnd();
  }
  // A pre-hook that marked the message handled skips the default procedure, but the post-hook
  // still runs.
  if (!handled) result = DefaultWindowProc(message, wParam, lParam);
  PostWindowProc(message, wParam, lParam, result, handled);
  // Ordinary path: only the reference taken above is dropped.
  if (!form) {
    Release();
    return result;
  }
  // Only the field that dies leaves the form without a focused field.
  if (form->impl_->focusedField == window) form->impl_->focusedField = nullptr;
  // The first Release balances the message reference and the second drops the creator's; the
  // object may be deleted here, which is why result is a local.
  Release();
  Release();
  return result;
}

void CUIWnd::PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) {
  HWND window = GetSafeHwnd();
  switch (message) {
    case WM_DESTROY: {
      // Children learn that their parent is going before the tool tip is forgotten and
      // unregistered from the form.
      CZANCmd_ParentDestroy destroy(this);
      SendZanCmdToChildren(destroy, GetCWnd());
      tooltip_ = nullptr;
      CUIToolTips::Unregister(FindFormWnd(), this);
      break;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      // Mouse messages are relayed so the tool tip sees hovering and clicks.
      if (tooltip_) {
        MSG msg;
        msg.hwnd = window;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        tooltip_->RelayEvent(&msg);
      }
      break;
    case WM_SIZE: {
      // The size is dispatched twice: first as the size command (handled by OnSizeLayout), then
      // relabelled as the sheet size command.
      CZANCmd_WM_SIZE size(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      DispatchCmd(*this, size);
      size.SetId(kCmdSheetSize);
      DispatchCmd(*this, size);
      break;
    }
    case WM_KILLFOCUS:
      // A cell control keeps a focus loss to itself when the focus moves into its own child or to
      // a window it owns; otherwise its parent gets the kill-focus with the gaining window.
      if (flags_ & kUIWantsTab) {
        const auto gaining = reinterpret_cast<HWND>(wParam);
        if (gaining && ::IsChild(window, gaining)) break;
        const CWnd* permanent = CWnd::FromHandlePermanent(gaining);
        const CWnd* owner = permanent ? permanent->GetOwner() : nullptr;
        if (!owner || owner->m_hWnd != window) ::SendMessage(::GetParent(window), WM_KILLFOCUS, wParam, 0);
      }
      break;
    case WM_CONTEXTMENU:
      // Shift+F10 and the application key; mouse points may be negative on other monitors.
      if (LOWORD(lParam) == 0xFFFF && HIWORD(lParam) == 0xFFFF) {
        // The menu opens at the window's bottom-left corner, each coordinate truncated to 16 bits
        // for MAKELPARAM.
        RECT rect;
        ::GetWindowRect(window, &rect);
        ::SendMessage(window, WM_CONTEXTMENU, wParam,
                      MAKELPARAM(static_cast<WORD>(rect.left), static_cast<WORD>(rect.bottom)));
        // Marked handled so the keyboard form of the message does not reach the default procedure.
        handled = true;
      }
      break;
    case WM_KEYDOWN:
      // Tab in a cell control goes to the parent as a key command.
      if (wParam == VK_TAB && (flags_ & kUIWantsTab)) {
        CZANCmd_KeyFromCol key(GetCWnd(), message, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        SendCmdToParent(key);
      }
      break;
    case WM_INITDIALOG:
      if (impl_->description) {
        // A restored stored size wins; otherwise the window takes its described size.
        konfigRestored_ = KeepsKonfig() && RestoreWindowKonfig(true);
        if (!konfigRestored_) SizeToDescription(nullptr);
      }
      break;
    case WM_COMMAND: {
      // Messages sent while MFC locks out notifications for this window are ignored here.
      if (AfxGetThreadState()->m_hLockoutNotifyWindow == window) break;
      // During creation the message leaves the hook at once, skipping the field hook and the
      // checks below.
      if (flags_ & kUIBeingCreated) return;
      const auto control = reinterpret_cast<HWND>(lParam);
      // Only notifications from a direct child control are reflected back to it.
      if (control && ::GetParent(control) == window) {
        CZANCmd_WM_COMMAND_Reflect reflect(HIWORD(wParam), LOWORD(wParam), control);
        SendZanCmd(reflect, control);
      }
      break;
    }
    default:
      break;
  }
  // The field message hook runs for every message that got past the switch.
  PreFieldMessage(message, wParam, lParam, handled);
  // The registered info message is answered with CopyWindowInfo's result and kept from the default
  // procedure.
  if (message == WindowInfoMessage()) {
    result = CopyWindowInfo();
    handled = true;
  }
  // With no handle or no bound MFC window, the default procedure is never called.
  if (!window || !impl_->bound || !impl_->bound->m_hWnd) handled = true;
}

void CUIWnd::PostWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool) {
  switch (message) {
    case WM_DESTROY:
      // The configuration is stored while the window still exists.
      if (impl_->description && KeepsKonfig()) StoreWindowKonfig();
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // Focus changes are dispatched as a command after the default handling.
      CZANCmd_SetGetFOCUS_AfterMM focus(message == WM_SETFOCUS, reinterpret_cast<HWND>(wParam));
      DispatchCmd(*this, focus);
      break;
    }
    case WM_GETDLGCODE:
      // Adds Tab to the codes the default procedure answered.
      if (flags_ & kUIWantsTab) result |= DLGC_WANTTAB;
      break;
    case WM_GETMINMAXINFO:
      // The minimum tracking size is the described window size with its frame, capped to the work
      // area. Example: a 900x700 window rectangle with a 1280x600 work area gives a minimum of
      // 900x600.
      if (const CUICtrl* description = impl_->description) {
        RECT rect = DescribedPixels(*description);
        ::AdjustWindowRectEx(&rect, description->GetStyle(), !description->GetMenu().IsEmpty(),
                             description->GetExStyle());
        const RECT area = WorkArea();
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = std::min(rect.right - rect.left, area.right - area.left);
        info->ptMinTrackSize.y = std::min(rect.bottom - rect.top, area.bottom - area.top);
      }
      break;
    case WM_INITDIALOG:
      // Once a dialog with an attached description initialises, the default push button found by
      // the broadcast is made the default for every window that listens.
      if (impl_->description && (flags_ & kUIDescriptionAttached)) {
        CZANCmd_GetDefPushButton query(this);
        if (HWND button = query.Broadcast()) {
          CZANCmd_SetDefPushButton make(::GetDlgCtrlID(button), this);
          make.Broadcast();
        }
      }
      break;
    default:
      break;
  }
  PostFieldMessage(message, wParam, lParam, result);
}

// Taking over windows.

int CUIWnd::BeforeSubclassWindow(HWND window) {
  // The subclass is announced before anything is taken over.
  CZANCmd_CWnd_SubclassWindow announce;
  DispatchCmd(*this, announce);
  CUIWnd* old = CUIWndFromHwnd(window);
  // Nothing is taken over when the window has no framework object or already has this one; the
  // answer is always 1.
  if (!old || old == this) return 1;
  impl_->description = old->impl_->description;
  // Takes the old flags except framework-made, so this object is not released as a framework-made
  // one on WM_NCDESTROY.
  flags_ = old->flags_ & ~kUICreatedByFramework;
  // Kept objects move behind this object's own, so they are deleted with it and not with the old
  // one.
  impl_->owned.insert(impl_->owned.end(), old->impl_->owned.begin(), old->impl_->owned.end());
  old->impl_->owned.clear();
  // The parent no longer owns the old MFC window object, so it will not delete it.
  if (CUIWnd* parent = CUIWndFromHwnd(::GetParent(window))) std::erase(parent->impl_->owned, old->impl_->bound);
  // The old MFC window lets go of the handle before its framework object drops its reference.
  if (CWnd* oldWindow = old->impl_->bound) oldWindow->UnsubclassWindow();
  old->Release();
  return 1;
}

int CUIWnd::BeforeSubclassDlgItem(int32_t ctrlId, CWnd* parent) {
  HWND item = parent ? ::GetDlgItem(parent->m_hWnd, ctrlId) : nullptr;
  return item ? BeforeSubclassWindow(item) : 1;
}

LRESULT CUIWnd::OnHelp() {
  const int32_t helpId = GetHelpID();
  // Help ids 0 and -1 both mean no help.
  if (!impl_->description || helpId == 0 || helpId == -1) return 0;
  if (CWinApp* app = AfxGetApp()) app->WinHelp(static_cast<DWORD_PTR>(helpId), HELP_CONTEXT);
  return 1;
}

// Lookups.

CUIWnd* CUIWndFromHwnd(HWND window) {
  if (!window) return nullptr;
  // The window answers through its own command handler; a framework window writes itself into the
  // query, and otherwise the query's window is returned as it stands.
  CZANCmdGetCUIWnd query;
  SendZanCmd(query, window);
  return query.window;
}

CUIWnd* CUIWndFromCWnd(const CWnd* window) { return window ? CUIWndFromHwnd(window->m_hWnd) : nullptr; }

void FocusAndSelect(HWND window, BOOL select) {
  ::SetFocus(window);
  if (!select) return;
  if (ClassIs(window, "Edit")) {
    ::SendMessage(window, EM_SETSEL, 0, -1);
    ::SendMessage(window, EM_SCROLLCARET, 0, 0);
  } else if (ClassIs(window, "ListBox")) {
    LRESULT item = ::SendMessage(window, LB_GETCURSEL, 0, 0);
    // Without a current item the last one is selected. Example: five items with none selected give
    // index 4; an empty list gives -1.
    if (item == LB_ERR) item = ::SendMessage(window, LB_GETCOUNT, 0, 0) - 1;
    ::SendMessage(window, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
  } else if (const HWND focus = ::GetFocus(); focus && focus != window && ::IsChild(window, focus)) {
    // The focus sits in a descendant (a combo box's edit or a table's cell), so the selection is
    // made there.
    FocusAndSelect(focus, select);
  } else if (const HWND child = ::GetWindow(window, GW_CHILD); child && ::IsWindowVisible(child)) {
    // Otherwise the first child in Z-order takes the focus, but only when it is visible.
    FocusAndSelect(child, select);
  }
}
