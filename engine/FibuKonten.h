#pragma once
// The bookkeeping accounts -100 to 99 of one document or preview, in hundredths of a euro,
// with the document's share of the full amounts. Account 0 is a slot like the others but
// never reaches the booking file.

#include <array>
#include <cstdint>
#include <string_view>

// The one rule by which amounts are split among cost bearers: the part of an amount (in
// hundredths) that falls to the shares from `before` to `before + share` of `total` is
// round(amount × (before + share) / total) − round(amount × before / total), halves away
// from zero, computed exactly. Taken in bearer order the parts add up to the amount, and
// each is its exact share rounded up or down. 0 when the total is not positive.
int64_t BearerPart(int64_t amount, int64_t before, int64_t share, int64_t total);

// What an account holds by its revenue kind: revenue (the default), VAT (UST, NUST, VUST;
// accounts -1 and -8 until revenue kinds say otherwise) or deducted prepayments (VNAN, VAN).
enum class KontoRolle { Erloes, Ust, Abzug };

struct FibuKonto {
  int32_t betrag = 0;
  int32_t gruppe = 0;  // 0 the amounts VAT is charged on, 1 the others; from the revenue kinds
  KontoRolle rolle = KontoRolle::Erloes;
};

// True for -100..99.
bool IsGueltigesQvKonto(int32_t account);

class FibuKonten {
 public:
  static constexpr int32_t kFirst = -100;
  static constexpr int32_t kLast = 99;

  // The document's share is its bearer's shares (numerator) of all shares (denominator),
  // sharesBefore the shares of the bearers before it in bearer order; the three are kept
  // reduced with a positive denominator. With loadErloesarten the groups and roles come
  // from the revenue kinds at once.
  FibuKonten(int64_t numerator, int64_t denominator, bool loadErloesarten, int64_t sharesBefore = 0);

  // An account outside -100..99 reports "Ungültiges Quovel-Konto %d." and gives the
  // fallback slot.
  FibuKonto& GetKonto(int32_t account);
  const FibuKonto& Konto(int32_t account) const { return slots_[account - kFirst]; }
  int64_t GetSumme() const;
  // The bearer's amounts VAT is charged on: the accounts of group 0 that are not VAT.
  int64_t GetUstBasis() const;

  // Books an amount, or sets it with clear. The override account replaces the account of
  // this one booking; while a recording is active the booking is recorded instead. An
  // account cannot hold more than 32 bits: such an amount is a run error that says so.
  void Buche(int32_t account, int64_t amount, bool clear);
  void SetOverrideKonto(int32_t account) { override_ = account; }

  // The group and role of an account by its booking type; false for an unknown type.
  bool SetKontoArt(std::string_view type, int32_t account);
  // Groups from the table QVErlösart for the current installation section; a wrong type
  // is reported and clears the ok flag.
  void LoadErloesarten();
  bool IsOk() const { return ok_; }

  // The full amounts become this document's share: every account and every group is split
  // by BearerPart; a group's largest account (the first on a tie) takes the difference
  // between the group's part and its accounts' parts. The same for every bearer, so each
  // account's parts add up over the bearers to its full amount. VAT accounts -1 and -8 are
  // cleared.
  void AufAnteilUmrechnen();
  // Spreads an amount over the revenue accounts (neither VAT nor deducted prepayments) in
  // proportion to them (or replaces them with their parts); the rounding remainder goes to
  // the largest one. Nothing happens when they sum to 0.
  void Verteilen(int64_t amount, bool replace);

  int64_t Numerator() const { return numerator_; }
  int64_t Denominator() const { return denominator_; }
  int64_t SharesBefore() const { return before_; }
  void SetUstPosition() { ustPosition_ = true; }
  bool HasUstPosition() const { return ustPosition_; }

 private:
  void GruppeAufAnteil(int32_t gruppe);

  std::array<FibuKonto, kLast - kFirst + 1> slots_{};
  FibuKonto fallback_;
  int64_t numerator_;
  int64_t denominator_;
  int64_t before_;
  bool ustPosition_ = false;
  bool ok_ = true;
  int32_t override_ = 0;
};

// The accounts of the document or preview being run; null outside one.
FibuKonten* GetCurrentFibuKonten();
void SetCurrentFibuKonten(FibuKonten* konten);
