#pragma once
// The keyword providers of VAT and prepayments, and the chosen VAT rate they read.

#include <cstdint>
#include <functional>

// The rate chosen for the run (hundredths of a percent) and its kind (1 normal, 2 reduced),
// installed by the shell; 0 and 1 until then.
struct UstChoice {
  std::function<int32_t()> getUstSatz;
  std::function<int()> getUstKind;
};
void SetUstChoice(UstChoice choice);

// UST, TEIL_UST, UST_SATZ and AUSZUEGE_BRUTTO.
bool UST(int index);
bool UST_NACH(int index);
// VZA_ALL_BRUTTO and VZA_ALL_NETTO.
bool VZA_ALL(int index);
// VZA_EINZEL_BRUTTO and VZA_EINZEL_NETTO.
bool VZA_EINZEL(int index);
