#include "platform/win32/StandardControlRegistration.h"

#include "platform/win32/ComboBoxControl.h"
#include "platform/win32/EditControl.h"
#include "platform/win32/ListBoxControl.h"

namespace qv {

void RegisterStandardControls() {
  RegisterEditControl();
  RegisterListBoxControl();
  RegisterComboBoxControl();
}

}  // namespace qv
