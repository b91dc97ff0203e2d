#pragma once
// The language resource module of a program or a form archive: a file beside it named
// like it with a language abbreviation added, "app.exe" -> "appDEU.dll", "formen.zal" ->
// "formenLOC.zal". No module is loaded here; the caller reads the file it names.

#include <optional>
#include <string>
#include <string_view>

// The local path of the first module that exists, trying the user's language ("DEU" or
// "ENU", from LC_ALL, LC_MESSAGES or LANG), then "LOC". An empty or ".exe" extension (any
// case) becomes ".dll"; any other extension is kept.
std::optional<std::string> LoadResourceDll(std::string_view path);
