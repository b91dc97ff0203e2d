/*
 * Reads and writes the header fields and the text of the boundary-point transfer block through the
 * position dialog's field helpers.
 */
#include "editions/common/UebertragungGpDialog.h"

namespace editions {

CUebertragungGpDialog::CUebertragungGpDialog(const RecordLayout& layout) : CPositionDialog(kBlockType, 1, layout) {}

int RunUebertragungGpDialog(const RecordLayout& layout) {
  CUebertragungGpDialog dialog(layout);
  dialog.RunFormModal("UebertragungGPDialog", nullptr);
  return 0;
}

int CUebertragungGpDialog::ReadRecord() {
  // Without boundary points, control 2 is returned and nothing is read.
  if (IsChildEmpty(2)) {
    ShowCheckError("Grenzpunkte fehlen!");
    return 2;
  }
  if (const int failed = ReadFields({2, 50, 53, 201})) return failed;
  return ReadText();
}

void CUebertragungGpDialog::WriteRecord() {
  WriteFields({2});
  WriteText();
  WriteFields({53, 201, 50});
}

}  // namespace editions
