/*
 * Registers ids 408 and 409, the new-row and delete-row texts that the report list's context menu
 * looks up, then both control classes by name.
 */
#include "controls/ListControlsRegistration.h"

#include "controls/UIAXCtrl.h"
#include "controls/UIListCtrl.h"
#include "forms/UIClassFactory.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/StringTable.h"

using namespace qv::literals;

void RegisterListControls() {
  static constexpr qv::StringEntry kStrings[] = {
      {408, "Neue Zeile"},
      {409, "Zeile löschen"_cp},
  };
  qv::RegisterStrings(kStrings);
  CUIClassFactory& factory = GetUIClassFactory();
  factory.RegisterClass(&CUIListCtrl::CreateUIObject, "CUIListCtrl");
  factory.RegisterClass(&CUIAXCtrl::CreateUIObject, "CUIAXCtrl");
}
