#pragma once
// The invoice texts of the office database. The calculation dialogs own the table; they
// install their store at start-up, and the engine reaches it through this interface.

#include <cstdint>

#include "platform/mfc/String.h"

class RechnungstextStore {
 public:
  virtual ~RechnungstextStore() = default;
  // The text stored under the id; empty for id 0.
  virtual CString Load(int32_t id) = 0;
  // Stores the text for the current order: an empty text deletes the old one (answer 0),
  // a text with an id replaces it under that id, else a new id is answered. -1 when the
  // text could not be stored (shown); the stored text is then as it was.
  virtual int32_t Save(const CString& text, int32_t id) = 0;
};

// The installed store; null takes it away.
void SetRechnungstextStore(RechnungstextStore* store);

// Through the installed store; without one nothing is stored, and the answers are the
// empty text and 0.
CString LoadRechnungstext(int32_t id);
int32_t SaveRechnungstext(const CString& text, int32_t id);
