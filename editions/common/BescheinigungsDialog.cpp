/*
 * Opens the certificate form modally over a layout and returns 0. Controls 1 to 7 are read and
 * written together in one call, and ReadRecord returns ReadFields' own result.
 */
#include "editions/common/BescheinigungsDialog.h"

namespace editions {

int RunBescheinigungsDialog(const RecordLayout& layout) {
  CBescheinigungsDialog dialog(layout);
  dialog.RunFormModal("BescheinigungsDialog", nullptr);
  return 0;
}

int CBescheinigungsDialog::ReadRecord() { return ReadFields({1, 2, 3, 4, 5, 6, 7}); }

void CBescheinigungsDialog::WriteRecord() { WriteFields({1, 2, 3, 4, 5, 6, 7}); }

}  // namespace editions
