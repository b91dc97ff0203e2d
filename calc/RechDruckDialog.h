#pragma once
// CRechDruckDialog: the dialog the document writer runs for each cost bearer before it
// writes a document (form "Druckdialog"). The user confirms the bearer, the date, whether
// the document replaces an invoice of the order (and which one), the intermediate address,
// and selects the earlier partial invoices the document credits.
//
//   int earlierPartials = 0;
//   CRechDruckDialog dialog(&earlierPartials);
//   dialog.titel = "Schlussrechnung";
//   dialog.kostentraeger = 1;
//   dialog.vzaListe = &prepayments;
//   if (dialog.RunFormModal("Druckdialog", nullptr) == 1) ...  // read the members back
//
// InstallRechDruckDialog() makes it the engine's print dialog (engine/PrintDialog.h).

#include <cstdint>
#include <vector>

#include "base/Datum.h"
#include "controls/VzaRecordBuffer.h"
#include "engine/VzaRecord.h"
#include "forms/UIDialog.h"

class CUITable;

class CRechDruckDialog : public CUIDialog {
 public:
  // Controls of the form "Druckdialog" (window id = control + 100).
  enum Control : int {
    kRechnung = 1,        // invoice to replace: text its number, key its id
    kDatum = 2,
    kKostentraeger = 3,   // 1-based index into the cost-bearer table
    kZwischenAdresse = 4,
    kAnteil = 5,          // the bearer's share in hundredths of a percent
    kUeberschreiben = 6,
    kVorauszahlungen = 40,
  };
  // Help topics: base + document kind, the second for previews.
  static constexpr int32_t kHelpDocument = 65808;
  static constexpr int32_t kHelpPreview = 65824;

  // The counter receives the number of the bearer's earlier partial invoices at each
  // reload of the prepayments; it may be null.
  explicit CRechDruckDialog(int* earlierPartials = nullptr);

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CRechDruckDialog::CreateUIObject; }

  BOOL OnInitDialog() override;
  // Checks number and bearer, warns about the invoice being replaced, then appends the
  // selected prepayments to the list once and ends the form with 1.
  void OnOK() override;
  using CUIDialog::DoDataExchange;
  void DoDataExchange(CUIDataExchange& dx) override;

  // Set by the caller.
  CString titel;                              // the document kind's name
  int32_t kostentraeger = 0;                  // also read back: the bearer the user settled on
  std::vector<CVzaRecord>* vzaListe = nullptr;  // receives the chosen prepayments
  bool voransicht = false;
  int32_t dokumentArt = -1;
  // Read back by the caller.
  CString rechnungsNummer;  // empty: the document gets a new number
  int32_t rechnungId = 0;   // the invoice replaced, 0 for none
  CDatum datum;
  int32_t zwischenAdresse = 0;

  int32_t GetAnteil() const { return anteil_; }
  bool IsUeberschreiben() const { return ueberschreiben_ != 0; }
  const CVzaRecordBuffer& GetVzaBuffer() const { return vzaBuffer_; }

 protected:
  // Detaches the table from the buffer, which lives as long as the dialog.
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // Limits control 1 to the replaceable invoices of the order and its sections.
  void RestrictInvoiceChoice();
  void ExchangeFlag(CUIDataExchange& dx, int control, int32_t& flag);
  void ExchangeNumberText(CUIDataExchange& dx);
  // The reaction to a saved single control 6, 1 or 3. Without the overwrite flag no
  // invoice is replaced, so none is kept out of the prepayments.
  void OverwriteSwitched();
  void InvoiceChosen();
  void BearerChosen(CUIDataExchange& dx);
  // Reloads the bearer's prepayments and share and shows the share.
  void ReloadBearer();
  // With the overwrite flag set, the number must be given; else the error.
  bool CheckNumber() const;
  // The bearer must be one of the table's with an address and a share; else the error.
  bool CheckBearer() const;
  void AppendSelection();
  CUITable* Table();

  CVzaRecordBuffer vzaBuffer_;
  int32_t anteil_ = 0;
  int32_t ueberschreiben_ = 0;
};

// The bearer's share of the sum of all shares, in hundredths of a percent (10000 = 100 %),
// rounded; 0 when the shares sum to 0.
int32_t KostentraegerAnteilProzent(int bearer);

// Makes the dialog the engine's print dialog for the run.
void InstallRechDruckDialog();
