/*
 * Looks an id up in the program's string table first and falls back to built-in texts for three
 * framework ids; the first-line form cuts at the first newline.
 */
#include "platform/mfc/ResourceText.h"

#include "platform/mfc/FrameworkIds.h"
#include "platform/runtime/StringTable.h"

namespace qv::mfc {

CString ResourceText(UINT id) {
  if (const std::optional<std::string_view> text = qv::LookupString(id)) return CString(*text);
  switch (id) {
    case AFX_IDS_IDLEMESSAGE: return "Bereit";
    case AFX_IDP_INTERNAL_FAILURE: return "Interner Anwendungsfehler.";
    case AFX_IDP_NO_ERROR_AVAILABLE: return "Kein Fehlertext vorhanden.";
    default: return {};
  }
}

CString ResourceTextFirstLine(UINT id) {
  const CString text = ResourceText(id);
  const int end = text.Find('\n');
  // Without a newline the whole text is kept.
  return end < 0 ? text : text.Left(end);
}

}  // namespace qv::mfc
