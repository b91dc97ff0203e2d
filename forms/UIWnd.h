#pragma once
// CUIWnd: the framework half of every framework window. A form, sub-dialog or field
// control is an MFC window class that also derives from CUIWnd; the CUIWnd part knows the
// description the window was made from, keeps the UI flags and the field state, answers
// the framework's commands, creates the described children, and wraps the window
// procedure: the window class's WindowProc calls HookedWindowProc, whose pre- and
// post-hooks see every message; DefaultWindowProc is the MFC window's own procedure.
//
// Lifetime: reference counted. The creator holds one reference and every message in
// progress one; a framework-made object (UI flag 0x200) drops the creator's reference
// after WM_NCDESTROY, so it is deleted once, after its last message returned.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/FeldInhalt.h"
#include "forms/UIClassFactory.h"
#include "forms/UICommands.h"
#include "forms/ZANCmd.h"
#include "platform/mfc/Geometry.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"

class CObject;
class CToolTipCtrl;
class CUICtrl;
class CUIDataExchange;
class CWnd;
struct NMCUSTOMDRAW;

// UI flag bits. The low 24 bits belong to a window; the high 8 bits are one word for the
// whole process.
enum : uint32_t {
  kUIModified = 0x2,
  kUIDirty = 0x4,
  kUIReturnField = 0x8,
  kUIDisabled = 0x10,
  kUIBeingCreated = 0x20,  // only during the creation command; never a read-only mark
  kUIWantsTab = 0x40,      // a cell control: it takes Tab and its parent navigates
  kUIKeepKonfig = 0x80,
  kUIHasFocus = 0x100,
  kUICreatedByFramework = 0x200,
  kUIColorByValue = 0x400,
  kUINoCompletionNotice = 0x800,
  kUIExchangeRunning = 0x2000,
  kUIDescriptionAttached = 0x4000,
  kUIRepaint = 0x8000,
  kUIEntered = 0x10000,
  kUIFocusToParent = 0x20000,
  kUIIgnoreModify = 0x40000,
  kUIGlobalOutline = 0x01000000,
  kUIGlobalExchangeSucceeded = 0x08000000,
  kUIGlobalKonfigEnabled = 0x10000000,
  kUIGlobalMask = 0xFF000000,
  // A change touching these bits is reported with CZANCmd_UIFlagsChanged.
  kUINotifyMask = 0x8058,
};

// The implementation record of a framework window.
class CUIWndImpl {
 public:
  CUIWndImpl() = default;
  CUIWndImpl(const CUIWndImpl&) = delete;
  CUIWndImpl& operator=(const CUIWndImpl&) = delete;
  virtual ~CUIWndImpl();

  int32_t refCount = 1;
  CWnd* bound = nullptr;
  CUICtrl* description = nullptr;
  std::vector<CObject*> owned;  // deleted last first
  CMapPtrToPtr childMap;        // child description -> child window handle, in creation order
  CUIClassFactory factory;
  HWND currentChild = nullptr;
  CUIWnd* formWnd = nullptr;
  HWND focusedField = nullptr;
  // The focus a field took, committed when the posted message reaches the field that asked;
  // a later focus in the form replaces it, and the earlier request's message commits nothing.
  HWND pendingFocus = nullptr;
  CUIWnd* pendingFocusTarget = nullptr;
  LPCTSTR implName = nullptr;
  COLORREF textColor = 0;
};

class CUIWnd : public CZANCmdTarget {
 public:
  explicit CUIWnd(CWnd* bound = nullptr);
  ~CUIWnd() override;

  // The create function of plain framework objects (no bound window).
  static CUIWnd* CreateUIObject();

