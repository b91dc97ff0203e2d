/*
 * Keeps the 200 account slots of one document, checks every stored amount against 32 bits, gives
 * accounts their group and role from the revenue kinds, and turns full amounts into the bearer's
 * share. The constructor reduces the share fraction and marks -1 and -8 as VAT before the revenue
 * kinds may change that. Buche is the one path for bookings: it applies and uses up the override
 * account, then records or stores. AufAnteilUmrechnen and Verteilen round each account through
 * RoundedQuotient and give what rounding lost to the largest account concerned. A file-level
 * pointer names the accounts being run.
 */
#include "engine/FibuKonten.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/MsgPipe.h"
#include "base/NumberFunctions.h"
#include "base/StringFunctions.h"
#include "data/SqlCursor.h"
#include "engine/DbName.h"
#include "engine/InstallationFile.h"
#include "engine/RunError.h"
#include "engine/VormerkStore.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"

namespace {

// Not owned: the caller keeps the accounts alive while they are current.
FibuKonten* current = nullptr;

// numerator / divisor (divisor > 0), halves away from zero.
int64_t RoundedQuotient(__int128 numerator, int64_t divisor) {
  // Integer division truncates toward zero and the remainder takes the numerator's sign, so one
  // step away from zero is added when twice the remainder's size reaches the divisor: 7/2 gives 3
  // r 1, 2 ≥ 2, so 4; -7/2 gives -4; 5/3 gives 1 r 2, 4 ≥ 3, so 2.
  __int128 quotient = numerator / divisor;
  const __int128 remainder = numerator % divisor;
  if (2 * (remainder < 0 ? -remainder : remainder) >= divisor) quotient += numerator < 0 ? -1 : 1;
  return static_cast<int64_t>(quotient);
}

// An account holds 32 bits: a larger amount is a run error that says so, before it could
// wrap and show up as an imbalance.
int32_t AccountAmount(int32_t account, int64_t amount) {
  // Checked in 64 bits, so the test sees the true amount and not one already wrapped.
  if (amount < std::numeric_limits<int32_t>::min() || amount > std::numeric_limits<int32_t>::max())
    ThrowRunError(kHelpScriptError,
                  qv::Format("Konto %d: %.2f \x80 ist zu gro\xDF f\xFCr ein Konto der Buchhaltung "
                             "(h\xF6" "chstens 21474836.47 \x80)",
                             account, static_cast<double>(amount) / 100));
  return static_cast<int32_t>(amount);
}

struct KontoArt {
  int gruppe;
  KontoRolle rolle;
};

// The group and role of a booking type; none for a type outside the table.
std::optional<KontoArt> KontoArtOf(std::string_view type) {
  // Only ERL, AUSP and VNAN fall in group 0, the group GetUstBasis sums; the lookup ignores case.
  static constexpr std::pair<std::string_view, KontoArt> kTypes[] = {
      {"ERL", {0, KontoRolle::Erloes}},  {"AUSP", {0, KontoRolle::Erloes}}, {"VNAN", {0, KontoRolle::Abzug}},
      {"ERLF", {1, KontoRolle::Erloes}}, {"UST", {1, KontoRolle::Ust}},     {"NUST", {1, KontoRolle::Ust}},
      {"VUST", {1, KontoRolle::Ust}},    {"VAN", {1, KontoRolle::Abzug}},   {"MAHN", {1, KontoRolle::Erloes}},
      {"AUSF", {1, KontoRolle::Erloes}},
  };
  for (const auto& [known, art] : kTypes)
    if (StrICmpUmlaut(type, known) == 0) return art;
  return std::nullopt;
}

}  // namespace

int64_t BearerPart(int64_t amount, int64_t before, int64_t share, int64_t total) {
  // RoundedQuotient needs a positive divisor, so a total of zero or less gives 0.
  if (total <= 0) return 0;
  // The 128-bit products cannot overflow. With three bearers of one share each, 100 gives
  // round(100/3) − 0 = 33, round(200/3) − 33 = 34 and round(300/3) − 67 = 33, which telescope to
  // 100.
  return RoundedQuotient(static_cast<__int128>(amount) * (before + share), total) -
         RoundedQuotient(static_cast<__int128>(amount) * before, total);
}

