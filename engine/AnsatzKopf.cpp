/*
 * Keeps the current calculation header as one 74-byte little-endian buffer for the whole run, with
 * a modified flag beside it. InitAnsatzKopf fills it, either from stored bytes or as a new header,
 * and clears the flag. Typed setters write fields through Change and set the flag only when a
 * value really differs, and getters read the same offsets. SaveAnsatz writes the header as block
 * (0, 0) inside the calculation's checked save and clears the flag only when that save succeeds.
 * On a save conflict it asks the user whether to load the calculation again through one installed
 * reload callback.
 */
#include "engine/AnsatzKopf.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/ByteOrder.h"
#include "base/Datum.h"
#include "base/MsgPipe.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AuftragKontext.h"
#include "engine/EditionIdentity.h"
#include "engine/InstallationFile.h"
#include "engine/Kostentraeger.h"
#include "engine/NekoListe.h"
#include "engine/RechAnsatz.h"
#include "engine/ScriptVariable.h"

namespace {

// The only copy of the header; every getter and setter in this file reads or writes these bytes at
// the kopf offsets.
std::array<uint8_t, kopf::kSize> g_kopf{};
// Set by any real change, by SetKopfGeaendert and by a failed save, and cleared by InitAnsatzKopf,
// by a successful save and by ClearKopfGeaendert.
bool g_geaendert = false;

// Without an order context this is 0, so a stored header's sections are then lowered to at most 0
// and a new header's end section is 0.
int HoechsterAbschnitt() {
  const CAuftragKontext* kontext = GetAuftragKontext();
  return kontext ? kontext->GetHoechsterAbschnitt() : 0;
}

uint16_t Today() {
  CDatum today;
  return today.SetToday();
}

// Picks the byte-order helper by type at compile time; any type other than int16_t and uint16_t is
// read as a 32-bit signed value.
template <class T>
T Load(size_t offset) {
  if constexpr (std::is_same_v<T, int16_t>) return qv::LoadI16(g_kopf, offset);
  else if constexpr (std::is_same_v<T, uint16_t>) return qv::LoadU16(g_kopf, offset);
  else return qv::LoadI32(g_kopf, offset);
}

template <class T>
void Store(size_t offset, T value) {
  if constexpr (std::is_same_v<T, int16_t>) qv::StoreI16(g_kopf, offset, value);
  else if constexpr (std::is_same_v<T, uint16_t>) qv::StoreU16(g_kopf, offset, value);
  else qv::StoreI32(g_kopf, offset, value);
}

// Stores a changed value and marks the header; true when it changed.
template <class T>
bool Change(size_t offset, T value) {
  // Compares before storing, so writing an equal value leaves g_geaendert alone; for example,
  // SetKopfEuro(true) on a header that already holds 1 returns false and marks nothing.
  if (Load<T>(offset) == value) return false;
  Store<T>(offset, value);
  g_geaendert = true;
  return true;
}

// Any non-zero 16-bit value counts as set, not only 1.
bool Flag(size_t offset) { return Load<uint16_t>(offset) != 0; }

// One callback shared by both conflict paths; it stays empty until SetAnsatzReload installs one.
std::function<void()>& Reload() {
  static std::function<void()> reload;
  return reload;
}

// What is on screen stays unless the user takes the stored calculation instead.
void OfferReload(const CString& conflict, std::string_view question) {
  if (!Reload()) {
    CTMsgPipeHandler::GetCurrent().Error("%s", std::string_view(conflict));
    return;
  }
  if (AskYes("%s\n\n%s", std::string_view(conflict), question)) Reload()();
}

}  // namespace

void InitAnsatzKopf(const uint8_t* stored) {
  const int hoechster = HoechsterAbschnitt();
  if (stored) {
    std::memcpy(g_kopf.data(), stored, kopf::kSize);
    // Lowers a stored range that reaches past the order's sections, e.g. a stored end section of 5
    // with a highest section of 3 becomes 3; values already below are kept.
    Store<int16_t>(kopf::kAbschnittVon, static_cast<int16_t>(std::min<int>(Load<int16_t>(kopf::kAbschnittVon), hoechster)));
    Store<int16_t>(kopf::kAbschnittBis, static_cast<int16_t>(std::min<int>(Load<int16_t>(kopf::kAbschnittBis), hoechster)));
  } else {
    // A new header starts all zero, so every field not set below, such as the billing dates and
    // the cost values, reads as 0.
    g_kopf.fill(0);
    const EditionIdentity running = RunningEdition();
    Store<int16_t>(kopf::kAbschnittBis, static_cast<int16_t>(hoechster));
    Store<int16_t>(kopf::kOrdinanceKind, running.ordinanceKind);
    Store<uint16_t>(kopf::kOrdinanceDate, running.ordinanceDate);
    Store<uint16_t>(kopf::kOeRF, IsOeRF());
    Store<uint16_t>(kopf::kUE, IsUe());
    Store<uint16_t>(kopf::kUN, IsUn());
    Store<uint16_t>(kopf::kUstArt, static_cast<uint16_t>(GetDefaultUstArt()));
    Store<uint16_t>(kopf::kErstellt, Today());
    Store<uint16_t>(kopf::kEuro, 1);
  }
  // Cleared in both branches, so the lowered sections of a stored header do not count as a change.
  g_geaendert = false;
}

