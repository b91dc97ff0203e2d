/*
 * Keeps one process-wide map from id to text behind a mutex; registering and looking up both lock
 * it, so they may run on different threads. The map holds views only, so each text must outlive
 * the program's lookups.
 */
#include "platform/runtime/StringTable.h"

#include <mutex>
#include <unordered_map>

namespace qv {
namespace {

struct Table {
  std::mutex lock;
  std::unordered_map<UINT, std::string_view> texts;
};

// The function-local static is built on first call, so a library that registers during its own
// start-up finds the table ready whatever order start-up runs in.
Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

void RegisterStrings(std::span<const StringEntry> entries) {
  Table& table = TheTable();
  std::lock_guard guard(table.lock);
  for (const StringEntry& entry : entries) table.texts.insert_or_assign(entry.id, entry.text);
}

std::optional<std::string_view> LookupString(UINT id) {
  Table& table = TheTable();
  std::lock_guard guard(table.lock);
  const auto found = table.texts.find(id);
  if (found == table.texts.end()) return std::nullopt;
  return found->second;
}

}  // namespace qv
