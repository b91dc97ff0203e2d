/*
 * Holds the calculation's cost-bearer table in a global made by the first call to Table(), with a
 * separate count, reads it from and writes it to the calculation's blocks, and reconciles it with
 * the order's bearer addresses on both load and save. Every change goes through Table(), which
 * drops the cached running totals; Summed remakes them at the next partial-sum or negative-share
 * query. Callers index entries from 1, the array from 0; the count is one past the last entry with
 * an address, and the single-entry setters leave it for UpdateKostentraegerAnzahl.
 */
#include "engine/Kostentraeger.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/ByteOrder.h"
#include "base/MsgPipe.h"
#include "data/DebugLog.h"
#include "data/SqlCursor.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AuftragKontext.h"
#include "engine/DbName.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

constexpr int kHeadSize = 2;
constexpr int kEntrySize = 8;
constexpr int kPerBlock = 50;
constexpr int64_t kAdresstypKostentraeger = 4;
constexpr int kKurznameLength = 99;

struct Eintrag {
  int32_t adresse = 0;
  int32_t anteil = 0;
};

struct Tabelle {
  int16_t aufteilungsart = 0;
  std::array<Eintrag, kMaxKostentraeger> eintraege{};
  // vorSumme[i]: the shares of the entries with an address before entry i + 1, made again
  // after any change, so that a run over all bearers sums them once, not once per bearer.
  std::array<int64_t, kMaxKostentraeger + 1> vorSumme{};
  // Made with the running totals: the first entry with a negative share, 0 for none.
  int ersterNegativer = 0;
  bool vorSummeGueltig = false;
};

// Null until the first change and after FreeKostentraeger; the getters then answer 0.
std::unique_ptr<Tabelle> g_tabelle;
int g_anzahl = 0;

// The table for a change: its running totals are made again at their next use.
Tabelle& Table() {
  if (!g_tabelle) g_tabelle = std::make_unique<Tabelle>();
  g_tabelle->vorSummeGueltig = false;
  return *g_tabelle;
}

// Tests the capacity, not the count, so setters can reach entries beyond the count.
bool InRange(int i) { return i >= 1 && i <= kMaxKostentraeger; }

void ShowZuViele() { CTMsgPipeHandler::GetCurrent().Error("%s", std::string_view("Zu viele Kostenträger"_cp)); }

// Drops the entries whose address the order no longer links as a bearer, and the later
// entries of a bearer stored twice, whose shares go to its first entry; appends the new
// bearers with share 0; then a kind that computes the shares gives every bearer its share.
// False when the order has no rows.
bool AbgleichMitAuftrag() {
  const CAuftragKontext* kontext = GetAuftragKontext();
  const std::vector<LONG> ids = kontext ? kontext->GetAuftragIds() : std::vector<LONG>{};
  // Returns before the table is touched, so with no order ids every entry stays and
  // SaveKostentraeger answers 1.
  if (ids.empty()) return false;
  qv::DbParams params;
  std::string condition = CSqlCursor::InCondition(DbName("#Auftrag"), ids, params);
  condition += " AND " + DbName("#Adresstyp") + " = ?";
  params.emplace_back(kAdresstypKostentraeger);
  CSqlCursor links("QVAuftragAdresse", "ID");
  std::vector<int32_t> adressen;
  if (links.Select(DbName("#Adresse"), condition, params))
    while (links.MoveNext() == SQL_OK) adressen.push_back(links.GetLong(1));

  // Addresses in sets and maps, so that 1300 bearers are matched in one pass each.
  Tabelle& table = Table();
  const std::unordered_set<int32_t> linked(adressen.begin(), adressen.end());
  std::unordered_map<int32_t, Eintrag*> first;
  for (int i = 0; i < g_anzahl; ++i) {
    Eintrag& eintrag = table.eintraege[static_cast<size_t>(i)];
    if (eintrag.adresse == 0) continue;
    if (!linked.contains(eintrag.adresse)) {
      eintrag.adresse = 0;
      continue;
    }
    // The first entry of an address wins. Example: entries 3 and 7 of one address with shares 60
    // and 50 end as entry 3 with 110 and entry 7 cleared; the sum is clamped to the int32 range.
    const auto [known, isFirst] = first.emplace(eintrag.adresse, &eintrag);
    if (isFirst) continue;
    // Two entries of one bearer would bill him twice: one entry keeps his whole part.
    Eintrag& kept = *known->second;
    kept.anteil =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{kept.anteil} + eintrag.anteil, INT32_MIN, INT32_MAX));
    eintrag = {};
  }
  // Shrinks the count past dropped entries at the end before appending, so new bearers follow the
  // last kept entry; dropped entries in between keep their places.
  UpdateKostentraegerAnzahl();
  for (const int32_t adresse : adressen) {
    // Also skips an address the query gave twice, since each appended bearer goes into first.
    if (first.contains(adresse)) continue;
    if (g_anzahl == kMaxKostentraeger) {
      ShowZuViele();
      break;
    }
    Eintrag& eintrag = table.eintraege[static_cast<size_t>(g_anzahl++)];
    eintrag = {adresse, 0};
    first.emplace(adresse, &eintrag);
  }
  // A kind the edition does not know keeps the stored shares; its dialog says so.
  if (AufteilungsartBerechnetAnteile(table.aufteilungsart) && !AufteilungsartAnwenden(table.aufteilungsart))
    DebugLog("Kostentraeger: split kind %d is unknown to the edition, the stored shares stay", table.aufteilungsart);
  return true;
}

}  // namespace

