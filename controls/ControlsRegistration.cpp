/*
 * A single start-up call registers every control family in turn; each family adds its classes to
 * the class factory, along with its own start-up needs such as window messages and strings.
 */
#include "controls/ControlsRegistration.h"

#include "controls/CurrencyControlsRegistration.h"
#include "controls/EditControlsRegistration.h"
#include "controls/FieldControlsRegistration.h"
#include "controls/FrameControlsRegistration.h"
#include "controls/ListControlsRegistration.h"
#include "controls/ProductControlsRegistration.h"
#include "controls/TableControlsRegistration.h"

void RegisterControls() {
  RegisterEditControls();
  RegisterFrameControls();
  RegisterCurrencyControls();
  RegisterTableControls();
  RegisterFieldControls();
  RegisterProductControls();
  RegisterListControls();
}
