/*
 * Registers the frame controls' German strings with the runtime string table, under the ids from
 * the header.
 */
#include "controls/FrameControlStrings.h"

#include "platform/runtime/Literal.h"
#include "platform/runtime/StringTable.h"

using namespace qv::literals;

void RegisterFrameControlStrings() {
  static constexpr qv::StringEntry kStrings[] = {
      {IDS_NO_REGISTERED_APPLICATION, "Es existiert keine reg. Applikation für die Datei '%s'"_cp},
      {IDS_ALL_FILES, "Alle Dateien"},
      {IDS_CHOOSE_LOWEST_LEVEL, "Bitte wählen Sie einen Eintrag auf der untersten Ebene aus"_cp},
      {IDS_OTHER_COLOURS, "Weitere Farben..."},
      {IDS_FILES, "Dateien"},
  };
  // A single call registers the whole table.
  qv::RegisterStrings(kStrings);
}
