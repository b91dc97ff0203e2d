#pragma once
// The framework's command classes, one per id (or family of ids), with their payloads.

#include <vector>

#include "base/FeldInhalt.h"
#include "forms/ZANCmd.h"

class CObject;
class CUICtrl;
class CUIWnd;
class CZANParaContainer;

// Command ids.
enum : int32_t {
  kCmdCreate = 0x1001,
  kCmdPrepareCreate = 0x1003,
  kCmdSetFont = 0x1004,
  kCmdCreateChildren = 0x1006,
  kCmdCreateChild = 0x1007,
  kCmdBeforeCreateChild = 0x1008,
  kCmdCreateChildNow = 0x1009,
  kCmdAfterCreateChild = 0x100A,
  kCmdFindChildCtrl = 0x100B,
  kCmdListChildCtrl = 0x100C,
  kCmdParentDestroy = 0x100D,
  kCmdGetCUIWnd = 0x3000,
  kCmdGetCmdTarget = 0x3001,
  kCmdApplyLayout = 0x3002,
  kCmdApplyNoneLayoutInfo = 0x3003,
  kCmdSetUIFlags = 0x3004,
  kCmdUIFlagsChanged = 0x3005,
  kCmdSubclassWindow = 0x3006,
  kCmdFormatWert = 0x3008,
  kCmdGetModifyFlag = 0x3009,
  kCmdFlushDirtyItems = 0x300A,
  kCmdStoreKonfig = 0x300B,
  kCmdRestoreKonfig = 0x300C,
  kCmdDataExchangeComplete = 0x300D,
  kCmdLeaveField = 0x300E,
  kCmdEnterChild = 0x3010,
  kCmdLeaveChild = 0x3011,
  kCmdSetDefPushButton = 0x3013,
  kCmdGetDefPushButton = 0x3014,
  kCmdDoDrop = 0x3015,
  kCmdSheetSize = 0x4001,
  kCmdSize = 0x4002,
  kCmdCommandReflect = 0x4004,
  kCmdFocusChanged = 0x4005,
  kNotifyKillFocus = 0x5000,
  kNotifySetFocus = 0x5001,
  kNotifyModify = 0x5002,
  kNotifyClicked = 0x5003,
  kNotifyModifyComplete = 0x5004,
  kCmdKeyFromCol = 0x5005,
  kNotifyReturn = 0x5006,
  kNotifyChangedOutside = 0x5007,
};

// 0x1001 (create from a description), 0x1003 (its PrepareCreate step) and 0x1007 to
// 0x100A (one member of a group, before, create, after).
class CUICreatePara : public CZANCmd {
  DECLARE_DYNAMIC(CUICreatePara)
 public:
  CUICreatePara(CUIWnd* parent, CWnd* parentWnd, CUICtrl* description)
      : CZANCmd(kCmdCreate), parent(parent), parentWnd(parentWnd), description(description) {}
  CUIWnd* parent;
  CWnd* parentWnd;  // the parent of the new window; may be replaced before dispatch
  CUICtrl* description;
  CUIWnd* created = nullptr;  // answer
  CUICtrl* group = nullptr;   // the grouping member being expanded, when there is one
};

// 0x1004: set the described font.
class CUISetFontCmd : public CZANCmd {
  DECLARE_DYNAMIC(CUISetFontCmd)
 public:
  CUISetFontCmd(CUIWnd* target, CString fontFace) : CZANCmd(kCmdSetFont), target(target), fontFace(fontFace) {}
  CUIWnd* target;
  CString fontFace;
  int32_t reserved1 = 0;
  int32_t reserved2 = 0;
};

// 0x1006: create the members of the description as children of the receiving window.
class CUICreateChildrenCmd : public CZANCmd {
  DECLARE_DYNAMIC(CUICreateChildrenCmd)
 public:
  explicit CUICreateChildrenCmd(CUICtrl* description) : CZANCmd(kCmdCreateChildren), description(description) {}
  CUICtrl* description;
  // Set when a grouping member without a window of its own is expanded in place: its
  // members become children of the receiving window and those without id take its id.
  bool inPlace = false;
};

// 0x100B: the first framework descendant with the id (-1 any) and the description name
// (empty any).
class CZANCmd_FindChildCtrl : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_FindChildCtrl)
 public:
  CZANCmd_FindChildCtrl(CWnd* window, int32_t id, CString name = {})
      : CZANCmd(kCmdFindChildCtrl), name(name), id(id), window(window) {}
  CString name;
  int32_t id;
  CUIWnd* found = nullptr;  // answer
  CWnd* window;
  // Broadcasts from the window; answers what was found.
  CUIWnd* Broadcast();
  // Records the control when it is the first that matches.
  void Match(CUIWnd& control);
};

