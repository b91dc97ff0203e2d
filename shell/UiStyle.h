#pragma once
// The visual style named by the profile's "UI"/"UIStyle": 1 Windows, 2 .NET, 3 Office
// 2003, 4 Vista, 5 Vista with glass. The display back end may ignore it.

#include <optional>
#include <string_view>

// By the first rule that matches the upper-cased name: "WINDOWS" 1, "2003" 3, "DOTNET" 2,
// "VISTA_AEROGLASS" 5, "VISTA" or empty 4; anything else names no style.
std::optional<int> UiStyleFromName(std::string_view name);
