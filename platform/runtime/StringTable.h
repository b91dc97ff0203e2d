#pragma once
// The program's strings by id, compiled in (code page 1252). Each library registers its
// own table at start-up; CString::LoadString and the message pipe read the same table.

#include <optional>
#include <span>
#include <string_view>

#include "platform/runtime/WinTypes.h"

namespace qv {

struct StringEntry {
  UINT id;
  std::string_view text;  // must live as long as the program (a literal)
};

// Adds the entries; an entry replaces an earlier text of the same id, so registering a
// table twice changes nothing.
void RegisterStrings(std::span<const StringEntry> entries);

// The text of an id, or nothing when no table holds it.
std::optional<std::string_view> LookupString(UINT id);

}  // namespace qv
