#pragma once
// PAUSCHAL, the template's data provider of lump-sum positions: one entry of the lump-sum
// list per call, as "p" (code), "t" (text, continued lines joined), "b" (amount) and the
// substitute account of the document's bookkeeping.

// False on the first call (the list is read afresh), true on the following ones; answers
// false when no entry is left.
bool PauschalEntry(int continued);

// Installs PauschalEntry as the engine's PAUSCHAL.
void InstallPauschalProvider();
