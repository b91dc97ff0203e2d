#pragma once
// CPendingRechnungstext: the invoice text of a position record while its dialog edits it.
// The table changes only when the block is stored: a new text is inserted and a changed
// one replaced just before (so a failure keeps the block unstored), both undone when
// storing the block fails, and an emptied text's row is deleted after the block no
// longer names it. An edit that is discarded touches nothing.

#include <cstdint>

#include "platform/mfc/String.h"

class CPendingRechnungstext {
 public:
  // The text stored under the record's id (0: none), which the dialog shows.
  const CString& Load(int32_t id);
  // Before the block is stored, with the id the record holds (0 for a new or deleted
  // block): writes a new or changed text and answers the id the record is to hold; -1
  // when the statement failed (shown), with nothing changed.
  int32_t Prepare(int32_t id, const CString& text);
  // After the block was stored or not: undoes Prepare, or deletes an emptied text's row
  // and takes the text as stored.
  void Finish(bool stored);

 private:
  int32_t id_ = 0;  // of the stored block
  CString stored_;
  CString prepared_;
  int32_t preparedId_ = 0;
  bool inserted_ = false;
  bool replaced_ = false;
};
