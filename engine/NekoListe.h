#pragma once
// The order's incidental costs ("Nebenkosten"): loaded from the database for the order's
// sections and billing period, or from the copy the calculation stored at its last save,
// and handed to the template as lines, one billing kind at a time.

#include <cstdint>
#include <vector>

#include "base/Betrag.h"
#include "platform/mfc/String.h"

// One item. Its texts are in code page 850.
struct CNekoObject {
  static constexpr int32_t kFreitext = 256;

  int32_t art = 0;             // incidental-cost kind; kFreitext for a free text
  int32_t abrechnungsart = 0;  // which provider prints it
  int32_t schluessel = 0;      // the group id when grouped, else the kind id
  int32_t anzahl = 0;          // hundredths
  bool gruppiert = false;
  CString positionsnr;         // the group's when grouped, else the kind's
  CString name;                // the group's when grouped, else the kind's; the text of a free text
  CString artPositionsnr;
  CString artName;
  CBetrag betrag;
};

// One printed line: quantity and amount in hundredths, k 0 for a free text, the kind id
// for a kind total and minus the group id for a group total.
struct NekoZeile {
  int64_t anzahl = 0;
  int64_t betrag = 0;
  int32_t k = 0;
  CString positionsnr;
  CString name;
};

class CNekoListe {
 public:
  // Reads "LP_ZUSAMMEN" (absent: on): free texts starting with "lichtp" print as one
  // "Lichtpausen" line.
  CNekoListe();

  // From the calculation's stored copy unless reload is set or there is none, else from
  // the database.
  void LoadNebenkosten(bool reload);
  // The header's sums: amounts of kind 3, quantities of kinds 4 and 5.
  void SetKopfSummen() const;
  // Stores the copy as the calculation's invoice text and puts its id into the header;
  // false when it could not be stored (shown), the header's id then unchanged.
  bool SaveToAnsatzText() const;
  // False when the header names no text.
  bool LoadFromAnsatzText();
  // The stored copy: "%d|%d|%d|%d|%d|%s|%s|%s|%s|%s|\n" per item, texts in 1252, a "|"
  // inside a text written as "¦".
  CString AnsatzText() const;

  // The next line of the billing kind; first starts a new walk. False after the last.
  bool NextRecord(int32_t abrechnungsart, bool first, NekoZeile& zeile);

  std::vector<CNekoObject>& Items() { return items_; }

 private:
  struct Summe {
    int32_t schluessel = 0;
    int64_t anzahl = 0;
    int64_t betrag = 0;
    size_t letztes = 0;
  };

  void Walk(int32_t abrechnungsart);
  bool Print(std::vector<Summe>& summen, size_t& position, int32_t sign, NekoZeile& zeile) const;

  std::vector<CNekoObject> items_;
  bool lichtpausenZusammen_ = true;
  // The walk of one provider run.
  size_t position_ = 0;
  bool walked_ = false;
  bool lichtpausenDone_ = false;
  int64_t lichtpausen_ = 0;
  std::vector<Summe> artSummen_, gruppenSummen_;
  size_t artPrint_ = 0, gruppenPrint_ = 0;
};

// The list of the run, installed at start-up.
CNekoListe* GetNekoListe();
void SetNekoListe(CNekoListe* liste);

// Keyword providers, named after their keywords: the next incidental-cost line of the
// billing kind (0, 1, 2, 4) in the script variables a (quantity), b (amount), k, p
// (position number) and t (name); index 0 starts a new walk. False after the last line.
bool NEKO_UST_FREI(int index);
bool NEKO_UST_PFLICHTIG(int index);
bool NEKO_ERLOES(int index);  // "NEKO_ERLÖS"
bool ERL_FREI_EINZEL(int index);
// For index 0: k km costs, t travel costs, s the installation's "KMSATZ", d the trips.
bool REISEKOSTEN(int index);
