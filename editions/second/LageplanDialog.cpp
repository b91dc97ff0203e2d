/*
 * Site-plan dialog of the second edition on a lageplan_t record. ReadRecord moves the costs of
 * control 1 and the shorts of controls 2, 50 and 200 into the record, then refuses costs without
 * plans or plans without costs. WriteRecord puts the same four fields back into the same controls.
 * A new block is preset by the shared site-plan preset. Header number 2, whether it comes as a
 * return-field notice or as the check box's command, runs the handler given to the constructor.
 */
#include "editions/second/LageplanDialog.h"

#include "base/MsgPipe.h"
#include "editions/common/LageplanDialog.h"

namespace edition2 {

BEGIN_MESSAGE_MAP(CLageplanDialog, CRechParDialogBase)
  ON_COMMAND(kNumber2Command, &CLageplanDialog::OnNumber2Clicked)
END_MESSAGE_MAP()

CLageplanDialog::CLageplanDialog(Number2Handler followNumber2)
    : CRechParDialog(lageplan_t::kType, 1), followNumber2_(followNumber2) {
  // The two fields passed are the ones the layout places at +8 and +10 with controls 20004 and
  // 20005.
  BindHeader2(lageplan_t::kUN, lageplan_t::kBetrag2);
}

// The result of RunFormModal is dropped, so this always returns 0.
int RunLageplanDialog(Number2Handler followNumber2) {
  CLageplanDialog dialog(followNumber2);
  dialog.RunFormModal("LageplanDialog", nullptr);
  return 0;
}

int CLageplanDialog::ReadRecord() {
  int32_t costs = 0;
  // A result above 1, or -1, is reported and ends the read with 1 before any field is set. Other
  // results, including 0 and 1, let the value through.
  if (const int read = GetChildLong(1, costs); read > 1 || read == -1) {
    ReportInputError(read);
    return 1;
  }
  record_.SetNumber(lageplan_t::kBaukosten, costs);
  for (auto [control, field] : {std::pair{2, lageplan_t::kAnzahl}, {50, lageplan_t::kVorhanden}, {200, lageplan_t::kWert200}}) {
    int16_t value = 0;
    GetChildShort(control, value);
    record_.SetNumber(field, value);
  }
  // The checks run after all four fields are stored, so a refused read still leaves its values in
  // the record. Count set and costs unset returns 1; costs set and count unset returns 2; both or
  // neither returns 0.
  const bool plans = record_.IsFieldSet(lageplan_t::kAnzahl);
  const bool hasCosts = record_.IsFieldSet(lageplan_t::kBaukosten);
  if (plans && !hasCosts) {
    CTMsgPipeHandler::GetCurrent().Error("vorraussichtliche Baukosten fehlen");
    return 1;
  }
  if (!plans && hasCosts) {
    CTMsgPipeHandler::GetCurrent().Error("mindestens ein Lageplan!");
    return 2;
  }
  return 0;
}

void CLageplanDialog::WriteRecord() {
  // The cast fits because kBaukosten is a 4-byte field.
  SetChildLong(1, static_cast<int32_t>(record_.GetNumber(lageplan_t::kBaukosten)));
  for (auto [control, field] : {std::pair{2, lageplan_t::kAnzahl}, {50, lageplan_t::kVorhanden}, {200, lageplan_t::kWert200}})
    SetChildShort(control, static_cast<int16_t>(record_.GetNumber(field)));
}

void CLageplanDialog::TableHook() { editions::PresetSitePlan(*this); }

// Only control 20004 runs the handler; every control, that one included, returns 0.
int CLageplanDialog::OnReturnField(int control) {
  if (control == kNumber2Control) followNumber2_(*this);
  return 0;
}

// A click on the check box sends kNumber2Command rather than a return-field notice, so this path
// runs the same handler.
void CLageplanDialog::OnNumber2Clicked() { followNumber2_(*this); }

}  // namespace edition2