std::span<const uint8_t, kopf::kSize> GetAnsatzKopf() { return g_kopf; }

bool SaveAnsatz() {
  CRechAnsatz& ansatz = *GetCurrentRechAnsatz();
  // Nothing to write: an unchanged calculation counts as saved.
  if (!g_geaendert && !ansatz.IsModified()) return true;
  // Checked before anything is written, so a save that cannot succeed writes no text.
  const CAuftragKontext* kontext = GetAuftragKontext();
  if (!kontext || kontext->GetAuftragIds().empty()) {
    CTMsgPipeHandler::GetCurrent().Error("Ansatz %d konnte nicht gespeichert werden", ansatz.GetNummer());
    // Both flags are set again so that a later attempt still sees the calculation as unsaved.
    g_geaendert = true;
    ansatz.SetModified();
    return false;
  }
  // Kept so that a save that does not succeed can put the text id back.
  const int32_t textBefore = Load<int32_t>(kopf::kNekoText);
  // Everything in the lambda runs inside the store's transaction; returning false from it rolls
  // back the whole save, including the header block already put.
  const CRechAnsatz::SaveResult result = ansatz.SaveChecked([&] {
    if (const CNekoListe* nebenkosten = GetNekoListe(); nebenkosten && !nebenkosten->SaveToAnsatzText()) return false;
    // Stamped before the header is put, so the stored block carries this save's date.
    Store<uint16_t>(kopf::kGespeichert, Today());
    ansatz.PutBlock(0, 0, g_kopf.data(), kopf::kSize);
    if (SaveKostentraeger() == 0) return true;
    CTMsgPipeHandler::GetCurrent().Error("Ansatz %d konnte nicht gespeichert werden", ansatz.GetNummer());
    return false;
  });
  if (result == CRechAnsatz::SaveResult::kSaved) {
    g_geaendert = false;
    return true;
  }
  // The text written with the rolled-back save is not stored.
  Store<int32_t>(kopf::kNekoText, textBefore);
  // Any result other than kSaved leaves the header marked, so the edits on screen still count as
  // unsaved.
  g_geaendert = true;
  if (result == CRechAnsatz::SaveResult::kConflict)
    OfferReload(DescribeConflict(ansatz), "Ansatz neu laden? Ihre \xC4nderungen gehen dabei verloren.");
  return false;
}

void SetAnsatzReload(std::function<void()> reload) { Reload() = std::move(reload); }

void OfferReloadAfterDeleteConflict(const CRechAnsatz& ansatz) {
  OfferReload(DescribeDeleteConflict(ansatz), "Ansatz neu laden?");
}

void SetKopfGeaendert() { g_geaendert = true; }
void ClearKopfGeaendert() { g_geaendert = false; }
bool IsKopfGeaendert() { return g_geaendert; }