int LoadKostentraeger() {
  g_anzahl = 0;
  Tabelle& table = Table();
  table = Tabelle{};
  bool found = false;
  for (int32_t serial = FindNextAnsatzBlock(kKostentraegerBlockType, 1); serial != -1;
       serial = FindNextAnsatzBlock(kKostentraegerBlockType, serial + 1)) {
    // Every block is read whole, 2 + 50 * 8 = 402 bytes, and all its slots, empty ones too, become
    // entries; the reconciliation, when the order has ids, trims the empty ones at the end.
    const std::span<const uint8_t> block(GetAnsatzBlock(kKostentraegerBlockType, serial, nullptr, 0),
                                         kHeadSize + kPerBlock * kEntrySize);
    // The split kind comes from the first block's head only.
    if (!found) table.aufteilungsart = qv::LoadI16(block, 0);
    found = true;
    for (int e = 0; e < kPerBlock; ++e) {
      if (g_anzahl == kMaxKostentraeger) {
        CTMsgPipeHandler::GetCurrent().Error("Nicht mehr als %d Kostentr\xE4ger m\xF6glich", kMaxKostentraeger);
        break;
      }
      const size_t at = static_cast<size_t>(kHeadSize + e * kEntrySize);
      table.eintraege[static_cast<size_t>(g_anzahl++)] = {qv::LoadI32(block, at), qv::LoadI32(block, at + 4)};
    }
  }
  AbgleichMitAuftrag();
  // Runs after the reconciliation, so without stored blocks the table holds at most the order's
  // bearers with share 0 under kind 0.
  if (!found)
    if (const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
        descriptor && descriptor->parameters.splitCallback)
      descriptor->parameters.splitCallback(-1, 0, nullptr);
  return g_anzahl;
}

int SaveKostentraeger() {
  if (!AbgleichMitAuftrag()) return 1;
  const Tabelle& table = Table();
  // Example: 120 entries give 2 + 120 * 8 = 962 bytes, the kind in the first two.
  std::vector<uint8_t> bytes(static_cast<size_t>(kHeadSize + g_anzahl * kEntrySize));
  qv::StoreI16(bytes, 0, table.aufteilungsart);
  for (int i = 0; i < g_anzahl; ++i) {
    const size_t at = static_cast<size_t>(kHeadSize + i * kEntrySize);
    qv::StoreI32(bytes, at, table.eintraege[static_cast<size_t>(i)].adresse);
    qv::StoreI32(bytes, at + 4, table.eintraege[static_cast<size_t>(i)].anteil);
  }
  return WriteAnsatzBlockList(kKostentraegerBlockType, bytes.data(), g_anzahl, kEntrySize, kHeadSize, kPerBlock) == 0
             ? 0
             : 1;
}

void FreeKostentraeger() {
  g_tabelle.reset();
  g_anzahl = 0;
}

int GetKostentraegerAnzahl() { return g_anzahl; }

int32_t GetKostentraegerAdresse(int i) {
  return g_tabelle && InRange(i) ? g_tabelle->eintraege[static_cast<size_t>(i - 1)].adresse : 0;
}

int32_t GetKostentraegerAnteil(int i) {
  if (!g_tabelle || !InRange(i)) return 0;
  const Eintrag& eintrag = g_tabelle->eintraege[static_cast<size_t>(i - 1)];
  // A dropped entry may still hold its old share; only entries with an address report it.
  return eintrag.adresse != 0 ? eintrag.anteil : 0;
}

int64_t SumKostentraegerAnteile() { return SumKostentraegerAnteileVor(kMaxKostentraeger + 1); }

namespace {

// The running totals and the first negative share, made again after a change.
const Tabelle& Summed() {
  Tabelle& table = *g_tabelle;
  if (!table.vorSummeGueltig) {
    table.ersterNegativer = 0;
    // Walks all 1300 places, not only the count; vorSumme[0] is never written and stays 0, and
    // vorSumme[k] sums entries 1..k. Example: shares 30, a dropped entry, 70 give 0, 30, 30, 100.
    for (int k = 1; k <= kMaxKostentraeger; ++k) {
      const int32_t anteil = GetKostentraegerAnteil(k);
      if (anteil < 0 && table.ersterNegativer == 0) table.ersterNegativer = k;
      table.vorSumme[static_cast<size_t>(k)] = table.vorSumme[static_cast<size_t>(k - 1)] + anteil;
    }
    table.vorSummeGueltig = true;
  }
  return table;
}

}  // namespace

