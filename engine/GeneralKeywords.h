#pragma once
// The keyword providers every edition shares.

#include <functional>
#include <span>
#include <string_view>

#include "engine/KeywordTable.h"

std::span<const KeywordEntry> GeneralKeywordTable();

// The lump-sum calculation of the calculation dialogs; PAUSCHAL answers false until one
// is installed. Null removes it.
void SetPauschalProvider(std::function<bool(int index)> provider);

// The rounding amount of x in hundredths: down to a multiple of the installation's
// "RUND" step (to the nearest for the ordinance kind 15 from 2007 on), spread over the
// document's revenue accounts (never its VAT) unless RUNDUNG_IN_TABELLE is off.
int32_t RundungsBetrag(double x);

// Turns the accounts into the bearer's share (FibuKonten::AufAnteilUmrechnen) and hands
// their sum in s: the bearer's part, from the same rule as the accounts.
bool ANTEIL(int index);
bool RUND_BRUTTO(int index);
bool RUND_ENDBETRAG(int index);
bool ZUSAMMENFASSUNG(int index);
