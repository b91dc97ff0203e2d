#pragma once
// The keyword providers of VAT and prepayments, and the chosen VAT rate they read.

#include <cstdint>
#include <functional>

// The rate chosen for the run (hundredths of a percent) and its kind (1 normal, 2 reduced),
// and the question that chooses it, installed by the shell; rate 0, kind 1 and no old
// rate until then.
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

// The choice of a rate by kind (1 normal, 2 reduced) with the answer -1 (ask), 0 (new
// rate) or 1 (old rate), installed by the shell beside UstChoice; true when the old rate
// was taken. Without one nothing changes.
using UstKindChoice = std::function<bool(int answer, int kind)>;
void SetUstKindChoice(UstKindChoice choice);
bool ChooseUstSatzOfKind(int answer, int kind);

// UST, TEIL_UST, UST_SATZ and AUSZUEGE_BRUTTO.
bool UST(int index);
bool UST_NACH(int index);
// VZA_ALL_BRUTTO and VZA_ALL_NETTO.
bool VZA_ALL(int index);
// VZA_EINZEL_BRUTTO and VZA_EINZEL_NETTO.
bool VZA_EINZEL(int index);
