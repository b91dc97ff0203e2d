/*
 * Sets up the forms framework at start-up: it registers seven UI classes by name in the global
 * class factory, registers the window message names, adds one string resource and registers the
 * runtime classes. Archives and the factory can then find these classes by name.
 */
#include "forms/FormsRegistration.h"

#include "forms/ObArchive.h"
#include "forms/ProcessDropData.h"
#include "forms/UICWnd.h"
#include "forms/UIDialog.h"
#include "forms/UISubDlg.h"
#include "forms/UICtrlGroup.h"
#include "forms/UIClassFactory.h"
#include "forms/ZANSDIMainWnd.h"
#include "platform/runtime/StringTable.h"
#include "platform/win32/RegisteredNames.h"

namespace {

constexpr LPCSTR kRegisteredMessages[] = {
    "ZANCmd",     "ZANCmd2",   "_zan_UIWndInfo", "ZAN_UIWND1",
    "_ZAN_GetToolTipText",    "zanCommand",     "zanFunktion",
    "zanError",   "zanFlush",  "zanMacro",       "CUICurrencyEdit_ResetFocus",
    "CUICurrencyEdit_SetValue", "CUIEuroCurrencyEdit_SelectCurrency",
};

constexpr qv::StringEntry kStrings[] = {
    {IDS_CUSTOMIZE_TOOLBARS, "Symbolleisten anpassen"},
};

}  // namespace

void RegisterFormsFramework() {
  CUIClassFactory& factory = GetUIClassFactory();
  // The string is the name under which the factory creates the class, so it must match the name
  // used to look it up.
  factory.RegisterClass(&CUIWnd::CreateUIObject, "CUIWnd");
  factory.RegisterClass(&CUICWnd::CreateUIObject, "CUICWnd");
  factory.RegisterClass(&CUIDialog::CreateUIObject, "CUIDialog");
  factory.RegisterClass(&CUIDialogDrop::CreateUIObject, "CUIDialogDrop");
  factory.RegisterClass(&CDialogDrop::CreateUIObject, "CDialogDrop");
  factory.RegisterClass(&CUISubDlg::CreateUIObject, "CUISubDlg");
  factory.RegisterClass(&CSubDialogDrop::CreateUIObject, "CSubDialogDrop");
  // The message ids are not kept here. Windows hands out the same id for the same name to every
  // caller, so other code gets them again by name.
  for (LPCSTR name : kRegisteredMessages) RegisterWindowMessage(name);
  qv::RegisterStrings(kStrings);
  // These runtime classes are registered by name so that archives can find them when reading
  // objects back.
  for (const CRuntimeClass* runtimeClass :
       {RUNTIME_CLASS(CUIObj), RUNTIME_CLASS(CUICtrl), RUNTIME_CLASS(CUICtrlGroup), RUNTIME_CLASS(xObStub),
        RUNTIME_CLASS(CProcessDropData), RUNTIME_CLASS(CUIDropData), RUNTIME_CLASS(CZANSDIMainWnd)})
    CRuntimeClass::Register(runtimeClass);
}
