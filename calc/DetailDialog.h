#pragma once
// CDetailDialog: one article of a catalogue in the form "ArtikelBearbeiten". The caller
// keeps the article; OK takes the values over only with a valid bookkeeping account, and
// the prices are converted into the catalogue's currency.
//
//   CDetailDialog dialog(article);
//   if (dialog.RunFormModal("ArtikelBearbeiten", parent) == 1) ...

#include "calc/LVArtikel.h"
#include "forms/UIDialog.h"

class CDetailDialog : public CUIDialog {
 public:
  explicit CDetailDialog(CLVArtikel& article) : article_(article) {}

  using CUIDialog::DoDataExchange;
  void DoDataExchange(CUIDataExchange& dx) override;
  void OnOK() override;

 private:
  CLVArtikel& article_;
};
