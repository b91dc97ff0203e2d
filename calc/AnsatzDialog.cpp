/*
 * Fills a buffer with the current order's calculation lines, binds it and its cost bearers to the
 * form's two tables, and runs the form modally. OK turns the first selected table row into the
 * calculation number that Run returns.
 */
#include "calc/AnsatzDialog.h"

#include "base/GridSelection.h"
#include "controls/UITable.h"
#include "engine/AuftragKontext.h"

int32_t CAnsatzDialog::Run() { return RunFormModal("Uebersicht", nullptr) == 1 ? result_ : 0; }

BOOL CAnsatzDialog::OnInitDialog() {
  AddRecordBuffer(kTableWindowId, &lines_);
  AddRecordBuffer(kKostentraegerWindowId, &lines_.GetKostentraeger());
  const BOOL result = CWRechDialog::OnInitDialog();
  result_ = 0;
  return result;
}

void CAnsatzDialog::OnOK() {
  if (auto* table = dynamic_cast<CUITable*>(FindChild(kTableWindowId))) {
    CGridSelection selection(*table, false);
    const int32_t first = selection.Next();
    // A negative index means no row is selected; result_ then keeps the 0 set in OnInitDialog.
    if (first >= 0 && static_cast<size_t>(first) < lines_.GetRecords().size())
      result_ = lines_.GetRecords()[static_cast<size_t>(first)].nummer;
  }
  CUIDialog::OnOK();
}

int32_t RunAnsatzUebersicht() {
  CAnsatzRecordBuffer lines;
  lines.Fill(GetAuftragId());
  CAnsatzDialog dialog(lines);
  return dialog.Run();
}
