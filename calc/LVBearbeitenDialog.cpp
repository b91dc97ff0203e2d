/*
 * Drives the catalogue editor. It links the article table to buffer_, loads the articles of the
 * catalogue chosen in control 1, and handles the change, new, delete and close commands. A change
 * edits a copy, and a new article is built for the catalogue; either reaches buffer_ only after
 * its Save succeeds, followed by Reset.
 */
#include "calc/LVBearbeitenDialog.h"

#include "base/GridSelection.h"
#include "base/MsgPipe.h"
#include "calc/DetailDialog.h"
#include "controls/UITable.h"
#include "data/SqlCursor.h"
#include "forms/FeldDataExchange.h"

BEGIN_MESSAGE_MAP(CLVBearbeitenDialog, CUIDialog)
  ON_COMMAND(CLVBearbeitenDialog::kCmdAendern, &CLVBearbeitenDialog::OnAendern)
  ON_COMMAND(CLVBearbeitenDialog::kCmdNeu, &CLVBearbeitenDialog::OnNeu)
  ON_COMMAND(CLVBearbeitenDialog::kCmdLoeschen, &CLVBearbeitenDialog::OnLoeschen)
  ON_COMMAND(CLVBearbeitenDialog::kCmdSchliessen, &CLVBearbeitenDialog::OnSchliessen)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CLVBearbeitenDialog::OnInitDialog() {
  // The buffer is attached and loaded before the base OnInitDialog runs.
  if (CUITable* table = Table()) table->SetRecordBuffer(&buffer_);
  CSqlCursor cursor("QVLeistungsverzeichnisse", "lvID");
  // The lowest lvID is the starting catalogue; with no catalogues it is 0, nothing is loaded, and
  // HasCatalogue then refuses changes and new articles.
  const int32_t first = cursor.SelectFirst("MIN(lvID)") ? cursor.GetLong(1) : 0;
  SetChildNumber(1, first);
  if (first != 0) buffer_.Load(first);
  return CUIDialog::OnInitDialog();
}

void CLVBearbeitenDialog::DoDataExchange(CUIDataExchange& dx) {
  CUIDialog::DoDataExchange(dx);
  // Only a saved value of control 101, the catalogue chooser, reloads the list.
  if (!dx.IsSaving() || dx.ctrlId != 101) return;
  uint32_t lvId = 0;
  DDX_FeldUInt(dx, 101, lvId);
  // A key of 0 keeps the catalogue already loaded.
  if (lvId != 0) buffer_.Load(static_cast<int32_t>(lvId));
}

int CLVBearbeitenDialog::RunDetailDialog(CLVArtikel& article) {
  CDetailDialog dialog(article);
  return dialog.RunFormModal("ArtikelBearbeiten", this);
}

CUITable* CLVBearbeitenDialog::Table() { return dynamic_cast<CUITable*>(FindChild(kTableWindowId)); }

bool CLVBearbeitenDialog::HasCatalogue() {
  if (buffer_.GetLvId() != 0) return true;
  CTMsgPipeHandler::GetCurrent().Error("Erst ein Leistungsverzeichnis ausw\xE4hlen");
  return false;
}

void CLVBearbeitenDialog::OnAendern() {
  CUITable* table = Table();
  if (!table) return;
  CGridSelection selection(*table, true);
  const int32_t first = selection.Next();
  // An empty catalogue has no row to change.
  if (first < 0 || static_cast<size_t>(first) >= buffer_.GetArtikelListe().size()) return;
  EditArtikel(static_cast<size_t>(first));
}

void CLVBearbeitenDialog::EditArtikel(size_t index) {
  if (!HasCatalogue()) return;
  // Working on a copy leaves the listed article untouched when the dialog is cancelled or the save
  // fails.
  CLVArtikel copy = buffer_.GetArtikelListe()[index];
  // Only a form result of 1 counts as accepted.
  if (RunDetailDialog(copy) != 1) return;
  // A refused save keeps the old row: the list shows what the database holds.
  if (!copy.Save()) return;
  buffer_.GetArtikelListe()[index] = copy;
  buffer_.Reset();
}

void CLVBearbeitenDialog::OnNeu() {
  if (!HasCatalogue()) return;
  CLVArtikel article(buffer_.GetLvId());
  // The constructor gives the new article the catalogue's currency, and the insert gives it its id
  // before it is appended.
  if (RunDetailDialog(article) != 1 || !article.Save()) return;
  buffer_.GetArtikelListe().push_back(article);
  buffer_.Reset();
}

void CLVBearbeitenDialog::OnLoeschen() {
  if (!AskYes("Artikel wirklich l\xF6schen?")) return;
  // Nothing is deleted unless the user answers yes.
  if (CUITable* table = Table()) table->DeleteRows(table->GetSelection());
}

void CLVBearbeitenDialog::OnSchliessen() { EndForm(1); }

// Closing the window ends the form with the same result as the close command.
void CLVBearbeitenDialog::OnClose() { EndForm(1); }
