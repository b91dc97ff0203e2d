#include "platform/win32/StandardControlRegistration.h"

#include "platform/win32/EditControl.h"

namespace qv {

void RegisterStandardControls() {
  RegisterEditControl();
}

}  // namespace qv
