/*
 * Loads an order's incidental-cost items, either from the pipe-separated copy stored with the
 * calculation or from a database join of costs, kinds and groups, and hands them to template
 * keyword providers one line per call. NextRecord drives a walk over the items. Walk adds up kind
 * and group totals for one billing kind until it meets a free text, which then prints as a line of
 * its own. After the last item come the optional "Lichtpausen" line, then the kind totals, then
 * the group totals. All walk state lives in the list's members and is reset only when first is
 * set, so each run for a billing kind must begin with first and must not interleave with another
 * run. The providers reach the list through the global set by SetNekoListe.
 */
#include "engine/NekoListe.h"

#include <algorithm>
#include <string>

#include "base/Datum.h"
#include "base/OemText.h"
#include "base/Settings.h"
#include "base/StringFunctions.h"
#include "data/SqlCursor.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/DbName.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/InstallationFile.h"
#include "engine/RechnungstextStore.h"
#include "engine/ScriptVariable.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Scan.h"

namespace {

constexpr int kFields = 10;
constexpr char kBrokenBar = '\xA6';

CNekoListe* g_liste = nullptr;

// Takes the amount by value, so converting it to the program's currency (euro or DM) leaves the
// item's own amount unchanged.
int64_t InProgramCurrency(CBetrag amount) {
  if (g_currentCurrency[0] == CBetrag::kEuro)
    amount.ToEuro();
  else
    amount.ToDM();
  return amount.GetAmount();
}

// A text of the stored copy: 1252, "|" as "¦".
CString CopyText(const CString& oem) {
  CString text = oem;
  OemToAnsiEuro(text);
  // Copied to a std::string for the replace: "|" ends each stored field, so a bar inside a text
  // would split the record when it is loaded.
  std::string bytes(text);
  std::replace(bytes.begin(), bytes.end(), '|', kBrokenBar);
  return CString(bytes);
}

CString FromCopy(std::string_view text) {
  CString oem(text);
  AnsiToOemEuro(oem);
  return oem;
}

CString Oem(const CString& ansi) {
  CString text = ansi;
  AnsiToOemEuro(text);
  return text;
}

// Reads the text as a fixed-point number with two decimals, giving the quantity in hundredths as
// the header describes; blanks are skipped.
int32_t Hundredths(std::string_view text) {
  int64_t value = 0;
  qv::ScanFixed(text, value, 2, {.skipBlanks = true});
  return static_cast<int32_t>(value);
}

bool IsLichtpause(const CString& name) {
  // Compares the first six characters without regard to case; a name shorter than six characters
  // never matches.
  return name.GetLength() >= 6 && qv::EqualNoCase1252(std::string_view(name).substr(0, 6), "lichtp");
}

// Kinds 3 and 5 are left out of every walk only when a fee ordinance is present and its
// incidental-cost switch is set; with no descriptor, nothing is left out.
bool KeptOut(const CNekoObject& item) {
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  return descriptor && descriptor->parameters.incidentalCostSwitch != 0 && (item.art == 3 || item.art == 5);
}

}  // namespace

CNekoListe::CNekoListe() {
  std::string value;
  // Only a non-empty setting's first character decides, so a missing or empty setting keeps the
  // default of true.
  if (GetSettingText("LP_ZUSAMMEN", value) == 0 && !value.empty()) lichtpausenZusammen_ = IsYesChar(value[0]);
}