int64_t SumKostentraegerAnteileVor(int i) {
  if (!g_tabelle || i <= 1) return 0;
  // Entries before i are 1..i-1, hence vorSumme[i - 1]; an i above 1301 is capped to the full sum,
  // which SumKostentraegerAnteile reads with 1301. With the shares above, i = 3 gives 30.
  return Summed().vorSumme[static_cast<size_t>(std::min(i, kMaxKostentraeger + 1) - 1)];
}

int ErsterNegativerAnteil() { return g_tabelle ? Summed().ersterNegativer : 0; }

int GetEinzigerKostentraeger() {
  int einziger = -1;
  for (int i = 1; i <= g_anzahl; ++i) {
    // A negative share counts as a share. Example: shares 0, 40, 0 give 2; 40 and 40 give -1 at
    // the second; all 0 gives -1.
    if (GetKostentraegerAnteil(i) == 0) continue;
    if (einziger != -1) return -1;
    einziger = i;
  }
  return einziger;
}

CString GetKostentraegerKurzname(int i) {
  const int32_t adresse = GetKostentraegerAdresse(i);
  if (adresse == 0) return {};
  CSqlCursor address("QVAdresse", "ID");
  if (!address.SelectById("Kurzname", adresse)) return {};
  const CString name = address.GetColumnText(1);
  // Names above 99 characters are cut to their first 99.
  return name.GetLength() > kKurznameLength ? name.Left(kKurznameLength) : name;
}

int16_t GetAufteilungsart() { return g_tabelle ? g_tabelle->aufteilungsart : 0; }

void SetAufteilungsart(int16_t art) { Table().aufteilungsart = art; }

bool AufteilungsartBerechnetAnteile(int art) { return art == 1 || art > 2; }

bool AufteilungsartAnwenden(int art) {
  switch (art) {
    case 0:
      SetAlleKostentraegerAnteile(0);
      return true;
    case 1:
      SetAlleKostentraegerAnteile(100);
      return true;
    case 2:
      return true;
    default:
      break;
  }
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  if (!descriptor || !descriptor->parameters.splitCallback) return false;
  // Asked for every bearer first: an invalid kind changes no share.
  std::vector<int> anteile;
  for (int i = 1; i <= g_anzahl; ++i) {
    const int anteil = descriptor->parameters.splitCallback(i, art, nullptr);
    if (anteil == -1) return false;
    // Example: answers 40, -3, -2 for three bearers give bearer 1 the share 40 and leave bearers 2
    // and 3 as they were.
    if (anteil == -2) break;
    anteile.push_back(anteil);
  }
  for (size_t k = 0; k < anteile.size(); ++k)
    if (anteile[k] >= 0) SetKostentraegerAnteil(static_cast<int>(k) + 1, anteile[k]);
  return true;
}

bool SetKostentraegerAnteil(int i, int32_t anteil) {
  if (!InRange(i)) return false;
  // The address is not checked: a share stored under address 0 stays hidden from the getters.
  Table().eintraege[static_cast<size_t>(i - 1)].anteil = anteil;
  return true;
}

void SetAlleKostentraegerAnteile(int32_t anteil) {
  for (int i = 1; i <= g_anzahl; ++i) SetKostentraegerAnteil(i, anteil);
}

bool SetKostentraeger(int i, int32_t adresse, int32_t anteil) {
  if (!InRange(i)) {
    ShowZuViele();
    return false;
  }
  // An empty address always stores share 0.
  Table().eintraege[static_cast<size_t>(i - 1)] = {adresse, adresse != 0 ? anteil : 0};
  return true;
}

void UpdateKostentraegerAnzahl() {
  g_anzahl = 0;
  if (!g_tabelle) return;
  // Walks down from the top, so gaps below the last address count: addresses only at entries 2 and
  // 5 give count 5.
  for (int i = kMaxKostentraeger; i >= 1; --i)
    if (g_tabelle->eintraege[static_cast<size_t>(i - 1)].adresse != 0) {
      g_anzahl = i;
      return;
    }
}

bool SetEinzigerKostentraeger(int i, int32_t anteil) {
  if (i < 1 || i > g_anzahl) return false;
  Tabelle& table = Table();
  int mitAnteil = 0;
  for (int k = 1; k <= g_anzahl; ++k)
    if (GetKostentraegerAnteil(k) != 0) ++mitAnteil;
  // No question for kind 0, or when exactly one bearer has a share even if it is not bearer i; a
  // "no" answers true and changes nothing.
  if (table.aufteilungsart != 0 && mitAnteil != 1 &&
      !AskYes("%s", std::string_view("Achtung! Die Aufteilungsart wird auf <keine Aufteilung> gesetzt,        \n"
                                     "d.h die im Menüpunkt <Aufteilung> eventuell eingetragenen Anteile werden "
                                     "gelöscht!        \nWirklich Kostenträger und Aufteilung ändern?"_cp)))
    return true;
  // Only shares 1..count are cleared before bearer i gets its share.
  for (int k = 1; k <= g_anzahl; ++k) table.eintraege[static_cast<size_t>(k - 1)].anteil = 0;
  table.eintraege[static_cast<size_t>(i - 1)].anteil = anteil;
  table.aufteilungsart = 0;
  return true;
}