bool IsGueltigesQvKonto(int32_t account) { return account >= FibuKonten::kFirst && account <= FibuKonten::kLast; }

FibuKonten::FibuKonten(int64_t numerator, int64_t denominator, bool loadErloesarten, int64_t sharesBefore)
    : numerator_(numerator), denominator_(denominator), before_(sharesBefore) {
  // Dividing all three by a common factor leaves every BearerPart unchanged, since each quotient
  // stays the same: 2, 6 and 4 become 1, 3 and 2.
  const int64_t divisor = Gcd64(Gcd64(numerator_, denominator_), before_);
  if (divisor > 1) {
    numerator_ /= divisor;
    denominator_ /= divisor;
    before_ /= divisor;
  }
  // Negating all three keeps the ratios but gives the positive denominator that BearerPart needs
  // to split anything.
  if (denominator_ < 0) {
    numerator_ = -numerator_;
    denominator_ = -denominator_;
    before_ = -before_;
  }
  // Slots are indexed from account kFirst: account -1 is slot 99, account -8 slot 92.
  slots_[-1 - kFirst].rolle = KontoRolle::Ust;
  slots_[-8 - kFirst].rolle = KontoRolle::Ust;
  // Loaded after the VAT roles are set, so a revenue kind for -1 or -8 takes precedence.
  if (loadErloesarten) LoadErloesarten();
}

FibuKonto& FibuKonten::GetKonto(int32_t account) {
  if (IsGueltigesQvKonto(account)) return slots_[account - kFirst];
  // The fallback slot lies outside slots_, so whatever is booked into it never reaches GetSumme,
  // GetUstBasis or the splitting.
  CTMsgPipeHandler::GetCurrent().Error("Ung\xFCltiges Quovel-Konto %d.", account);
  return fallback_;
}

int64_t FibuKonten::GetSumme() const {
  int64_t sum = 0;
  // At most 200 slots of 32 bits each, so the 64-bit sum cannot overflow.
  for (const FibuKonto& slot : slots_) sum += slot.betrag;
  return sum;
}

int64_t FibuKonten::GetUstBasis() const {
  int64_t sum = 0;
  for (const FibuKonto& slot : slots_)
    if (slot.gruppe == 0 && slot.rolle != KontoRolle::Ust) sum += slot.betrag;
  return sum;
}

void FibuKonten::Buche(int32_t account, int64_t amount, bool clear) {
  // The override is used up by the next booking even when that booking's account is 0, which then
  // stays 0.
  if (override_ != 0) {
    if (account != 0) account = override_;
    override_ = 0;
  }
  // The override is applied first, so a recorded booking carries the override account, and the
  // size check also runs before recording.
  if (VormerkAktiv()) {
    if (clear) {
      CTMsgPipeHandler::GetCurrent().Error("CLEAR-Buchungen k\xF6nnen nicht vorgemerkt werden");
      return;
    }
    VormerkBuchung(account, AccountAmount(account, amount));
    return;
  }
  FibuKonto& slot = GetKonto(account);
  // The sum is checked before it is stored, so an overflowing booking leaves the slot as it was.
  slot.betrag = AccountAmount(account, clear ? amount : slot.betrag + amount);
}

bool FibuKonten::SetKontoArt(std::string_view type, int32_t account) {
  // Account 0 and account -100 get no kind and answer true, so the loader goes on with the next
  // row.
  if (account == 0 || account < -99 || account > 99) return true;
  const std::optional<KontoArt> art = KontoArtOf(type);
  if (!art) return false;
  slots_[account - kFirst].gruppe = art->gruppe;
  slots_[account - kFirst].rolle = art->rolle;
  return true;
}

