#pragma once
// The calculation header: block (0, 0), 74 bytes, little-endian. Other editions' programs
// share the table, so every offset and reserved field stays. The current header is one
// record of the run with its own modified flag; setters change it field by field.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "base/Betrag.h"

class CRechAnsatz;

namespace kopf {
inline constexpr size_t kSize = 74;
inline constexpr size_t kAbschnittVon = 8;    // int16
inline constexpr size_t kAbschnittBis = 10;   // int16
inline constexpr size_t kAbrechnenVon = 12;   // packed date
inline constexpr size_t kAbrechnenBis = 14;   // packed date
inline constexpr size_t kOrdinanceKind = 16;  // int16
inline constexpr size_t kOrdinanceDate = 18;  // packed date
inline constexpr size_t kSchalter4 = 20;      // stored only
inline constexpr size_t kOeRF = 22;
inline constexpr size_t kKmKosten = 24;       // int32 cents
inline constexpr size_t kReisekosten = 28;    // int32 cents
inline constexpr size_t kKostentraeger = 32;  // int16, 1-based, -1 none or several
inline constexpr size_t kUE = 34;
inline constexpr size_t kUN = 36;
inline constexpr size_t kUstArt = 38;         // 0 none, 1 current rate, 2 reduced rate
inline constexpr size_t kErstellt = 40;       // packed date
inline constexpr size_t kFahrten = 44;        // int32
inline constexpr size_t kNebenkosten = 48;    // int32 cents
inline constexpr size_t kNekoAnzahl = 52;     // int32 hundredths
inline constexpr size_t kGespeichert = 56;    // packed date
inline constexpr size_t kKatalog = 58;        // char[8], not terminated
inline constexpr size_t kEuro = 66;
inline constexpr size_t kKurztext = 68;
inline constexpr size_t kNekoText = 70;       // int32 invoice-text id
}  // namespace kopf

// Fills the header from a stored one (its sections lowered to the order's highest
// section), or, for null, as a new header from the running edition, the order and the
// installation file. Clears the header's modified flag.
void InitAnsatzKopf(const uint8_t* stored);
// The current header's bytes.
std::span<const uint8_t, kopf::kSize> GetAnsatzKopf();

// Saves the calculation when the header or a block changed: the incidental costs' text,
// the save date, the header block, the cost bearers and the store, all in the store's one
// transaction. False (shown as "Ansatz %d konnte nicht gespeichert werden" where nothing
// else said why) leaves both modified flags set and writes nothing. When another save
// changed the calculation since it was loaded, the user is told so and asked whether to
// load it again (through the installed reload); "no" keeps the edits as they are.
bool SaveAnsatz();
// How the calculation on screen is loaded again after such a conflict; the main form
// installs it. Without one the conflict is only told.
void SetAnsatzReload(std::function<void()> reload);
// For a delete refused because another workstation saved or deleted the calculation since
// it was loaded: tells that it is not deleted and asks whether to load it again (through
// the installed reload).
void OfferReloadAfterDeleteConflict(const CRechAnsatz& ansatz);

void SetKopfGeaendert();
void ClearKopfGeaendert();
bool IsKopfGeaendert();

// Setters; those answering bool answer whether the value changed. A value that does not
// change leaves the modified flag alone.
bool SetKopfAbschnittVon(int abschnitt);
bool SetKopfAbschnittBis(int abschnitt);
bool SetKopfAbrechnenVon(uint16_t datum);
bool SetKopfAbrechnenBis(uint16_t datum);
void SetKopfSchalter4(bool on);
void SetKopfOeRF(bool on);
bool SetKopfKmKosten(int32_t cents);
void SetKopfReisekosten(int32_t cents);
bool SetKopfKostentraeger(int index);
void SetKopfUE(bool on);
void SetKopfUN(bool on);
void SetKopfUstArt(int16_t art);
bool SetKopfFahrten(int32_t fahrten);
void SetKopfNebenkosten(int32_t cents);
bool SetKopfNekoAnzahl(int32_t hundredths);
void SetKopfEuro(bool on);
void SetKopfKurztext(bool on);
// Always stores and marks the header modified.
bool SetKopfNekoText(int32_t id);

int GetKopfAbschnittVon();
int GetKopfAbschnittBis();
uint16_t GetKopfAbrechnenVon();
uint16_t GetKopfAbrechnenBis();
// Section from, section to, billing from, billing to: the 8 bytes from offset 8.
void GetKopfZeitraum(std::span<uint8_t, 8> destination);
bool GetKopfOeRF();
bool GetKopfUE();
bool GetKopfUN();
bool GetKopfEuro();
bool GetKopfKurztext();
bool IsKopfKurztext();
int16_t GetKopfUstArt();
int GetKopfKostentraeger();
int32_t GetKopfKmKosten();
int32_t GetKopfReisekosten();
int32_t GetKopfNebenkosten();
int32_t GetKopfFahrten();
int32_t GetKopfNekoAnzahl();
int32_t GetKopfNekoText();

// The fixed prices of the order's sections within the header's section range.
CBetrag GetFestpreisSumme();

// Keyword providers, named after their keywords: for index 0 the script variable z is 1
// when UN (IST_VU_BERECH), UE (IST_UEB_BERECH) or the installation key "UM"
// (MITWIRK_SUB_UST) is set, else 0; any other index answers false.
bool IST_VU_BERECH(int index);
bool IST_UEB_BERECH(int index);
bool MITWIRK_SUB_UST(int index);