void CNekoListe::LoadNebenkosten(bool reload) {
  items_.clear();
  // The list is cleared first, so either source replaces it. A stored copy wins unless reload is
  // set, even when that copy holds no records.
  if (!reload && LoadFromAnsatzText()) return;
  const CAuftragKontext* kontext = GetAuftragKontext();
  if (!kontext) return;
  uint16_t bis = GetKopfAbrechnenBis();
  // An end of 0 stands for no billing end, and today's day number is used instead.
  if (bis == 0) {
    CDatum today;
    bis = today.SetToday();
  }
  qv::DbParams params;
  const std::string condition =
      kontext->GetAuftragsFilter(params, GetKopfAbschnittVon(), GetKopfAbschnittBis(), GetKopfAbrechnenVon(), bis,
                                 "QVNebenkosten");
  const std::string table = "QVNebenkosten INNER JOIN QVNebenkostenart ON QVNebenkosten." +
                            DbName("#Nebenkostenart") +
                            " = QVNebenkostenart.ID LEFT OUTER JOIN QVNebenkostengruppe ON QVNebenkostenart." +
                            DbName("#Nebenkostengruppe") + " = QVNebenkostengruppe.ID";
  const std::string columns =
      "QVNebenkosten." + DbName("#Nebenkostenart") + ", QVNebenkosten." + DbName("#Abrechnungsart") +
      ", QVNebenkosten.Anzahl, QVNebenkosten.Betrag, QVNebenkosten.Text, QVNebenkostenart." +
      DbName("#Abrechnungsart") + ", QVNebenkostenart." + DbName("#Nebenkostengruppe") +
      ", QVNebenkostenart.Name, QVNebenkostenart.Positionsnr_Rechnung, QVNebenkostengruppe.Name,"
      " QVNebenkostengruppe.Positionsnr_Rechnung, QVNebenkostengruppe." +
      DbName("#Abrechnungsart");
  CSqlCursor rows(table);
  if (!rows.Select(columns, condition, params)) return;
  // Column numbers follow the select list from 1: 1 kind, 2 the cost's billing kind, 3 quantity, 4
  // amount, 5 text, 7 group id, 8/9 kind name and position number, 10/11 group name and position
  // number.
  while (rows.MoveNext() == SQL_OK) {
    CNekoObject& item = items_.emplace_back();
    item.art = rows.GetLong(1);
    item.abrechnungsart = rows.GetLong(2);
    item.anzahl = Hundredths(rows.GetColumnText(3));
    item.betrag = rows.GetColumnBetrag(4, true);
    // A free text takes its name from the cost's own text and uses kFreitext as its key; it has no
    // kind or group fields.
    if (item.art == CNekoObject::kFreitext) {
      item.name = item.artName = Oem(rows.GetColumnText(5));
      item.schluessel = CNekoObject::kFreitext;
      continue;
    }
    item.artPositionsnr = Oem(rows.GetColumnText(9));
    item.artName = Oem(rows.GetColumnText(8));
    // The group join is a left outer join, so a kind without a group reads 0 here and the item is
    // totalled under its kind.
    if (const LONG gruppe = rows.GetLong(7); gruppe != 0) {
      item.gruppiert = true;
      item.schluessel = gruppe;
      item.positionsnr = Oem(rows.GetColumnText(11));
      item.name = Oem(rows.GetColumnText(10));
    } else {
      item.schluessel = item.art;
      item.positionsnr = item.artPositionsnr;
      item.name = item.artName;
    }
  }
}

void CNekoListe::SetKopfSummen() const {
  int64_t kosten = 0;
  int64_t anzahl = 0;
  for (const CNekoObject& item : items_) {
    // Only kind 3 adds to the cost sum and only kinds 4 and 5 add to the quantity; both 64-bit
    // sums are narrowed to 32 bits for the header.
    if (item.art == 3) kosten += InProgramCurrency(item.betrag);
    if (item.art == 4 || item.art == 5) anzahl += item.anzahl;
  }
  SetKopfNebenkosten(static_cast<int32_t>(kosten));
  SetKopfNekoAnzahl(static_cast<int32_t>(anzahl));
}

CString CNekoListe::AnsatzText() const {
  CString text;
  for (const CNekoObject& item : items_)
    text += qv::Format("%d|%d|%d|%d|%d|%s|%s|%s|%s|%s|\n", item.art, item.gruppiert ? 1 : 0, item.abrechnungsart,
                       item.schluessel, item.anzahl, CopyText(item.positionsnr), CopyText(item.name),
                       item.betrag.Format(), CopyText(item.artPositionsnr), CopyText(item.artName));
  return text;
}

