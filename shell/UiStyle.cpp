/*
 * Matches parts of the upper-cased name in a fixed order.
 */
#include "shell/UiStyle.h"

#include <string>

#include "platform/runtime/CodePage.h"

std::optional<int> UiStyleFromName(std::string_view name) {
  std::string upper(name);
  qv::MakeUpper1252(upper);
  const auto has = [&upper](std::string_view part) { return upper.find(part) != std::string::npos; };
  // "WINDOWS" wins over the rest, so "WINDOWS_2003" gives 1.
  if (has("WINDOWS")) return 1;
  if (has("2003")) return 3;
  if (has("DOTNET")) return 2;
  if (has("VISTA_AEROGLASS")) return 5;
  if (has("VISTA") || upper.empty()) return 4;
  return std::nullopt;
}
