/*
 * Registers the base library's choice lists and parameter-file messages with the string table
 * under their ids, in one call.
 */
#include "base/BaseStrings.h"

#include "platform/runtime/Literal.h"
#include "platform/runtime/StringTable.h"

using namespace qv::literals;

void RegisterBaseStrings() {
  // Static constexpr, so the entries outlive this call; the placeholders follow the argument order
  // the header notes for each id.
  static constexpr qv::StringEntry kStrings[] = {
      {IDS_CHOICES_OK, "&OK"},
      {IDS_CHOICES_ABORT_RETRY_IGNORE, "&Abbrechen,&Wiederholen,&Ignorieren"},
      {IDS_CHOICES_RETRY_CANCEL, "&Wiederholen,&Abbrechen"},
      {IDS_CHOICES_CANCEL_TRY_CONTINUE, "&Abbrechen,&Probieren,&Weitermachen"},
      {IDS_CHOICES_YES_NO, "&Ja,&Nein"},
      {IDS_CHOICES_YES_NO_CANCEL, "&Ja,&Nein,&Abbrechen"},
      {IDS_CHOICES_OK_CANCEL, "&OK,&Abbrechen"},
      {IDS_INI_SECTION_TOO_LONG,
       "Der Abschnitt [%s] in %s ist zu lang (mehr als %d Zeichen) und wird nicht gelesen."},
      {IDS_INI_WRITE_SECTION, "Abschnitt schreiben"},
      {IDS_INI_WRITE_ENTRY, "Eintrag schreiben"},
      {IDS_INI_WRITE_FAILED, "Fehler beim Schreiben des Abschnitts [%s] in %s:\n%s"},
      {IDS_INI_NO_FILE_FOR_LEVEL, "Für die Ebene %c ist keine INI-Datei angemeldet."_cp},
  };
  qv::RegisterStrings(kStrings);
}
