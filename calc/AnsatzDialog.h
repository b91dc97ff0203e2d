#pragma once
// CAnsatzDialog: the overview of the order's stored calculations, form "Uebersicht": the
// lines of the calculations (table 140) beside the order's cost bearers (table 150). OK
// chooses the calculation of the first selected line; without a selection none.
//
//   CAnsatzRecordBuffer lines;
//   lines.Fill(auftragId);
//   CAnsatzDialog dialog(lines);
//   const int32_t nummer = dialog.Run();

#include <cstdint>

#include "calc/AnsatzRecordBuffer.h"
#include "calc/WRechDialog.h"

class CAnsatzDialog : public CWRechDialog {
 public:
  static constexpr int32_t kTableWindowId = 140;
  static constexpr int32_t kKostentraegerWindowId = 150;

  explicit CAnsatzDialog(CAnsatzRecordBuffer& lines) : lines_(lines) {}

  // Runs the form without parent: the chosen calculation number, 0 for none.
  int32_t Run();
  int32_t GetResult() const { return result_; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CAnsatzRecordBuffer& lines_;
  int32_t result_ = 0;
};

// Command 40206: the overview of the current order's calculations; the chosen number.
int32_t RunAnsatzUebersicht();