bool CNekoListe::SaveToAnsatzText() const {
  // The header's current text id is passed so the stored text can be replaced; a negative result
  // means failure and leaves the header untouched.
  const int32_t id = SaveRechnungstext(AnsatzText(), GetKopfNekoText());
  if (id < 0) return false;
  SetKopfNekoText(id);
  return true;
}

bool CNekoListe::LoadFromAnsatzText() {
  // An id of 0 means no copy is stored.
  if (GetKopfNekoText() == 0) return false;
  const CString stored = LoadRechnungstext(GetKopfNekoText());
  const std::string_view text(stored);
  size_t at = 0;
  // Each record needs ten "|"-terminated fields. A shorter tail ends the parse, and the records
  // read before it are kept.
  while (at < text.size()) {
    std::string_view fields[kFields];
    int found = 0;
    for (; found < kFields; ++found) {
      const size_t bar = text.find('|', at);
      if (bar == std::string_view::npos) break;
      fields[found] = text.substr(at, bar - at);
      at = bar + 1;
    }
    if (found < kFields) break;
    // Skips the single "\n" that AnsatzText writes after the tenth bar.
    ++at;  // the line end
    CNekoObject& item = items_.emplace_back();
    // The numbers start at zero, so a field that does not scan counts as 0.
    int64_t numbers[5] = {};
    for (int i = 0; i < 5; ++i) qv::ScanInteger(fields[i], numbers[i]);
    item.art = static_cast<int32_t>(numbers[0]);
    item.gruppiert = numbers[1] != 0;
    item.abrechnungsart = static_cast<int32_t>(numbers[2]);
    item.schluessel = static_cast<int32_t>(numbers[3]);
    item.anzahl = static_cast<int32_t>(numbers[4]);
    item.positionsnr = FromCopy(fields[5]);
    item.name = FromCopy(fields[6]);
    item.betrag = CBetrag(0, CBetrag::kEuro);
    item.betrag.Parse(fields[7]);
    item.artPositionsnr = FromCopy(fields[8]);
    item.artName = FromCopy(fields[9]);
  }
  return true;
}

// Resumes at position_ and adds up matching items. Kind items go into artSummen_ with their
// quantities; grouped items go into gruppenSummen_ with amounts only. letztes keeps the last
// item's index, and that item's number and name label the total. Any free text except a folded
// "Lichtpausen" stops the walk with position_ on it. For example, with [kind A, text X, kind A],
// the first call adds A and stops at X; the next call resumes after X and adds the second A.
void CNekoListe::Walk(int32_t abrechnungsart) {
  // Totals grow as needed, so no order has too many kinds or groups.
  const auto add = [&](std::vector<Summe>& summen, const CNekoObject& item, bool mitAnzahl) {
    auto summe = std::find_if(summen.begin(), summen.end(),
                              [&](const Summe& s) { return s.schluessel == item.schluessel; });
    if (summe == summen.end()) summe = summen.insert(summen.end(), Summe{.schluessel = item.schluessel});
    if (mitAnzahl) summe->anzahl += item.anzahl;
    summe->betrag += InProgramCurrency(item.betrag);
    summe->letztes = position_;
  };
  for (; position_ < items_.size(); ++position_) {
    const CNekoObject& item = items_[position_];
    if (item.abrechnungsart != abrechnungsart || KeptOut(item)) continue;
    if (item.art != CNekoObject::kFreitext)
      add(item.gruppiert ? gruppenSummen_ : artSummen_, item, !item.gruppiert);
    else if (lichtpausenZusammen_ && IsLichtpause(item.name))
      lichtpausen_ += InProgramCurrency(item.betrag);
    else
      return;
  }
}

