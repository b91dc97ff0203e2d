/*
 * Drives the subsequent-marking form. ReadRecord reads the block in three steps and stops at the
 * first nonzero result. WriteRecord writes every field and then replays control 20004.
 * OnReturnField sets the access of a flag's dependent controls from the flag's current value.
 */
#include "editions/common/AbmarkungDialog.h"

namespace editions {

CAbmarkungDialog::CAbmarkungDialog(const RecordLayout& layout) : CPositionDialog(kBlockType, 1, layout) {}

int RunAbmarkungDialog(const RecordLayout& layout) {
  CAbmarkungDialog dialog(layout);
  dialog.RunFormModal("AbmarkungDialog", nullptr);
  return 0;
}

int CAbmarkungDialog::ReadRecord() {
  // Controls 2 to 5 are read with Empty::kInputError. The remaining fields and the text are read
  // only if this step returns 0.
  if (const int failed = ReadFields({2, 3, 4, 5}, Empty::kInputError)) return failed;
  if (const int failed = ReadFields({50, 6, 53, 200, 201})) return failed;
  return ReadText();
}

void CAbmarkungDialog::WriteRecord() {
  WriteText();
  // Replaying 20004 here gives 53, 200 and 201 the access that matches the value just written.
  WriteFields({2, 3, 4, 5, 50, 6, 53, 200, 201});
  OnReturnField(20004);
}

int CAbmarkungDialog::OnReturnField(int control) {
  if (control == 20001) {
    int16_t number1 = 0;
    GetChildShort(20001, number1);
    if (number1 == 0) ClearChild(6);
    // Access is 1 for a nonzero flag and 2 for zero. For example, 0 empties control 6 and gives it
    // access 2.
    SetChildAccess(6, number1 != 0 ? 1 : 2);
  } else if (control == 20004) {
    int16_t number2 = 0;
    GetChildShort(20004, number2);
    for (int flagged : {53, 200, 201}) {
      // Controls the layout does not bind are neither cleared nor given an access.
      if (!Binds(flagged)) continue;
      if (number2 == 0) ClearChild(flagged);
      SetChildAccess(flagged, number2 != 0 ? 1 : 2);
    }
  }
  return 0;
}

}  // namespace editions
