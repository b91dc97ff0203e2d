#pragma once
// The currency of an article catalogue: every amount of its articles is held in euro or
// in DM as the catalogue's flag "bEuro" says. The flags are read once per catalogue and
// kept for the run; a catalogue that is not found counts as DM and is looked up again.

#include <cstdint>

#include "base/Betrag.h"

bool IsEuroLV(int32_t lvId);
// Converts the amount in place into the catalogue's currency.
void ToLVCurrency(CBetrag& amount, int32_t lvId);
// Forgets the kept flags (a test's new database reuses the ids).
void ForgetLVWaehrungen();
