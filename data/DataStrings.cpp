/*
 * Registers the data-access strings, just message 209, whose %s takes the provider name.
 */
#include "data/DataStrings.h"

#include "platform/runtime/StringTable.h"

void RegisterDataStrings() {
  static constexpr qv::StringEntry kStrings[] = {
      {IDS_DB_PROVIDER_UNAVAILABLE, "Datenbankinstallationsproblem: Kann OLE-DB Provider (%s) nicht starten."},
  };
  qv::RegisterStrings(kStrings);
}
