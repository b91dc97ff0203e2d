#include "editions/common/BescheinigungsDialog.h"

#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace editions {

int RunBescheinigungsDialog(const RecordLayout& layout) {
  CBescheinigungsDialog dialog(layout);
  dialog.RunFormModal("BescheinigungsDialog", nullptr);
  return 0;
}

int CBescheinigungsDialog::ReadRecord() {
  for (int control = 1; control <= 7; ++control) {
    ReadField(control);
    if (Value(control) < 0) {
      ShowCheckError("Anzahl muß größer 0 sein"_cp);
      return control;
    }
  }
  return 0;
}

void CBescheinigungsDialog::WriteRecord() { WriteFields({1, 2, 3, 4, 5, 6, 7}); }

}  // namespace editions