// 0x100C: every framework descendant, in broadcast order.
class CZANCmd_ListChildCtrl : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_ListChildCtrl)
 public:
  explicit CZANCmd_ListChildCtrl(CWnd* window) : CZANCmd(kCmdListChildCtrl), window(window) {}
  std::vector<CUIWnd*> list;  // answer
  CWnd* window;
  void Broadcast();
  void Add(CUIWnd& control) { list.push_back(&control); }
};

// 0x100D: the parent receives WM_DESTROY.
class CZANCmd_ParentDestroy : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_ParentDestroy)
 public:
  explicit CZANCmd_ParentDestroy(CUIWnd* parent) : CZANCmd(kCmdParentDestroy), parent(parent) {}
  CUIWnd* parent;
};

// 0x3000: which framework object belongs to the window.
class CZANCmdGetCUIWnd : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmdGetCUIWnd)
 public:
  CZANCmdGetCUIWnd() : CZANCmd(kCmdGetCUIWnd) {}
  CUIWnd* window = nullptr;  // answer
};

// 0x3001: which command target belongs to the window.
class CZANCmd_GetCZANCmdTarget : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_GetCZANCmdTarget)
 public:
  CZANCmd_GetCZANCmdTarget() : CZANCmd(kCmdGetCmdTarget) {}
  CZANCmdTarget* target = nullptr;  // answer
};

// 0x3002: place the window at its layout rectangle.
class CZANCmd_ApplyLayout : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_ApplyLayout)
 public:
  explicit CZANCmd_ApplyLayout(BYTE apply) : CZANCmd(kCmdApplyLayout), apply(apply) {}
  BYTE apply;
};

// 0x3003: apply the description's settings other than the layout (the controls' set-up
// point: the window exists and has its font).
class CZANCmd_ApplyNoneLayoutInfo : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_ApplyNoneLayoutInfo)
 public:
  CZANCmd_ApplyNoneLayoutInfo() : CZANCmd(kCmdApplyNoneLayoutInfo) {}
};

// 0x3004: change UI flags.
class CZANCmd_SetUIFlags : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_SetUIFlags)
 public:
  CZANCmd_SetUIFlags(uint32_t set, uint32_t clear) : CZANCmd(kCmdSetUIFlags), set(set), clear(clear) {}
  uint32_t set;
  uint32_t clear;
};

// 0x3005: UI flags within the notify mask changed (the window's own word).
class CZANCmd_UIFlagsChanged : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_UIFlagsChanged)
 public:
  CZANCmd_UIFlagsChanged(uint32_t oldFlags, uint32_t newFlags)
      : CZANCmd(kCmdUIFlagsChanged),
        oldFlags(oldFlags),
        newFlags(newFlags),
        setBits(newFlags & ~oldFlags),
        clearedBits(oldFlags & ~newFlags) {}
  uint32_t oldFlags;
  uint32_t newFlags;
  uint32_t setBits;
  uint32_t clearedBits;
};

// 0x3006: the object is about to take over an existing window.
class CZANCmd_CWnd_SubclassWindow : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_CWnd_SubclassWindow)
 public:
  CZANCmd_CWnd_SubclassWindow() : CZANCmd(kCmdSubclassWindow) {}
};

// 0x3008: the control's text of a value (mode 0 display text, 1 sort key); result 0 when
// formatted.
class CZANCmd_OnFormatWert : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_OnFormatWert)
 public:
  CZANCmd_OnFormatWert(const CFeldInhalt& value, int32_t mode) : CZANCmd(kCmdFormatWert), value(value), mode(mode) {}
  CFeldInhalt value;
  int32_t mode;
  CString text;  // answer
};

// 0x3009: was the control modified.
class CZANCmd_GetModifyFlag : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_GetModifyFlag)
 public:
  CZANCmd_GetModifyFlag() : CZANCmd(kCmdGetModifyFlag) {}
  int32_t modified = 0;  // answer
};

// 0x300A: commit pending edits; result -1 when a commit failed.
class CZANCmd_FlushDirtyItems : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_FlushDirtyItems)
 public:
  CZANCmd_FlushDirtyItems() : CZANCmd(kCmdFlushDirtyItems) {}
};

// 0x300B (store) and 0x300C (restore) the stored control configuration.
class CZANCmd_UIWndKonfig : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_UIWndKonfig)
 public:
  CZANCmd_UIWndKonfig(int32_t id, CZANParaContainer* container) : CZANCmd(id), container(container) {}
  CZANParaContainer* container;
};

