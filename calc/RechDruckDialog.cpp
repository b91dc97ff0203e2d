/*
 * Runs the invoice print dialog. RechDruckDialogRunner fills it from a PrintDialogRequest and
 * copies back the chosen bearer, number text, replaced invoice, date and intermediate address. The
 * prepayments table reads from vzaBuffer_. When DoDataExchange saves, it dispatches on the changed
 * control to OverwriteSwitched, InvoiceChosen or BearerChosen, and each of these reloads the
 * buffer and the bearer's share. OnOK validates, appends the selected prepayments to the caller's
 * list and ends the form with 1.
 */
#include "calc/RechDruckDialog.h"

#include <string>

#include "base/GridSelection.h"
#include "base/MsgPipe.h"
#include "base/StringFunctions.h"
#include "controls/UIDBCombo.h"
#include "controls/UITable.h"
#include "data/SqlCursor.h"
#include "engine/AuftragKontext.h"
#include "engine/DbName.h"
#include "engine/InstallationFile.h"
#include "engine/Kostentraeger.h"
#include "engine/PrintDialog.h"
#include "forms/FeldDataExchange.h"
#include "forms/UICtrl.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

// Form controls and window ids differ by 100; every exchange and child lookup here goes through
// this mapping.
constexpr int WindowId(int control) { return control + 100; }

CMsgPipeHandler& Pipe() { return CTMsgPipeHandler::GetCurrent(); }

// The date of the business transaction the invoice belongs to; 0 when there is none.
uint16_t TransactionDate(int32_t invoiceId) {
  // The join column name comes from DbName, so the SQL follows the installation's column naming.
  CSqlCursor cursor("QVRechnung INNER JOIN QVVorgang ON QVRechnung." + DbName("#Vorgang") + " = QVVorgang.ID");
  if (!cursor.SelectFirst("QVVorgang.Datum", "QVRechnung.ID = ?", {int64_t{invoiceId}})) return 0;
  // Column 1 is the single selected column, QVVorgang.Datum.
  return cursor.GetColumnDatum(1);
}

}  // namespace

// Answers the share in hundredths of a percent, rounded: share 1 of sum 3 gives 10000 / 3 + 0.5 =
// 3333.8, so 3333, which is 33.33 %. A zero sum answers 0 instead of dividing.
int32_t KostentraegerAnteilProzent(int bearer) {
  const int64_t sum = SumKostentraegerAnteile();
  if (sum == 0) return 0;
  return static_cast<int32_t>(GetKostentraegerAnteil(bearer) * 10000.0 / sum + 0.5);
}

