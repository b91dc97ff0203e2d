#pragma once
// The question between the new and the old VAT rate: the form "UstAuswahl" with a choice
// for each rate and the rates as percentages.

#include <cstdint>

#include "forms/UIDialog.h"

class CUstSelectDlg : public CUIDialog {
 public:
  static constexpr int kNewRate = 101;
  static constexpr int kOldRate = 102;
  static constexpr int kNewRateText = 111;
  static constexpr int kOldRateText = 112;

  CUstSelectDlg(int32_t newRate, int32_t oldRate) : newRate_(newRate), oldRate_(oldRate) {}

  // -1 cancelled, 0 new rate, 1 old rate.
  int GetResult() const { return result_; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int32_t newRate_;
  int32_t oldRate_;
  int result_ = -1;
};

// Runs the question over the main window: the shell's UstQuestion.
int AskUstSatz(int32_t newRate, int32_t oldRate);
