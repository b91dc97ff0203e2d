#pragma once
// A long text: a chain of 256-byte text records in memo.rnd (file 22), each holding the
// link of the next record at offset 4 and up to 247 characters from offset 8.

#include "data/RecordFile.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CMemo : public CObject {
 public:
  // Keeps memo.rnd open for the thread while the object lives.
  explicit CMemo(RecordLink first);
  ~CMemo() override;
  CMemo(const CMemo&) = delete;
  CMemo& operator=(const CMemo&) = delete;

  // The first line, with " ..." when more follows.
  CString GetFirstLine();
  CString GetText();
  // Empties the text and frees its records; answers the new first link (0).
  RecordLink Clear();

 private:
  enum State { kNothingRead, kFirstRead, kAllRead, kStoring };

  // Calls `each` with each record of the chain, stopping at a link of another file, a
  // record that cannot be read or is free, and a link met before (a damaged chain).
  template <class F>
  void Walk(F each);

  RecordLink m_first;
  CString m_text;
  int m_state = kNothingRead;
};
