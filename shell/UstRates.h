#pragma once
// The run's VAT rate: the four rates of the office database (normal and reduced, each
// new and old, in hundredths of a percent), read once, and the choice between new and
// old rate, asked in a dialog when the kind has an old rate.

#include <cstdint>
#include <functional>

#include "platform/runtime/WinTypes.h"

// Answer -1 asks, 0 takes the new rate, 1 the old one; kind 0 normal, 1 reduced. A
// cancelled question, or -1 for a kind without an old rate, leaves the chosen rate as it
// was. True when the old rate was taken.
bool ChooseUstSatz(int answer, int kind);
// The kind of the last choice (0 normal, 1 reduced) and the chosen rate; the engine reads
// them through GetUstKind and GetUstSatz.
int GetChosenUstKind();
int32_t GetChosenUstSatz();

// The value of the QVParameter row of that name as atol reads it; 0 without the row.
LONG ReadQvParameter(const char* name);

// The question between the two rates: -1 cancelled, 0 new rate, 1 old rate. The shell's
// is the form "UstAuswahl"; tests install their own.
using UstQuestion = std::function<int(int32_t newRate, int32_t oldRate)>;
void SetUstQuestion(UstQuestion question);

// Hands the choice to the engine: its question asks for the kind of the calculation
// header; the choice by kind takes the answer given.
void InstallUstChoice();

// Tests: the rates are read again at the next choice, and nothing is chosen.
void ForgetUstRatesForTests();
