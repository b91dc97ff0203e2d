/*
 * Registers the window classes of the button, edit, static, list box and combo box controls by
 * calling each control's own registration function in turn.
 */
#include "platform/win32/StandardControlRegistration.h"

#include "platform/win32/ButtonControl.h"
#include "platform/win32/ComboBoxControl.h"
#include "platform/win32/EditControl.h"
#include "platform/win32/ListBoxControl.h"
#include "platform/win32/StaticControl.h"

namespace qv {

void RegisterStandardControls() {
  RegisterButtonControl();
  RegisterEditControl();
  RegisterStaticControl();
  RegisterListBoxControl();
  RegisterComboBoxControl();
}

}  // namespace qv
