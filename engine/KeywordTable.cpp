/*
 * Finds keyword entries by a halving search over tables in unsigned byte order, and checks that a
 * table keeps that order.
 */
#include "engine/KeywordTable.h"

#include <algorithm>

namespace {

bool UnsignedLess(std::string_view a, std::string_view b) {
  // Casting to unsigned char puts bytes from 0x80 up after ASCII whatever the signedness of char;
  // the search works only on a table sorted this same way.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

}  // namespace

const KeywordEntry* FindInNameTable(std::string_view name, std::span<const KeywordEntry> table) {
  const auto found = std::lower_bound(table.begin(), table.end(), name, [](const KeywordEntry& entry, std::string_view key) {
    return UnsignedLess(entry.name, key);
  });
  return found != table.end() && found->name == name ? &*found : nullptr;
}

bool IsStrictlyAscending(std::span<const KeywordEntry> table) {
  return std::adjacent_find(table.begin(), table.end(), [](const KeywordEntry& a, const KeywordEntry& b) {
           // An equal neighbour fails too, so a duplicate name makes the table invalid.
           return !UnsignedLess(a.name, b.name);
         }) == table.end();
}
