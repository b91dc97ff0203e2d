/*
 * Prefills the copy form with the current order and calculation. On OK it reads the four numeric
 * controls and checks that the target order exists. It then copies the calculation and keeps the
 * target's number, order id and order number for the caller to read after the form ends.
 */
#include "calc/AnsatzKopierenDialog.h"

#include <optional>
#include <string_view>

#include "base/MsgPipe.h"
#include "data/SqlCursor.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AuftragKontext.h"
#include "engine/RechAnsatz.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

// The "Nummer" of the order with the id; none when the order does not exist.
std::optional<CString> AuftragNummer(int32_t auftragId) {
  CSqlCursor auftrag("QVAuftrag", "ID");
  // SelectById fails when no row has the id; the order number is the second of the two selected
  // columns.
  if (!auftrag.SelectById("ID, Nummer", auftragId)) return std::nullopt;
  return auftrag.GetColumnText(2);
}

}  // namespace

BOOL CAnsatzKopierenDialog::OnInitDialog() {
  const BOOL result = CWRechDialog::OnInitDialog();
  const CRechAnsatz* ansatz = GetCurrentRechAnsatz();
  SetChildLong(kQuellAuftrag, GetAuftragId());
  SetChildLong(kZielAuftrag, GetAuftragId());
  SetChildLong(kQuellNummer, ansatz ? ansatz->GetNummer() : 0);
  ClearModified();
  return result;
}

void CAnsatzKopierenDialog::OnOK() {
  int32_t values[4] = {};
  // The controls are numbered 1 to 4, so control - 1 indexes values. The first control that cannot
  // be read gets the focus and the dialog stays open.
  for (int control = kQuellAuftrag; control <= kZielNummer; ++control) {
    if (const int error = GetChildLong(control, values[control - 1]); error != 0) {
      ReportInputError(error);
      SetFocusToChild(control);
      return;
    }
  }
  const int32_t quellAuftrag = values[kQuellAuftrag - 1];
  const int32_t zielAuftrag = values[kZielAuftrag - 1];
  const int32_t zielNummer = values[kZielNummer - 1];
  const std::optional<CString> zielAuftragNummer = AuftragNummer(zielAuftrag);
  if (!zielAuftragNummer) {
    CTMsgPipeHandler::GetCurrent().Error("Auftrag nicht vorhanden");
    SetFocusToChild(kZielAuftrag);
    return;
  }
  // A nonzero result from the copy leaves the dialog open and stores no target.
  if (copyRechAnsatz(quellAuftrag, values[kQuellNummer - 1], zielAuftrag, zielNummer, 3) != 0) return;
  // Copying within one order needs no hint; across orders the user is told to check the split,
  // section and date.
  if (quellAuftrag != zielAuftrag)
    CTMsgPipeHandler::GetCurrent().Error(
        "%s", std::string_view("Der Ansatz wurde in einen anderen Auftrag kopiert.\nBitte überprüfen Sie die "
                               "Aufteilung sowie Abschnitt\nund Datum im neuen Rechnungsansatz"_cp));
  zielNummer_ = zielNummer;
  zielAuftrag_ = zielAuftrag;
  zielAuftragNummer_ = *zielAuftragNummer;
  CUIDialog::OnOK();
}
