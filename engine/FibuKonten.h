#pragma once
// The bookkeeping accounts -100 to 99 of one document or preview, in hundredths of a euro,
// with the document's share (numerator / denominator) of the full amounts. Account 0 is a
// slot like the others but never reaches the booking file.

#include <array>
#include <cstdint>
#include <string_view>

struct FibuKonto {
  int32_t betrag = 0;
  int32_t gruppe = 0;  // 0 or 1, from the revenue kinds
};

// True for -100..99.
bool IsGueltigesQvKonto(int32_t account);

class FibuKonten {
 public:
  static constexpr int32_t kFirst = -100;
  static constexpr int32_t kLast = 99;

  // The fraction is kept reduced with a positive denominator; with loadErloesarten the
  // groups come from the revenue kinds at once.
  FibuKonten(int64_t numerator, int64_t denominator, bool loadErloesarten);

  // An account outside -100..99 reports "Ungültiges Quovel-Konto %d." and gives the
  // fallback slot.
  FibuKonto& GetKonto(int32_t account);
  const FibuKonto& Konto(int32_t account) const { return slots_[account - kFirst]; }
  int32_t GetSumme() const;

  // Books an amount, or sets it with clear. The override account replaces the account of
  // this one booking; while a recording is active the booking is recorded instead.
  void Buche(int32_t account, int32_t amount, bool clear);
  void SetOverrideKonto(int32_t account) { override_ = account; }

  // The group of an account by its booking type; false for an unknown type.
  bool SetKontoArt(std::string_view type, int32_t account);
  // Groups from the table QVErlösart for the current installation section; a wrong type
  // is reported and clears the ok flag.
  void LoadErloesarten();
  bool IsOk() const { return ok_; }

  // The full amounts become this document's share, each group summing to its rounded share.
  void AufAnteilUmrechnen();
  // Spreads an amount over the non-zero accounts in proportion to them (or replaces them
  // with their parts); the rounding remainder goes to the largest one.
  void Verteilen(int32_t amount, bool replace);

  int64_t Numerator() const { return numerator_; }
  int64_t Denominator() const { return denominator_; }
  void SetUstPosition() { ustPosition_ = true; }
  bool HasUstPosition() const { return ustPosition_; }

 private:
  void GruppeAufAnteil(int32_t gruppe);

  std::array<FibuKonto, kLast - kFirst + 1> slots_{};
  FibuKonto fallback_;
  int64_t numerator_;
  int64_t denominator_;
  bool ustPosition_ = false;
  bool ok_ = true;
  int32_t override_ = 0;
};

// The accounts of the document or preview being run; null outside one.
FibuKonten* GetCurrentFibuKonten();
void SetCurrentFibuKonten(FibuKonten* konten);
