#pragma once
// The invoice texts that the edition's position records name, by block type and offset of
// the text id.

class CRechAnsatz;

namespace edition4 {

// The descriptor's copyTextsCallback: gives every text that a copied block names a row of
// its own, in the target calculation's order, and writes the new id into the copy. The
// source's rows stay untouched.
void DuplicatePositionTexts(CRechAnsatz& quelle, CRechAnsatz& kopie);

}  // namespace edition4
