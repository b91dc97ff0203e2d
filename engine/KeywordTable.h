#pragma once
// Keyword tables: template position names with their providers, sorted by the unsigned
// bytes of the names so a halving search finds them (the 850 "Ö" sorts after the letters).

#include <span>
#include <string_view>

#include "engine/ScriptServices.h"

struct KeywordEntry {
  std::string_view name;
  KeywordProvider provider;
};

// Halving search of a sorted table; null when the name is absent. Exact and case-sensitive.
const KeywordEntry* FindInNameTable(std::string_view name, std::span<const KeywordEntry> table);

// True when every name sorts strictly after the one before it, so the search finds them all.
bool IsStrictlyAscending(std::span<const KeywordEntry> table);
