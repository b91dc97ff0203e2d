#pragma once
// The invoice texts in the office table QVRechnungstext ("ID", "#Auftrag", "Text"): the
// store the engine reaches through RechnungstextStore. Position records hold only a
// text's id (0: none).

#include <cstdint>

#include "engine/RechnungstextStore.h"
#include "platform/mfc/String.h"

class RechnungstextTable : public RechnungstextStore {
 public:
  // The text of the id; empty for 0 and for an id without a row.
  CString Load(int32_t id) override;
  // An empty text deletes the row (0), a text with an id replaces the row's (the id), a
  // new text becomes a row of the current order (its new id); nothing for (empty, 0).
  // -1 when the statement failed (shown): the row is as it was.
  int32_t Save(const CString& text, int32_t id) override;
};

// A new row of the order with the text: its id, or -1 when the insert failed (shown).
int32_t InsertRechnungstext(const CString& text, int32_t auftragId);

// Makes the table the engine's store of invoice texts.
void InstallRechnungstextTable();
