#include "engine/FibuKonten.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/MsgPipe.h"
#include "base/NumberFunctions.h"
#include "base/StringFunctions.h"
#include "data/SqlCursor.h"
#include "engine/DbName.h"
#include "engine/InstallationFile.h"
#include "engine/VormerkStore.h"
#include "platform/runtime/CodePage.h"

namespace {

FibuKonten* current = nullptr;

int32_t RoundHalfAway(double value) { return static_cast<int32_t>(std::llround(value)); }

// The group of a booking type; -1 for a type outside the table.
int GruppeOf(std::string_view type) {
  static constexpr std::string_view kGruppe0[] = {"ERL", "AUSP", "VNAN"};
  static constexpr std::string_view kGruppe1[] = {"ERLF", "UST", "NUST", "VUST", "VAN", "MAHN", "AUSF"};
  for (std::string_view known : kGruppe0)
    if (StrICmpUmlaut(type, known) == 0) return 0;
  for (std::string_view known : kGruppe1)
    if (StrICmpUmlaut(type, known) == 0) return 1;
  return -1;
}

}  // namespace

bool IsGueltigesQvKonto(int32_t account) { return account >= FibuKonten::kFirst && account <= FibuKonten::kLast; }

FibuKonten::FibuKonten(int64_t numerator, int64_t denominator, bool loadErloesarten)
    : numerator_(numerator), denominator_(denominator) {
  const int64_t divisor = Gcd64(numerator_, denominator_);
  if (divisor > 1) {
    numerator_ /= divisor;
    denominator_ /= divisor;
  }
  if (denominator_ < 0) {
    numerator_ = -numerator_;
    denominator_ = -denominator_;
  }
  if (loadErloesarten) LoadErloesarten();
}

FibuKonto& FibuKonten::GetKonto(int32_t account) {
  if (IsGueltigesQvKonto(account)) return slots_[account - kFirst];
  CTMsgPipeHandler::GetCurrent().Error("Ung\xFCltiges Quovel-Konto %d.", account);
  return fallback_;
}

int32_t FibuKonten::GetSumme() const {
  int32_t sum = 0;
  for (const FibuKonto& slot : slots_) sum += slot.betrag;
  return sum;
}

void FibuKonten::Buche(int32_t account, int32_t amount, bool clear) {
  if (override_ != 0) {
    if (account != 0) account = override_;
    override_ = 0;
  }
  if (VormerkAktiv()) {
    if (clear) CTMsgPipeHandler::GetCurrent().Error("CLEAR-Buchungen k\xF6nnen nicht vorgemerkt werden");
    else VormerkBuchung(account, amount);
    return;
  }
  FibuKonto& slot = GetKonto(account);
  slot.betrag = clear ? amount : slot.betrag + amount;
}

bool FibuKonten::SetKontoArt(std::string_view type, int32_t account) {
  if (account == 0 || account < -99 || account > 99) return true;
  const int gruppe = GruppeOf(type);
  if (gruppe < 0) return false;
  slots_[account - kFirst].gruppe = gruppe;
  return true;
}

void FibuKonten::LoadErloesarten() {
  std::string section(static_cast<std::string_view>(GetInstallationSection()));
  qv::MakeLower1252(section);
  CSqlCursor cursor(DbName("QVErl\xF6sart"));
  if (!cursor.Select("Kapitel, orbKonto, Buchungstyp")) {
    ok_ = false;
    return;
  }
  while (ok_ && cursor.MoveNext() == SQL_OK) {
    std::string kapitel(static_cast<std::string_view>(cursor.GetColumnText(1)));
    qv::MakeLower1252(kapitel);
    if (kapitel != section && kapitel != "global") continue;
    const CString type = cursor.GetColumnText(3);
    ok_ = SetKontoArt(static_cast<std::string_view>(type), cursor.GetLong(2));
    if (!ok_) CTMsgPipeHandler::GetCurrent().Error("Fehler in Buchungstyp %s", static_cast<const char*>(type));
  }
}

void FibuKonten::AufAnteilUmrechnen() {
  slots_[-1 - kFirst].betrag = 0;
  slots_[-8 - kFirst].betrag = 0;
  GruppeAufAnteil(0);
  GruppeAufAnteil(1);
}

void FibuKonten::GruppeAufAnteil(int32_t gruppe) {
  const double f = static_cast<double>(numerator_) / static_cast<double>(denominator_);
  int64_t newSum = 0;
  int64_t oldSum = 0;
  FibuKonto* largest = nullptr;
  int32_t largestAbs = 0;
  for (FibuKonto& slot : slots_) {
    if (slot.gruppe != gruppe || slot.betrag == 0) continue;
    const int32_t old = slot.betrag;
    if (std::abs(old) > largestAbs) {
      largest = &slot;
      largestAbs = std::abs(old);
    }
    slot.betrag = RoundHalfAway(f * old);
    newSum += slot.betrag;
    oldSum += old;
  }
  if (!largest) return;
  const double share = f * static_cast<double>(oldSum);
  const int64_t rounded = static_cast<int64_t>(share < 0 ? share - 0.5000000001 : share + 0.5000000001);
  largest->betrag += static_cast<int32_t>(rounded - newSum);
}

void FibuKonten::Verteilen(int32_t amount, bool replace) {
  const int32_t total = GetSumme();
  if (total == 0) return;
  int64_t parts = 0;
  FibuKonto* largest = nullptr;
  int32_t largestAbs = 0;
  for (FibuKonto& slot : slots_) {
    const int32_t old = slot.betrag;
    if (old == 0) continue;
    if (std::abs(old) > largestAbs) {
      largest = &slot;
      largestAbs = std::abs(old);
    }
    const int32_t part = RoundHalfAway(static_cast<double>(old) * amount / total);
    slot.betrag = replace ? part : old + part;
    parts += part;
  }
  largest->betrag += static_cast<int32_t>(amount - parts);
}

FibuKonten* GetCurrentFibuKonten() { return current; }
void SetCurrentFibuKonten(FibuKonten* konten) { current = konten; }