BEGIN_MESSAGE_MAP(CRechDruckDialog, CUIDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CRechDruckDialog::CRechDruckDialog(int* earlierPartials) : vzaBuffer_(earlierPartials) {}

CUIWnd* CRechDruckDialog::CreateUIObject() { return new CRechDruckDialog; }

BOOL CRechDruckDialog::OnInitDialog() {
  CUIDialog::OnInitDialog();
  CenterWindow();
  datum.SetToday();
  // The intermediate-address flag starts at 0 on every opening, whatever the caller set.
  zwischenAdresse = 0;
  anteil_ = KostentraegerAnteilProzent(kostentraeger);
  // Previews and document kinds from 3 up start with number "0" and also restrict the overwrite
  // field.
  if (voransicht || dokumentArt >= 3) {
    rechnungsNummer = "0";
    SetChildAccess(kUeberschreiben, 2);
  }
  SetChildAccess(kRechnung, 2);
  // The buffer is loaded before the table is attached, so the table's first display has rows.
  vzaBuffer_.Reload(kostentraeger, StringToLong(rechnungsNummer.GetString()), rechnungId);
  if (CUITable* table = Table()) table->SetRecordBuffer(&vzaBuffer_);
  titel += " schreiben";
  if (voransicht) titel += " (Voransicht)";
  SetWindowText(titel);
  if (CUICtrl* description = GetDescription())
    description->SetHelpID((voransicht ? kHelpPreview : kHelpDocument) + dokumentArt);
  return TRUE;
}

void CRechDruckDialog::DoDataExchange(CUIDataExchange& dx) {
  CUIDialog::DoDataExchange(dx);
  ExchangeFlag(dx, kUeberschreiben, ueberschreiben_);
  // The invoice choice is restricted before the invoice field is exchanged, so the combo offers
  // only eligible invoices.
  if (ueberschreiben_) RestrictInvoiceChoice();
  DDX_FeldDate(dx, WindowId(kDatum), datum);
  ExchangeFlag(dx, kZwischenAdresse, zwischenAdresse);
  ExchangeNumberText(dx);
  SetChildAccess(kRechnung, ueberschreiben_ ? 1 : 2);
  if (dx.IsSaving()) {
    uint32_t id = 0;
    // Without the overwrite flag the chosen id is discarded and 0 is kept.
    if (DDX_FeldUInt(dx, WindowId(kRechnung), id)) rechnungId = ueberschreiben_ ? static_cast<int32_t>(id) : 0;
  }
  uint32_t bearer = static_cast<uint32_t>(kostentraeger);
  DDX_FeldUInt(dx, WindowId(kKostentraeger), bearer);
  kostentraeger = static_cast<int32_t>(bearer);
  DDX_FeldCents(dx, WindowId(kAnteil), anteil_);
  if (!dx.IsSaving()) return;
  // The handlers run only while saving, and only for the control that triggered the exchange.
  if (dx.ctrlId == WindowId(kUeberschreiben)) OverwriteSwitched();
  if (dx.ctrlId == WindowId(kRechnung)) InvoiceChosen();
  if (dx.ctrlId == WindowId(kKostentraeger)) BearerChosen(dx);
}

void CRechDruckDialog::ExchangeFlag(CUIDataExchange& dx, int control, int32_t& flag) {
  CFeldInhalt value;
  if (!dx.IsSaving()) value.SetLong(flag);
  // Only a field result of 1 while saving takes the value into the flag.
  if (ExchangeFieldValue(dx, WindowId(control), value) == 1 && dx.IsSaving()) flag = value.GetLong();
}

// Without the overwrite flag the document replaces nothing, so its number text is empty.
void CRechDruckDialog::ExchangeNumberText(CUIDataExchange& dx) {
  CString text = ueberschreiben_ ? rechnungsNummer : CString();
  CFeldInhalt value;
  if (!dx.IsSaving()) value.SetText(text);
  // Text entered while the overwrite flag is off is ignored; the number text stays empty.
  if (ExchangeFieldValue(dx, WindowId(kRechnung), value) == 1 && dx.IsSaving() && ueberschreiben_)
    text = value.GetText();
  rechnungsNummer = text;
}

void CRechDruckDialog::RestrictInvoiceChoice() {
  auto* combo = dynamic_cast<CUIDBCombo*>(FindChild(WindowId(kRechnung)));
  if (!combo) return;
  // Kinds outside 0..2 bind -1 to both placeholders instead of the order id.
  const int64_t auftrag = dokumentArt >= 0 && dokumentArt <= 2 ? int64_t{GetAuftragId()} : -1;
  const std::string auftragColumn = "QVRechnung." + DbName("#Auftrag");
  const std::string art = "QVBuchung." + DbName("#Buchungsart");
  // Eligible invoices belong to the order or to a section of it (Abschnitt set, with this order as
  // main order). Their transaction must have no end, they must not be credited into another
  // invoice, their type -1 bookings must pass ZeroToTheCent, and none of their bookings may have
  // buchen 0.
  const std::string sql = "(" + auftragColumn + "=? or " + auftragColumn +
                          " in (select ID from QVAuftrag where Abschnitt is not null and " +
                          DbName("#Auftrag#Hauptauftrag") + "=?)) AND QVVorgang.Ende IS NULL AND " +
                          DbName("#Rechnung#angerechnet_in") +
                          " IS NULL GROUP BY QVRechnung.ID, QVRechnung.Nummer HAVING (" +
                          CSqlCursor::ZeroToTheCent("SUM(CASE WHEN " + art + " = -1 THEN QVBuchung.Betrag ELSE 0 END)") +
                          " AND SUM(CASE WHEN QVBuchung.buchen = 0 THEN 1 ELSE 0 END) = 0)";
  combo->SetWhereClause(sql, {auftrag, auftrag});
  combo->SetReadOnlyFlag(true);
}

void CRechDruckDialog::InvoiceChosen() {
  if (!CheckNumber()) return;
  if (rechnungId != 0) {
    // A date of 0 keeps the current date, and the field is refreshed either way.
    if (const uint16_t date = TransactionDate(rechnungId); date != 0) datum = CDatum(date);
    SetChildDate(kDatum, datum);
  }
  ReloadBearer();
}

void CRechDruckDialog::OverwriteSwitched() {
  // Switching overwrite off forgets the chosen invoice, so nothing is replaced.
  if (!ueberschreiben_) rechnungId = 0;
  ReloadBearer();
}

void CRechDruckDialog::BearerChosen(CUIDataExchange& dx) {
  // An unknown bearer marks its control and fails the exchange, but the buffer and share are still
  // reloaded for the entered number.
  if (!CheckBearer()) {
    dx.m_dx.PrepareCtrl(WindowId(kKostentraeger));
    dx.m_dx.Fail();
  }
  ReloadBearer();
}

void CRechDruckDialog::ReloadBearer() {
  vzaBuffer_.Reload(kostentraeger, StringToLong(rechnungsNummer.GetString()), rechnungId);
  anteil_ = KostentraegerAnteilProzent(kostentraeger);
  SetChildLong(kAnteil, anteil_);
}

bool CRechDruckDialog::CheckNumber() const {
  // Passes without the overwrite flag; with it, a number text that StringToLong reads as 0 is
  // refused.
  if (!ueberschreiben_ || StringToLong(rechnungsNummer.GetString()) != 0) return true;
  Pipe().Error("%s", std::string_view("Die Nummer der zu überschreibenden Rechnung muß angegeben werden"_cp));
  return false;
}

bool CRechDruckDialog::CheckBearer() const {
  // A bearer must lie in 1..count and have both an address and a non-zero share.
  if (kostentraeger >= 1 && kostentraeger <= GetKostentraegerAnzahl() && GetKostentraegerAdresse(kostentraeger) != 0 &&
      GetKostentraegerAnteil(kostentraeger) != 0)
    return true;
  Pipe().Error("Kostentr\xE4ger %d existiert nicht", kostentraeger);
  return false;
}

void CRechDruckDialog::OnOK() {
  // A non-zero answer from the form's own exchange or a failed base exchange keeps the dialog open
  // without a message.
  if (UpdateData(TRUE, 0) != 0 || !CDialogEx::UpdateData(TRUE)) return;
  if (!CheckNumber()) {
    FocusChild(WindowId(kRechnung), TRUE);
    return;
  }
  if (!CheckBearer()) {
    FocusChild(WindowId(kKostentraeger), TRUE);
    return;
  }
  // The overwrite warning comes only after both checks have passed, just before the form ends.
  if (rechnungId != 0) Pipe().Warning("Rechnung %s wird \xFC" "berschrieben", rechnungsNummer.GetString());
  AppendSelection();
  EndForm(1);
}

void CRechDruckDialog::AppendSelection() {
  // Without a target list, neither the selected nor the credited prepayments are added.
  if (!vzaListe) return;
  if (CUITable* table = Table()) {
    CGridSelection selection(*table, false);
    // Rows come in the order the selection yields them, until Next answers a negative row.
    for (int32_t row = selection.Next(); row >= 0; row = selection.Next())
      vzaListe->push_back(vzaBuffer_.GetRecord(row));
  }
  // The "VEA" installation flag, false when missing, also appends credited prepayments after the
  // selected ones.
  if (GetInstallationFlag("VEA", false)) vzaBuffer_.AddCredited(*vzaListe);
}

CUITable* CRechDruckDialog::Table() {
  return dynamic_cast<CUITable*>(FindChild(WindowId(kVorauszahlungen)));
}

void CRechDruckDialog::OnDestroy() {
  CUIDialog::OnDestroy();
  // The table is detached only while it still points at this dialog's buffer, which is destroyed
  // with the dialog.
  if (CUITable* table = Table(); table && table->GetRecordBuffer() == &vzaBuffer_) table->SetRecordBuffer(nullptr);
}

namespace {

class RechDruckDialogRunner : public PrintDialog {
 public:
  PrintDialogAnswer Run(const PrintDialogRequest& request, std::vector<CVzaRecord>& prepayments,
                        int& earlierPartials) override {
    // The caller's counter is handed to the prepayment buffer, which works on it directly.
    CRechDruckDialog dialog(&earlierPartials);
    dialog.titel = request.title.c_str();
    dialog.kostentraeger = request.bearer;
    dialog.vzaListe = &prepayments;
    dialog.voransicht = request.preview;
    dialog.dokumentArt = request.kind;
    PrintDialogAnswer answer;
    // The result of the form run is passed through as it is; the other answers are copied whatever
    // the result.
    answer.result = dialog.RunFormModal("Druckdialog", nullptr);
    answer.bearer = dialog.kostentraeger;
    answer.numberText = dialog.rechnungsNummer.GetString();
    answer.replacedId = dialog.rechnungId;
    answer.date = dialog.datum.Packed();
    answer.intermediateAddress = static_cast<int16_t>(dialog.zwischenAdresse);
    return answer;
  }
};

}  // namespace

void InstallRechDruckDialog() {
  // One static runner serves every print request for the rest of the program.
  static RechDruckDialogRunner runner;
  SetPrintDialog(&runner);
}
