#pragma once
// The document being written: process-wide while the document writer runs, absent
// otherwise, also during the preview.

struct DocumentJob {
  int kind = 0;  // 0 final, 1 secondary, 2 partial, 3 offer, 4 confirmation, 5 delivery note
  bool preview = false;
};

// Null ends the document. The job is not owned.
void SetDocumentJob(const DocumentJob* job);
bool IsDocumentActive();
// A delivery note is being written; false outside a document.
bool IsLieferschein();
// Outside a document these are internal errors (0xEFFF).
int GetDocumentKind();
bool IsAbschlagsrechnung();