// Totals with a zero amount are skipped. The sign makes a group total's k negative, keeping it
// apart from kind ids.
bool CNekoListe::Print(std::vector<Summe>& summen, size_t& position, int32_t sign, NekoZeile& zeile) const {
  for (; position < summen.size(); ++position) {
    const Summe& summe = summen[position];
    if (summe.betrag == 0) continue;
    const CNekoObject& last = items_[summe.letztes];
    zeile = {summe.anzahl, summe.betrag, sign * summe.schluessel, last.positionsnr, last.name};
    ++position;
    return true;
  }
  return false;
}

bool CNekoListe::NextRecord(int32_t abrechnungsart, bool first, NekoZeile& zeile) {
  if (first) {
    position_ = 0;
    walked_ = lichtpausenDone_ = false;
    lichtpausen_ = 0;
    artSummen_.clear();
    gruppenSummen_.clear();
    artPrint_ = gruppenPrint_ = 0;
  }
  if (!walked_) {
    Walk(abrechnungsart);
    // The free text that stopped the walk becomes a line with quantity 0 and k 0; position_ moves
    // past it so the next Walk resumes after it.
    if (position_ < items_.size()) {
      const CNekoObject& item = items_[position_++];
      zeile = {0, InProgramCurrency(item.betrag), 0, CString(), item.name};
      return true;
    }
    // The end step runs once, whenever the walk reaches the end.
    walked_ = true;
    // Positive keys sort first in ascending order, then zero and negative keys in ascending order;
    // for example, 5, -2, 3, 0 becomes 3, 5, -2, 0.
    const auto byKey = [](const Summe& a, const Summe& b) {
      if ((a.schluessel <= 0) != (b.schluessel <= 0)) return b.schluessel <= 0;
      return a.schluessel < b.schluessel;
    };
    std::stable_sort(artSummen_.begin(), artSummen_.end(), byKey);
    std::stable_sort(gruppenSummen_.begin(), gruppenSummen_.end(), byKey);
  }
  // When folding is on, this line comes once per run after the walk ends, even with a sum of 0.
  if (lichtpausenZusammen_ && !lichtpausenDone_) {
    lichtpausenDone_ = true;
    zeile = {0, lichtpausen_, 0, CString(), CString("Lichtpausen")};
    return true;
  }
  if (Print(artSummen_, artPrint_, 1, zeile) || Print(gruppenSummen_, gruppenPrint_, -1, zeile)) return true;
  // After the totals are cleared, further calls without first keep answering false.
  artSummen_.clear();
  gruppenSummen_.clear();
  return false;
}

CNekoListe* GetNekoListe() { return g_liste; }

void SetNekoListe(CNekoListe* liste) { g_liste = liste; }

namespace {

bool NekoZeileFor(int32_t abrechnungsart, int index) {
  NekoZeile zeile;
  // Index 0 starts a new walk; without an installed list there is no line.
  if (!g_liste || !g_liste->NextRecord(abrechnungsart, index == 0, zeile)) return false;
  SetScriptBetrag('a', zeile.anzahl);
  SetScriptBetrag('b', zeile.betrag);
  SetScriptNumber('k', zeile.k);
  SetScriptString('p', zeile.positionsnr);
  SetScriptString('t', zeile.name);
  return true;
}

}  // namespace

bool NEKO_UST_FREI(int index) { return NekoZeileFor(0, index); }
bool NEKO_UST_PFLICHTIG(int index) { return NekoZeileFor(1, index); }
bool NEKO_ERLOES(int index) { return NekoZeileFor(2, index); }
bool ERL_FREI_EINZEL(int index) { return NekoZeileFor(4, index); }

bool REISEKOSTEN(int index) {
  // Supplies a single record, so every index other than 0 ends the keyword.
  if (index != 0) return false;
  SetScriptBetrag('k', GetKopfKmKosten());
  SetScriptBetrag('t', GetKopfReisekosten());
  SetScriptBetrag('s', GetKmSatz());
  SetScriptNumber('d', GetKopfFahrten());
  return true;
}