void FibuKonten::LoadErloesarten() {
  // Chapters are compared in lower case against the section and "global"; rows are applied in
  // cursor order, so a later row for the same account overwrites an earlier one.
  std::string section(static_cast<std::string_view>(GetInstallationSection()));
  qv::MakeLower1252(section);
  CSqlCursor cursor(DbName("QVErl\xF6sart"));
  if (!cursor.Select("Kapitel, orbKonto, Buchungstyp")) {
    // A failed select clears the ok flag without a message.
    ok_ = false;
    return;
  }
  // The loop stops at the first row with an unknown type, leaving later rows unread.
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
  // Cleared whatever role the revenue kinds gave them, and before the groups are split, so their
  // amounts take no part.
  slots_[-1 - kFirst].betrag = 0;
  slots_[-8 - kFirst].betrag = 0;
  GruppeAufAnteil(0);
  GruppeAufAnteil(1);
}

void FibuKonten::GruppeAufAnteil(int32_t gruppe) {
  int64_t full = 0;
  int64_t parts = 0;
  // slots_.size() stands for no account found; the strict comparison below keeps the first of
  // equal sizes.
  size_t largest = slots_.size();
  int64_t largestAbs = 0;
  for (size_t i = 0; i < slots_.size(); ++i) {
    FibuKonto& slot = slots_[i];
    if (slot.gruppe != gruppe || slot.betrag == 0) continue;
    const int64_t old = slot.betrag;
    if (std::abs(old) > largestAbs) {
      largest = i;
      largestAbs = std::abs(old);
    }
    full += old;
    const int64_t part = BearerPart(old, before_, numerator_, denominator_);
    slot.betrag = AccountAmount(static_cast<int32_t>(i) + kFirst, part);
    parts += part;
  }
  // A group without any nonzero account is left alone.
  if (largest == slots_.size()) return;
  FibuKonto& rest = slots_[largest];
  // With accounts 50 and 50 and a share of 1 in 3 from the start, each part is round(50/3) = 17,
  // 34 together, but the group's part is round(100/3) = 33, so the first account ends at 17 + 33 −
  // 34 = 16.
  rest.betrag = AccountAmount(static_cast<int32_t>(largest) + kFirst,
                              rest.betrag + BearerPart(full, before_, numerator_, denominator_) - parts);
}

void FibuKonten::Verteilen(int64_t amount, bool replace) {
  int64_t total = 0;
  for (const FibuKonto& slot : slots_)
    if (slot.rolle == KontoRolle::Erloes) total += slot.betrag;
  // A zero total would divide by zero; a nonzero one means some revenue account is nonzero, so a
  // largest account is always found below.
  if (total == 0) return;
  int64_t parts = 0;
  size_t largest = slots_.size();
  int64_t largestAbs = 0;
  for (size_t i = 0; i < slots_.size(); ++i) {
    FibuKonto& slot = slots_[i];
    const int64_t old = slot.betrag;
    if (slot.rolle != KontoRolle::Erloes || old == 0) continue;
    if (std::abs(old) > largestAbs) {
      largest = i;
      largestAbs = std::abs(old);
    }
    // The sign goes with the numerator, so the quotient rounds the same either way.
    const int64_t part = total < 0 ? RoundedQuotient(-static_cast<__int128>(old) * amount, -total)
                                   : RoundedQuotient(static_cast<__int128>(old) * amount, total);
    // With replace the account becomes its part alone; either way the parts are summed against the
    // amount.
    slot.betrag = AccountAmount(static_cast<int32_t>(i) + kFirst, replace ? part : old + part);
    parts += part;
  }
  FibuKonto& rest = slots_[largest];
  // The largest account already holds its part, so adding amount − parts makes the parts add up to
  // the amount: 100, 100 and 100 with an amount of 1 give parts of 0 each, and the first account
  // takes the 1.
  rest.betrag = AccountAmount(static_cast<int32_t>(largest) + kFirst, rest.betrag + amount - parts);
}

FibuKonten* GetCurrentFibuKonten() { return current; }
void SetCurrentFibuKonten(FibuKonten* konten) { current = konten; }
