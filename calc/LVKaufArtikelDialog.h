#pragma once
// CLVKaufArtikelDialog: the purchased articles of the current calculation (form
// "LVKaufArtikel"). The user picks articles from a catalogue into the table, sets
// position, kind, quantity, discount and prices, edits each row's invoice text below the
// table and saves; the sums of the article rows are shown in euro.
//
//   RunLVKaufArtikelDialog();  // command 40125 of the main frame

#include <cstdint>
#include <memory>

#include "calc/KaufArtikelRecBuf.h"
#include "forms/UIDialog.h"

class CLVKaufArtikelDialog : public CUIDialog, public KaufArtikelAnzeige {
 public:
  // Controls (window id n + 100) and commands of the form.
  enum Control : int {
    kKatalog = 1,
    kKurztext = 2,
    kKatalogpreis = 3,
    kZeilenKatalog = 4,
    kRechnungstext = 5,
    kSummeNetto = 10,
    kSummeErtrag = 11,
    kSummeMaterial = 12,
  };
  static constexpr int32_t kTableWindowId = 140;
  static constexpr UINT kCmdSpeichernSchliessen = 201;
  static constexpr UINT kCmdLoeschen = 202;
  static constexpr UINT kCmdSchliessen = 207;
  static constexpr UINT kCmdSpeichern = 208;

  CLVKaufArtikelDialog();

  BOOL OnInitDialog() override;
  void DoDataExchange(CUIDataExchange& dx) override;
  void OnOK() override;

  void ShowSums(const CBetrag& netto, const CBetrag& ertrag, const CBetrag& material) override;
  void ShowRow(const CKaufArtikel& row) override;
  CString GetShownRechnungsText() override;

  // Saves the rows, sorts them and stores the calculation.
  void Save();
  CKaufArtikelRecBuf& GetRecordBuffer() { return *buffer_; }
  int32_t GetCurrentLV() const { return lvId_; }

 protected:
  afx_msg void OnSpeichern();
  afx_msg void OnSpeichernSchliessen();
  afx_msg void OnLoeschen();
  afx_msg void OnSchliessen();
  DECLARE_MESSAGE_MAP()

 private:
  // The article column lists the catalogue's articles only.
  void FilterArtikel(int32_t lvId);

  std::unique_ptr<CKaufArtikelRecBuf> buffer_;
  int32_t lvId_ = 0;
  BYTE kurztext_ = 0;
};

// Command 40125: runs the form "LVKaufArtikel" and answers its result.
int RunLVKaufArtikelDialog();