// 0x300D: a data exchange completed without error.
class CZANCmd_UIDataExchangeComplete : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_UIDataExchangeComplete)
 public:
  CZANCmd_UIDataExchangeComplete(BOOL save, int32_t ctrlId)
      : CZANCmd(kCmdDataExchangeComplete), save(save), ctrlId(ctrlId) {}
  BOOL save;
  int32_t ctrlId;  // 0: all
};

// 0x300E: the focus leaves this field; result -1 refuses.
class CZANCmd_LeaveField : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_LeaveField)
 public:
  CZANCmd_LeaveField() : CZANCmd(kCmdLeaveField) {}
};

// 0x3010: a field of the form received the focus.
class CZANCmd_EnterChild : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_EnterChild)
 public:
  explicit CZANCmd_EnterChild(int32_t ctrlId) : CZANCmd(kCmdEnterChild), ctrlId(ctrlId) {}
  int32_t ctrlId;
};

// 0x3011: the focus moved between fields (either may be null).
class CZANCmd_LeaveChild : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_LeaveChild)
 public:
  CZANCmd_LeaveChild(CUIWnd* left, CUIWnd* entered) : CZANCmd(kCmdLeaveChild), left(left), entered(entered) {}
  CUIWnd* left;
  CUIWnd* entered;
};

// 0x3013: make the button with the id the default button.
class CZANCmd_SetDefPushButton : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_SetDefPushButton)
 public:
  CZANCmd_SetDefPushButton(int32_t ctrlId, CUIWnd* form) : CZANCmd(kCmdSetDefPushButton), ctrlId(ctrlId), form(form) {}
  int32_t ctrlId;
  CUIWnd* form;
  // Broadcasts from the form, then tells the form with DM_SETDEFID.
  void Broadcast();
};

// 0x3014: which button is the default.
class CZANCmd_GetDefPushButton : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_GetDefPushButton)
 public:
  explicit CZANCmd_GetDefPushButton(CUIWnd* form) : CZANCmd(kCmdGetDefPushButton), form(form) {}
  HWND button = nullptr;  // answer
  CUIWnd* form;
  // Broadcasts from the form; answers the button found.
  HWND Broadcast();
};

// 0x3015: drop the payload onto this window.
class CZANCmd_DoDrop : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_DoDrop)
 public:
  explicit CZANCmd_DoDrop(CObject* payload) : CZANCmd(kCmdDoDrop), payload(payload) {}
  CObject* payload;
};

// 0x4002 (the framework's layout of the children) and 0x4001 (sheets), on WM_SIZE.
class CZANCmd_WM_SIZE : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_WM_SIZE)
 public:
  CZANCmd_WM_SIZE(UINT type, int width, int height) : CZANCmd(kCmdSize), type(type), width(width), height(height) {}
  UINT type;
  int width;
  int height;
};

// 0x4004: WM_COMMAND reflected from the parent to the sending control.
class CZANCmd_WM_COMMAND_Reflect : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_WM_COMMAND_Reflect)
 public:
  CZANCmd_WM_COMMAND_Reflect(WORD code, WORD ctrlId, HWND control)
      : CZANCmd(kCmdCommandReflect), code(code), ctrlId(ctrlId), control(control) {}
  WORD code;
  WORD ctrlId;
  HWND control;
};

// 0x4005: the focus was gained or lost (other: the window losing or gaining it).
class CZANCmd_SetGetFOCUS_AfterMM : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_SetGetFOCUS_AfterMM)
 public:
  CZANCmd_SetGetFOCUS_AfterMM(BOOL gained, HWND other) : CZANCmd(kCmdFocusChanged), gained(gained), other(other) {}
  BOOL gained;
  HWND other;
};

// 0x5000-0x5004, 0x5006, 0x5007: a child's notification, first to its own handler, then
// to its parent.
class CZANCmdChildNotify : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmdChildNotify)
 public:
  CZANCmdChildNotify(int32_t code, HWND window) : CZANCmd(code), window(window) {}
  HWND window;
  // The name of the code ("KillFocus", "SetFocus", "Modify", "Clicked", "ModifyComplete").
  void Describe(CString& text) const override;
};

// 0x5005: Tab in a control that wants Tab, passed to the parent.
class CZANCmd_KeyFromCol : public CZANCmd {
  DECLARE_DYNAMIC(CZANCmd_KeyFromCol)
 public:
  CZANCmd_KeyFromCol(CWnd* control, UINT message, UINT key, UINT repeat, UINT keyFlags)
      : CZANCmd(kCmdKeyFromCol), control(control), message(message), key(key), repeat(repeat), keyFlags(keyFlags) {}
  CWnd* control;
  UINT message;
  UINT key;
  UINT repeat;
  UINT keyFlags;
};
