/*
 * Runs the boundary-determination form, block 1 of type 6, over an edition's layout. Reading takes
 * control 51 first and refuses an empty control 2 before the rest and the text. Writing ends with
 * OnReturnField(0) so that the flag-dependent controls match the header numbers.
 */
#include "editions/common/GrenzDialog.h"

namespace editions {

CGrenzDialog::CGrenzDialog(const RecordLayout& layout, Number2Handler followNumber2)
    : CPositionDialog(kBlockType, 1, layout), followNumber2_(followNumber2) {}

int RunGrenzDialog(const RecordLayout& layout, Number2Handler followNumber2) {
  CGrenzDialog dialog(layout, followNumber2);
  dialog.RunFormModal("GrenzDialog", nullptr);
  return 0;
}

int CGrenzDialog::ReadRecord() {
  if (const int failed = ReadField(51)) return failed;
  if (IsChildEmpty(2)) {
    ShowCheckError("Grenzpunkte fehlen!");
    return 2;
  }
  if (const int failed = ReadFields({2, 50, 53, 200, 201})) return failed;
  return ReadText();
}

void CGrenzDialog::WriteRecord() {
  WriteFields({2});
  WriteText();
  WriteFields({51, 50, 53, 200, 201});
  OnReturnField(0);
}

// With a handler given, only the handler answers, and only for 0 and number 2. Otherwise a number
// 2 of 0 empties 200 and 201 and gives 200 access 2, and both numbers at 0 also empty 53 and give
// it access 2. For example, number 1 of 3 with number 2 of 0 locks 200 and leaves 53 at access 1.
int CGrenzDialog::OnReturnField(int control) {
  if (followNumber2_) {
    if (control == 0 || control == kNumber2Control) followNumber2_(*this);
    return 0;
  }
  if (control != 0 && control != 20001 && control != kNumber2Control) return 0;
  int16_t number1 = 0;
  int16_t number2 = 0;
  GetChildShort(20004, number2);
  GetChildShort(20001, number1);
  const bool has201 = Binds(201);
  if (number2 == 0) {
    ClearChild(200);
    if (has201) ClearChild(201);
  }
  SetChildAccess(200, number2 != 0 ? 1 : 2);
  if (number1 == 0 && number2 == 0) {
    ClearChild(53);
    if (has201) ClearChild(201);
  }
  SetChildAccess(53, number1 != 0 || number2 != 0 ? 1 : 2);
  return 0;
}

}  // namespace editions
