/*
 * The dialog is both the form and the KaufArtikelAnzeige of its own CKaufArtikelRecBuf. The buffer
 * shows sums and the current row's catalogue price, catalogue and invoice text through ShowSums
 * and ShowRow, and reads the edited text back through GetShownRechnungsText. OnInitDialog loads
 * the rows of the current order and calculation, attaches the table, and limits the article column
 * to the first catalogue; a new choice in control 1 filters again. Save flushes edits, writes the
 * complete rows, reports the ones left out, sorts, and stores the short-text flag and the
 * calculation.
 */
#include "calc/LVKaufArtikelDialog.h"

#include <string>

#include "base/MessageBeep.h"
#include "base/MsgPipe.h"
#include "calc/AnsatzAktualisieren.h"
#include "controls/UIDBCombo.h"
#include "controls/UITable.h"
#include "data/SqlCursor.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "forms/FeldDataExchange.h"

namespace {

constexpr COLORREF kCatalogueTextColour = RGB(128, 128, 128);

int32_t FirstCatalogue() {
  CSqlCursor cursor("QVLeistungsverzeichnisse", "lvID");
  // Ordered by lvID, so the first catalogue is the lowest id; the answer is 0 when there is no
  // catalogue.
  return cursor.SelectFirst("lvID", {}, {}, "lvID") ? cursor.GetLong(1) : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLVKaufArtikelDialog, CUIDialog)
  ON_COMMAND(CLVKaufArtikelDialog::kCmdSpeichern, &CLVKaufArtikelDialog::OnSpeichern)
  ON_COMMAND(CLVKaufArtikelDialog::kCmdSpeichernSchliessen, &CLVKaufArtikelDialog::OnSpeichernSchliessen)
  ON_COMMAND(CLVKaufArtikelDialog::kCmdLoeschen, &CLVKaufArtikelDialog::OnLoeschen)
  ON_COMMAND(CLVKaufArtikelDialog::kCmdSchliessen, &CLVKaufArtikelDialog::OnSchliessen)
END_MESSAGE_MAP()

CLVKaufArtikelDialog::CLVKaufArtikelDialog() : buffer_(std::make_unique<CKaufArtikelRecBuf>(this, *this)) {}

int RunLVKaufArtikelDialog() {
  CLVKaufArtikelDialog dialog;
  return dialog.RunFormModal("LVKaufArtikel", nullptr);
}

BOOL CLVKaufArtikelDialog::OnInitDialog() {
  // kurztext_ keeps the header's short-text flag as 0 or 1.
  kurztext_ = GetKopfKurztext() ? 1 : 0;
  SetChildBool(kKurztext, kurztext_);
  // The rows are loaded before the table gets the buffer.
  buffer_->Load(GetAuftragId(), GetAnsatzNummer());
  if (auto* table = dynamic_cast<CUITable*>(FindChild(kTableWindowId))) table->SetRecordBuffer(buffer_.get());
  lvId_ = FirstCatalogue();
  SetChildNumber(kKatalog, lvId_);
  // When there is no catalogue, lvId_ is 0 and FilterArtikel reads the catalogue from control
  // kKatalog instead.
  FilterArtikel(lvId_);
  return CUIDialog::OnInitDialog();
}

void CLVKaufArtikelDialog::FilterArtikel(int32_t lvId) {
  if (lvId == 0) GetChildNumber(kKatalog, lvId);
  buffer_->SetCurrentLV(lvId);
  auto* table = dynamic_cast<CUITable*>(FindChild(kTableWindowId));
  if (!table) return;
  // The article combo is reached through its column slot; without one, only the buffer learns the
  // catalogue.
  const CUITable::ColumnSlot* slot = table->GetColumnSlot(table->GetColOfFieldId(CKaufArtikelRecBuf::kFieldArtikel));
  if (auto* articles = slot ? dynamic_cast<CUIDBCombo*>(slot->control) : nullptr)
    articles->SetWhereClause("lvID = ?", {int64_t{lvId}});
}

void CLVKaufArtikelDialog::DoDataExchange(CUIDataExchange& dx) {
  CUIDialog::DoDataExchange(dx);
  // The window id of a control is its number plus 100.
  DDX_FeldBool(dx, kKurztext + 100, kurztext_);
  uint32_t key = 0;
  // lvId_ follows the user's choice only when control 101 is saved and its value reads
  // successfully.
  if (dx.IsSaving() && dx.ctrlId == kKatalog + 100 && DDX_FeldUInt(dx, kKatalog + 100, key)) {
    lvId_ = static_cast<int32_t>(key);
    FilterArtikel(lvId_);
  }
}

void CLVKaufArtikelDialog::ShowSums(const CBetrag& netto, const CBetrag& ertrag, const CBetrag& material) {
  SetChildStringArray(kSummeNetto, netto);
  SetChildStringArray(kSummeErtrag, ertrag);
  SetChildStringArray(kSummeMaterial, material);
}

void CLVKaufArtikelDialog::ShowRow(const CKaufArtikel& row) {
  SetChildStringArray(kKatalogpreis, row.lvPreis);
  // A row without a catalogue leaves the catalogue control showing its previous value.
  if (row.lvId > 0) SetChildNumber(kZeilenKatalog, row.lvId);
  SetChildText(kRechnungstext, row.GetRechnungsText(GetKopfKurztext()));
  // Grey while the catalogue's text stands in for a text of the row's own.
  if (CUIWnd* text = FindChild(kRechnungstext + 100))
    text->SetTextColor(row.rechnungsText.IsEmpty() ? kCatalogueTextColour : 0);
}

CString CLVKaufArtikelDialog::GetShownRechnungsText() {
  CString text;
  GetChildString(kRechnungstext, text);
  return text;
}

void CLVKaufArtikelDialog::Save() {
  FlushDirtyItems();
  BOOL kurztext = kurztext_;
  // The control's value is taken only when the read answers 0; otherwise the previous flag is
  // kept.
  if (GetChildBool(kKurztext, kurztext) == 0) kurztext_ = kurztext ? 1 : 0;
  const std::vector<int> skipped = buffer_->SaveRows(GetAuftragId(), GetAnsatzNummer());
  if (skipped.empty()) {
    PrintMessageBeep("%s", std::string_view("Daten gespeichert"));
  } else {
    std::string rows;
    // For example, skipped rows {2, 5} give "Zeile 2, 5".
    for (int row : skipped) rows += (rows.empty() ? "" : ", ") + std::to_string(row);
    CTMsgPipeHandler::GetCurrent().Warning("Ohne Position oder Artikel nicht gespeichert: Zeile %s", rows);
  }
  // Sorting comes after the message, so the reported row numbers match the order the user saw.
  buffer_->SortRows();
  // The header flag is set before SaveAnsatz, which comes last.
  SetKopfKurztext(kurztext_ != 0);
  PostAnsatzAktualisieren();
  SetKopfGeaendert();
  SaveAnsatz();
}

void CLVKaufArtikelDialog::OnSpeichern() { Save(); }

void CLVKaufArtikelDialog::OnSpeichernSchliessen() {
  Save();
  EndForm(1);
}

// OK saves and closes, like command 201.
void CLVKaufArtikelDialog::OnOK() { OnSpeichernSchliessen(); }

void CLVKaufArtikelDialog::OnLoeschen() {
  if (!AskYes("%s", std::string_view("markierte Zeilen wirklich l\xF6schen"))) return;
  if (auto* table = dynamic_cast<CUITable*>(FindChild(kTableWindowId))) {
    const std::vector<CGXRange> selection = table->GetSelection();
    // After the selected rows are removed, Save writes the result at once.
    table->DeleteRows(selection);
  }
  Save();
}

// Closing goes through WM_CLOSE and does not save.
void CLVKaufArtikelDialog::OnSchliessen() { SendMessage(WM_CLOSE); }
