/*
 * Tracks one invoice text across a store of its block. Load takes the stored id and text. Prepare
 * writes ahead and records whether it inserted or replaced a row. Finish then either reverts those
 * writes or commits the prepared id and text, so each store needs Prepare before Finish.
 */
#include "calc/PendingRechnungstext.h"

#include "engine/RechnungstextStore.h"

const CString& CPendingRechnungstext::Load(int32_t id) {
  id_ = preparedId_ = id;
  stored_ = prepared_ = LoadRechnungstext(id);
  inserted_ = replaced_ = false;
  return stored_;
}

int32_t CPendingRechnungstext::Prepare(int32_t id, const CString& text) {
  // Another id reloads first, which discards the state of any earlier edit.
  if (id != id_) Load(id);
  prepared_ = text;
  inserted_ = replaced_ = false;
  // An emptied text answers 0; the old row is only dropped in Finish, after the block is stored.
  if (text.IsEmpty()) return preparedId_ = 0;
  if (id_ == 0) {
    preparedId_ = SaveRechnungstext(text, 0);
    // Only a positive id counts as inserted; any other answer is returned as it is.
    inserted_ = preparedId_ > 0;
    return preparedId_;
  }
  preparedId_ = id_;
  if (text == stored_) return preparedId_;
  if (SaveRechnungstext(text, id_) < 0) return -1;
  replaced_ = true;
  return preparedId_;
}

void CPendingRechnungstext::Finish(bool stored) {
  if (!stored) {
    // The undo writes an empty text under the inserted id, the same way the stored branch drops an
    // emptied text's row.
    if (inserted_) SaveRechnungstext(CString(), preparedId_);
    if (replaced_) SaveRechnungstext(stored_, id_);
    preparedId_ = id_;
    prepared_ = stored_;
  } else {
    if (id_ != 0 && preparedId_ == 0) SaveRechnungstext(CString(), id_);
    id_ = preparedId_;
    stored_ = prepared_;
  }
  inserted_ = replaced_ = false;
}
