/*
 * Fills the caption and field 1 from the constructor's texts when the dialog starts, and takes
 * field 1's text on OK.
 */
#include "forms/StringEingabeDialog.h"

BOOL CStringEingabeDialog::OnInitDialog() {
  const BOOL result = CUIDialog::OnInitDialog();
  CenterWindow();
  SetWindowText(caption_);
  SetChildText(1, text_);
  return result;
}

void CStringEingabeDialog::OnOK() {
  // Any nonzero answer, such as -1 for an empty field, closes the dialog as cancelled.
  if (GetChildString(1, result_) != 0) {
    OnCancel();
    return;
  }
  CUIDialog::OnOK();
}
