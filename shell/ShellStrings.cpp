/*
 * Registers the shell's message texts under their ids in the string table; the callers fill the
 * %-placeholders, and the entries with non-ASCII letters carry the _cp suffix.
 */
#include "shell/ShellStrings.h"

#include <array>

#include "platform/runtime/Literal.h"
#include "platform/runtime/StringTable.h"

using namespace qv::literals;

// The table is static, so its entries stay valid after the function returns.
void RegisterShellStrings() {
  static constexpr std::array kStrings = {
      qv::StringEntry{kIdsAboutTitle, "Über %s"_cp},
      qv::StringEntry{kIdsCopyright, "Copyright © %d-%d"_cp},
      qv::StringEntry{kIdsHelpFileMissing, "Die Hilfedatei\n%s\nwurde nicht gefunden."},
      qv::StringEntry{kIdsHelpTopicFailed, "Hilfethema %lu aus\n%s\nkann nicht angezeigt werden."},
      qv::StringEntry{kIdsHelpCommandFailed, "Hilfebefehl %u kann nicht ausgeführt werden."_cp},
  };
  qv::RegisterStrings(kStrings);
}
