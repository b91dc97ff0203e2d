#pragma once
// The keyword providers of VAT and prepayments, and the chosen VAT rate they read.

#include <cstdint>
#include <functional>

// VAT kinds: 0 the normal rate, 1 the reduced rate. The calculation header's VAT choice
// (0 none, 1 current, 2 reduced) gives its kind through UstKindOfKopf.
inline constexpr int kUstKindNormal = 0;
inline constexpr int kUstKindReduced = 1;
inline int UstKindOfKopf(int kopfUstArt) { return kopfUstArt == 2 ? kUstKindReduced : kUstKindNormal; }

// The rate chosen for the run (hundredths of a percent) and its kind, and the question
// that chooses it, installed by the shell; rate 0, the normal kind and no old rate until
// then.
struct UstChoice {
  std::function<int32_t()> getUstSatz;
  std::function<int()> getUstKind;
  std::function<bool()> chooseUstSatz;
};
void SetUstChoice(UstChoice choice);
int32_t GetUstSatz();
int GetUstKind();
// Asks for the rate of this run; true when the old rate was chosen.
bool ChooseUstSatz();

// The choice of a rate by kind with the answer -1 (ask), 0 (new rate) or 1 (old rate),
// installed by the shell beside UstChoice; true when the old rate was taken. Without one
// nothing changes.
using UstKindChoice = std::function<bool(int answer, int kind)>;
void SetUstKindChoice(UstKindChoice choice);
bool ChooseUstSatzOfKind(int answer, int kind);

// UST, TEIL_UST, UST_SATZ and AUSZUEGE_BRUTTO; w is the amount VAT is charged on, the
// document's accounts of group 0 as they stand (FibuKonten::GetUstBasis).
bool UST(int index);
bool UST_NACH(int index);
// VZA_ALL_BRUTTO and VZA_ALL_NETTO.
bool VZA_ALL(int index);
// VZA_EINZEL_BRUTTO and VZA_EINZEL_NETTO.
bool VZA_EINZEL(int index);