// The int is cast to int16_t before comparing, so the stored value and the returned answer refer
// to the truncated number.
bool SetKopfAbschnittVon(int abschnitt) { return Change<int16_t>(kopf::kAbschnittVon, static_cast<int16_t>(abschnitt)); }
bool SetKopfAbschnittBis(int abschnitt) { return Change<int16_t>(kopf::kAbschnittBis, static_cast<int16_t>(abschnitt)); }
bool SetKopfAbrechnenVon(uint16_t datum) { return Change<uint16_t>(kopf::kAbrechnenVon, datum); }
bool SetKopfAbrechnenBis(uint16_t datum) { return Change<uint16_t>(kopf::kAbrechnenBis, datum); }
void SetKopfSchalter4(bool on) { Change<uint16_t>(kopf::kSchalter4, on); }
void SetKopfOeRF(bool on) { Change<uint16_t>(kopf::kOeRF, on); }
bool SetKopfKmKosten(int32_t cents) { return Change<int32_t>(kopf::kKmKosten, cents); }
void SetKopfReisekosten(int32_t cents) { Change<int32_t>(kopf::kReisekosten, cents); }
bool SetKopfKostentraeger(int index) { return Change<int16_t>(kopf::kKostentraeger, static_cast<int16_t>(index)); }
void SetKopfUE(bool on) { Change<uint16_t>(kopf::kUE, on); }
void SetKopfUN(bool on) { Change<uint16_t>(kopf::kUN, on); }
// Stored as uint16_t; GetKopfUstArt casts it back to int16_t.
void SetKopfUstArt(int16_t art) { Change<uint16_t>(kopf::kUstArt, static_cast<uint16_t>(art)); }
bool SetKopfFahrten(int32_t fahrten) { return Change<int32_t>(kopf::kFahrten, fahrten); }
void SetKopfNebenkosten(int32_t cents) { Change<int32_t>(kopf::kNebenkosten, cents); }
bool SetKopfNekoAnzahl(int32_t hundredths) { return Change<int32_t>(kopf::kNekoAnzahl, hundredths); }
void SetKopfEuro(bool on) { Change<uint16_t>(kopf::kEuro, on); }
void SetKopfKurztext(bool on) { Change<uint16_t>(kopf::kKurztext, on); }

bool SetKopfNekoText(int32_t id) {
  // Stores without comparing, unlike the setters above, so even the same id marks the header.
  Store<int32_t>(kopf::kNekoText, id);
  g_geaendert = true;
  return true;
}

int GetKopfAbschnittVon() { return Load<int16_t>(kopf::kAbschnittVon); }
int GetKopfAbschnittBis() { return Load<int16_t>(kopf::kAbschnittBis); }
uint16_t GetKopfAbrechnenVon() { return Load<uint16_t>(kopf::kAbrechnenVon); }
uint16_t GetKopfAbrechnenBis() { return Load<uint16_t>(kopf::kAbrechnenBis); }

void GetKopfZeitraum(std::span<uint8_t, 8> destination) {
  // Copies the four 16-bit fields from the section start to the billing end as raw stored bytes,
  // in file byte order, without conversion.
  std::memcpy(destination.data(), g_kopf.data() + kopf::kAbschnittVon, destination.size());
}

bool GetKopfOeRF() { return Flag(kopf::kOeRF); }
bool GetKopfUE() { return Flag(kopf::kUE); }
bool GetKopfUN() { return Flag(kopf::kUN); }
bool GetKopfEuro() { return Flag(kopf::kEuro); }
bool GetKopfKurztext() { return Flag(kopf::kKurztext); }
bool IsKopfKurztext() { return Flag(kopf::kKurztext); }
int16_t GetKopfUstArt() { return static_cast<int16_t>(Load<uint16_t>(kopf::kUstArt)); }
int GetKopfKostentraeger() { return Load<int16_t>(kopf::kKostentraeger); }
int32_t GetKopfKmKosten() { return Load<int32_t>(kopf::kKmKosten); }
int32_t GetKopfReisekosten() { return Load<int32_t>(kopf::kReisekosten); }
int32_t GetKopfNebenkosten() { return Load<int32_t>(kopf::kNebenkosten); }
int32_t GetKopfFahrten() { return Load<int32_t>(kopf::kFahrten); }
int32_t GetKopfNekoAnzahl() { return Load<int32_t>(kopf::kNekoAnzahl); }
int32_t GetKopfNekoText() { return Load<int32_t>(kopf::kNekoText); }

CBetrag GetFestpreisSumme() {
  const CAuftragKontext* kontext = GetAuftragKontext();
  // Without an order context the sum is a default CBetrag.
  if (!kontext) return CBetrag();
  return kontext->GetFestpreisSumme(GetKopfAbschnittVon(), GetKopfAbschnittBis());
}

namespace {

bool SetZ(int index, bool on) {
  // Only index 0 sets z; for any other index z is left as it was.
  if (index != 0) return false;
  SetScriptNumber('z', on ? 1 : 0);
  return true;
}

}  // namespace

bool IST_VU_BERECH(int index) { return SetZ(index, GetKopfUN()); }
bool IST_UEB_BERECH(int index) { return SetZ(index, GetKopfUE()); }
bool MITWIRK_SUB_UST(int index) { return SetZ(index, IsUm()); }
