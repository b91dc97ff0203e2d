/*
 * Dialog of the boundary-point transfer block: a read refuses an empty point count, reads the
 * numeric controls and ends with the invoice text, and a write fills the same controls.
 */
#include "calc/edition/UebertragungGpDialog.h"

namespace edition4 {

CUebertragungGpDialog::CUebertragungGpDialog() : CPositionDialog(kBlockType, 1) {
  BindHeader2(uebertragungGp_t::kUN);
}

int RunUebertragungGpDialog() {
  CUebertragungGpDialog dialog;
  dialog.RunFormModal("UebertragungGPDialog", nullptr);
  return 0;
}

int CUebertragungGpDialog::ReadRecord() {
  // Checked first because ReadFields would take an empty control as 0.
  if (IsChildEmpty(2)) {
    ShowCheckError("Grenzpunkte fehlen!");
    return 2;
  }
  if (const int failed = ReadFields({2, 50, 53, 201})) return failed;
  return ReadText(uebertragungGp_t::kText);
}

void CUebertragungGpDialog::WriteRecord() {
  WriteFields({2});
  WriteText(uebertragungGp_t::kText);
  WriteFields({53, 201, 50});
}

}  // namespace edition4
