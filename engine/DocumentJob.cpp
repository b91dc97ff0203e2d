/*
 * Holds a pointer to the current job; the queries below read it.
 */
#include "engine/DocumentJob.h"

#include "base/InternalError.h"

namespace {

const DocumentJob* current = nullptr;

const DocumentJob& Current() {
  if (!current) ReportInternalError(0xEFFF);
  return *current;
}

}  // namespace

void SetDocumentJob(const DocumentJob* job) { current = job; }
bool IsDocumentActive() { return current != nullptr; }
// This checks for null itself, so it needs no active document, unlike the two queries that go
// through Current.
bool IsLieferschein() { return current && current->kind == 5; }
int GetDocumentKind() { return Current().kind; }
bool IsAbschlagsrechnung() { return Current().kind == 2; }
