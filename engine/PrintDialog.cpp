/*
 * Keeps the installed print dialog in a file-local pointer it does not own, and gives kinds 0 to 5
 * their titles, any other kind "Dokument".
 */
#include "engine/PrintDialog.h"

namespace {

PrintDialog* installed = nullptr;

}  // namespace

void SetPrintDialog(PrintDialog* dialog) { installed = dialog; }

PrintDialog* GetPrintDialog() { return installed; }

const char* DocumentTitle(int kind) {
  static constexpr const char* kTitles[] = {"Schlussrechnung", "Nebenrechnung", "Abschlagsrechnung",
                                            "Angebot",         "Auftragsbest\xE4tigung", "Lieferschein"};
  return kind >= 0 && kind < 6 ? kTitles[kind] : "Dokument";
}
