#pragma once
// CAuftragKontext: the order being billed. An order is one or more rows of QVAuftrag that
// share its number and differ in their section ("Abschnitt"); the first row, with the
// lowest section, is the order itself. The rows stay in memory for the id list, the
// conditions on the order's day sheets and incidental costs, the section list and the sum
// of fixed prices.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Betrag.h"
#include "platform/db/DbSession.h"
#include "platform/mfc/String.h"
#include "platform/runtime/WinTypes.h"
#include "platform/win32/WindowTypes.h"

// A process of the order (a row of QVVorgang).
struct Vorgang {
  uint16_t art = 0;
  uint16_t datum = 0, ende = 0, frist = 0;
  int32_t korrespondenznr = 0;
  int32_t adresse = 0;
  CString text;  // the first 12 characters of "Bemerkung"
  int32_t dokument = 0;
  uint16_t erzeugt = 0;
};

class CAuftragKontext {
 public:
  struct Zeile {
    LONG id = 0;
    int abschnitt = 0;
    CBetrag festpreis;  // euro
    CString abschnittname;
  };

  CAuftragKontext() = default;
  virtual ~CAuftragKontext() = default;

  // Selects the order of the number, or none for null: 0, or -1 (shown) when no row has
  // the number; the order selected before stays then. A missing process "Auftrag
  // angelegt" is shown but does not fail the selection.
  int SetAuftrag(const char* nummer);

  int32_t GetAuftragId() const { return auftragId_; }
  const CString& GetAuftragNummer() const { return nummer_; }
  const CString& GetObjekt() const { return objekt_; }
  const CString& GetLage() const { return lage_; }
  uint16_t GetGesperrtSeit() const { return gesperrtSeit_; }
  uint16_t GetEntfernung() const { return entfernung_; }
  const CString& GetFirmaKurzname() const { return firmaKurzname_; }
  uint16_t GetAngelegt() const { return angelegt_; }
  int GetHoechsterAbschnitt() const { return hoechsterAbschnitt_; }
  const std::vector<Zeile>& GetZeilen() const { return zeilen_; }

  // The ids of all the order's rows, "11,12"; and the same as numbers for binding.
  CString GetAuftragIdListe() const;
  std::vector<LONG> GetAuftragIds() const;

  // The first row of QVVorgang of the order that also meets the condition (its values
  // appended to params), read into the record; its id, 0 when there is none.
  int32_t FindVorgang(std::string_view condition, const qv::DbParams& params, Vorgang& vorgang) const;

  // Empties the combo box and adds "%d. %s" (section, section name) per row with the
  // section as item data.
  void FillAbschnittCombo(HWND combo) const;

  // The condition on the rows of a table that belong to the order's sections from..to:
  // "<alias>."#Auftrag" in (...)" ("0=1" when no section matches), then, for valid dates,
  // "<alias>.Datum >= ?" and "<alias>.Datum < ?" with the day after the end, and
  // "abgerechnet = 0". The values are appended to params.
  std::string GetAuftragsFilter(qv::DbParams& params, int abschnittVon, int abschnittBis, uint16_t datumVon,
                                uint16_t datumBis, std::string_view alias) const;

  // The fixed prices of the sections from..to, in the program's currency.
  CBetrag GetFestpreisSumme(int abschnittVon, int abschnittBis) const;
  // Saves the fixed price on the first row when its section is the one given; true when
  // it was written.
  bool SaveFestpreis(int abschnitt, const CBetrag& betrag);

  // The building value in whole units and the land value in hundredths, both in the
  // program's currency.
  int GetGebaeudewert() const;
  int GetBodenwert() const;

  // Around a document command; nothing to do here, a derived context may add to it.
  virtual void BeforeInvoiceHandOver() {}
  virtual void AfterInvoiceHandOver() {}

 private:
  bool LoadAuftrag(std::string_view nummer);

  int32_t auftragId_ = 0;
  CString nummer_, objekt_, lage_;
  CBetrag gebaeudewert_, bodenwert_;  // euro
  uint16_t gesperrtSeit_ = 0;
  uint16_t entfernung_ = 0;
  CString firmaKurzname_;
  uint16_t angelegt_ = 0;
  int hoechsterAbschnitt_ = 0;
  std::vector<Zeile> zeilen_;
};

// The order context of the run, installed at start-up.
CAuftragKontext* GetAuftragKontext();
void SetAuftragKontext(CAuftragKontext* kontext);

// Through the installed context (0 without one).
int32_t GetAuftragId();
int GetGebaeudewert();
int GetBodenwert();