  // Virtual operations.
  void OnCmd(CZANCmd& cmd) override;
  // The window's own procedure; in CUIWnd itself only the command message hook.
  virtual LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // "'<class>'" with the run-time class of the bound window.
  void Describe(CString& text) const override;
  virtual UICreateFunction GetCreateFunction() const { return &CUIWnd::CreateUIObject; }
  // Finds the description (the default name when null), keeps a copy and creates the
  // window from it: the creation command's result, or -1 when there is no description.
  virtual int AttachDescription(LPCTSTR name, CWnd* parent);
  virtual CUIWnd* FindChild(int32_t ctrlId);
  // Asks this window's factory, then the parent framework window's search, and at the top
  // the global factory.
  virtual int ResolveUIClass(const CUICtrl& description, CUIWnd*& object, bool& created);
  // Creates the window during the creation command; the default has nothing to create and
  // answers 1. Classes that make their window answer 0 on success, -1 on failure.
  virtual int PrepareCreate(CUICreatePara& cmd);
  // A non-zero point moves the layout rectangle there during a resize.
  virtual CPoint GetLayoutOrigin() const { return {}; }
  CPoint GetDefaultExtent() const { return GetLayoutOrigin(); }
  virtual void SetTextColorOverride(COLORREF color);
  virtual COLORREF GetTextColorOverride() const;
  // Writes a value into the control: 0, or -1 (not supported by default).
  virtual int SetValue(const CFeldInhalt& value);
  // Reads the control: 0 read, 1 empty, negative an input error (-1 by default).
  virtual int GetValue(CFeldInhalt& value);
  // Checks the control's text: 0 valid, positive a warning, negative an error.
  virtual int Validate() { return 0; }
  // The index of the field to move to after field index was left; 0 stays.
  virtual int OnReturnField(int /*index*/) { return 0; }
  virtual void PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled);
  virtual void PostWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool handled);
  // While true a described size is limited to the work area.
  virtual bool LimitToWorkArea() const { return true; }
  // The window's own handler of its child notifications; what it does not mark handled
  // goes on to the parent.
  virtual void OnChildNotify(CZANCmdChildNotify& notify);

  // Data exchange, focus and colours of fields (UIDataExchange.cpp, UIFieldFocus.cpp,
  // UIFieldColor.cpp).
  virtual void DoDataExchange(CUIDataExchange& dx);
  // Shows the message of an input-error code on the status line / as an acknowledgement.
  virtual void ReportInputError(int code);
  virtual int AcknowledgeInputError(int code);
  int ConfirmInputError(int code) { return AcknowledgeInputError(code); }
  // The framework exchange of all fields (0) or one: 0, -1 failed, 1 nothing exchanged.
  int UpdateData(BOOL save, int32_t ctrlId = 0);
  int GetFieldValue(CFeldInhalt& value);
  int SetFieldValue(const CFeldInhalt& value);
  int ValidateField();
  int FormatValue(const CFeldInhalt& value, CString& text);
  int FormatSortKey(const CFeldInhalt& value, CString& text);
  void SetModified(bool on, bool deep = true);
  int GetModifyFlag(bool deep);
  // The access mode's disable, kept apart from a state-6 value's.
  void SetAccessDisabled(bool disabled) { accessDisabled_ = disabled; }
  bool IsStateDisabled() const { return stateDisabled_; }
  int CommitFocusChange(HWND window, bool deferred);
  int ChangeFocus(HWND window);
  int FlushDirtyItems();
  int MoveToReturnField(const CZANCmdChildNotify& notify);
  int32_t GetPendingReturnField() const { return pendingReturnField_; }
  HBRUSH OnCtlColor(HBRUSH brush, HDC dc);
  // A button's frame in its state's colour when a text colour results (custom drawing).
  void DrawStateFrame(const NMCUSTOMDRAW& draw);
  // The text (or, without one, the string of the id) in the status bar below the window.
  void SetStatusBarText(LPCTSTR text, UINT stringId);
  void SetTextColor(COLORREF color) { SetTextColorOverride(color); }
  COLORREF GetTextColor() const { return GetTextColorOverride(); }

  // References.
  virtual void AddRef();
  virtual void Release();
  static void Release(CUIWnd* object) {
    if (object) object->Release();
  }

  // UI flags. SetUIFlags answers true when none of the bits was set before, ClearUIFlags
  // when at least one was, TestUIFlags when at least one is.
  bool SetUIFlags(uint32_t bits);
  bool ClearUIFlags(uint32_t bits);
  bool TestUIFlags(uint32_t bits) const;
  uint32_t GetUIFlags() const;
  static uint32_t GetGlobalUIFlags();

  uint8_t GetFieldState() const { return fieldState_; }
  void SetFieldState(uint8_t state) { fieldState_ = state; }

  // The window procedure every framework window class passes its messages to.
  LRESULT HookedWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Accessors.
  CUICtrl* GetDescription() const { return impl_->description; }
  int32_t GetFieldType() const;
  int32_t GetFieldLength() const;
  std::optional<CString> GetProperty(LPCTSTR name) const;
  int32_t GetHelpID() const;
  int GetDlgCtrlID() const;
  HWND GetSafeHwnd() const;
  // The MFC window of the handle; GetBoundCWnd the bound pointer itself.
  CWnd* GetCWnd() const;
  CWnd* GetBoundCWnd() const { return impl_->bound; }
  LPCTSTR GetImplName() const { return impl_->implName; }
  void SetImplName(LPCTSTR name) { impl_->implName = name; }
  // The window owns the object and deletes it with itself.
  void KeepObject(CObject* object) { impl_->owned.push_back(object); }
  CUIClassFactory& GetClassFactory() { return impl_->factory; }
  CUIWndImpl& GetImpl() { return *impl_; }

  // The parent's framework object for the edit part of a composite (flag 0x20000).
  CUIWnd* GetFocusOwner();
  // The form window holding this control (computed once).
  CUIWnd* GetFormWnd();
  // The same, looked up now.
  CUIWnd* FindFormWnd();
  // SendZanCmdToWnd to the parent window; 0 without a window or parent.
  LRESULT SendCmdToParent(CZANCmd& cmd);
  // Hands a notification to OnChildNotify and, unless marked handled, to the parent.
  void NotifyChild(int32_t code);

  // The described children, in creation order: each step answers the control id of the
  // next one (-1 when its description is missing).
  POSITION GetFirstChildPosition() const { return impl_->childMap.GetStartPosition(); }
  int32_t GetNextChildId(POSITION& pos) const;

  BOOL FocusChild(int32_t ctrlId, BOOL selectAll);
  // The focus back in control index (window index + 100) after its value was refused, its
  // text selected, so the next typing replaces it.
  BOOL SetFocusToChild(int index) { return FocusChild(index + 100, TRUE); }

  // Creates the window from a description built in code (add: the description joins the
  // parent framework window's description as a member).
  int AttachDescriptionObject(CUICtrl* description, CWnd* parent, BOOL addToParent);
  // The framework object of a member during child creation: 0 with the object, -1 when
  // nothing can run it.
  int CreateFromDescription(CUICreatePara& cmd, CUIWnd*& object);
  // The description of that name, reported when missing.
  static CUICtrl* FindDescription(LPCTSTR name, BOOL clone);

  // Taking over a window the framework made already.
  int BeforeSubclassWindow(HWND window);
  int BeforeSubclassDlgItem(int32_t ctrlId, CWnd* parent);
  int AfterSubclassWindow() { return 1; }
  int AfterSubclassDlgItem() { return 1; }

  // Sizes the window (without moving it) to the size given, or to the description's
  // rectangle in pixels, adjusted to the described style and menu.
  void SizeToDescription(const SIZE* size);
  // The layout after a resize (command 0x4002): the description is placed in the new
  // client area and every described child moves to its rectangle.
  void OnSizeLayout(CZANCmd_WM_SIZE& cmd);

  // The stored configuration (UIWndKonfig.cpp), used with UI flag 0x80 while the global
  // flag 0x10000000 is set. The key is "<description name><control id>".
  CString GetKonfigKey() const;
  // Loads the window's record into the container: 0, or -1 without a record.
  int FindKonfigEntry(CZANParaContainer& container) const;
  // Sizes the window (no move) to the stored size when both extents are positive, and
  // unless told not to, hands the record to every descendant (0x300C). Answers whether
  // the size was restored.
  bool RestoreWindowKonfig(bool noBroadcast);
  // Takes the window rectangle (unless minimised, maximised or a child), lets every
  // descendant add its entries (0x300B) and writes the record when anything changed.
  void StoreWindowKonfig();
  // Hands the configuration to every descendant (0x300C); answers 0.
  int BroadcastUIWndKonfig(CZANParaContainer* konfig);
  bool IsKonfigRestored() const { return konfigRestored_ != 0; }
  // The answer to "_zan_UIWndInfo": "id=<id>&name=<name>&" of the field (a sub-dialog with
  // an id stands for its children, a composite for its parts) on the clipboard; 42.
  LRESULT CopyWindowInfo();

  // WM_COMMANDHELP of forms: help with the description's help id; 0 without one.
  LRESULT OnHelp();

  // Clears the handled bit and calls the target's handler.
  static void DispatchCmd(CZANCmdTarget& target, CZANCmd& cmd) { DispatchZanCmd(target, cmd); }

 protected:
  void OnFieldCmd(CZANCmd& cmd);
  void OnFieldNotify(CZANCmdChildNotify& notify);
  void PreFieldMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  void PostFieldMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void OnLeaveField(CZANCmd& cmd);
  void OnFlushDirtyItems(CZANCmd& cmd);
  void OnChildModifyComplete(HWND child);
  void ClearField();

  // The creation steps (commands 0x1001, 0x1006 and 0x1009).
  void OnCreateCmd(CUICreatePara& cmd);
  void OnCreateChildren(CUICreateChildrenCmd& cmd);
  void OnCreateChild(CUICreatePara& cmd);
  void OnUIFlagsChanged(const CZANCmd_UIFlagsChanged& cmd);
  void OnApplyNoneLayoutInfo();
  void OnSetFont(CUISetFontCmd& cmd);
  void OnApplyLayout(const CZANCmd_ApplyLayout& cmd);
  // Both flags that switch the stored configuration on are set.
  bool KeepsKonfig() const;
  // Sets and clears own and global bits; reports a change within the notify mask.
  void ChangeUIFlags(uint32_t set, uint32_t clear);

 private:
  std::unique_ptr<CUIWndImpl> impl_;
  CToolTipCtrl* tooltip_ = nullptr;
  int32_t pendingReturnField_ = 0;
  uint32_t flags_ = 0;
  uint8_t fieldState_ = 0;
  uint8_t konfigRestored_ = 0;
  bool stateDisabled_ = false;
  bool accessDisabled_ = false;
};

// The framework object of a window, or null.
CUIWnd* CUIWndFromHwnd(HWND window);
CUIWnd* CUIWndFromCWnd(const CWnd* window);

// Gives the window the focus; with select, an edit gets its whole text selected, a list
// box its current (else its last) item; a window that handed the focus on (a combo box to
// its edit, a table to its cell's control) selects there, and any other window passes the
// focus on to its topmost child, when that shows, by the same rules.
void FocusAndSelect(HWND window, BOOL select);
