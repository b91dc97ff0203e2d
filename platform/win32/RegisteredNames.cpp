/*
 * Gives each distinct name a number, counting up from kFirstRegisteredMessage in order of first
 * registration. Names are compared after lower-casing with MakeLower1252. The numbers live in a
 * process-wide table that maps lowered names to numbers and maps numbers back to the name as it
 * was first spelt. RegisterWindowMessage, RegisterClipboardFormat and GetClipboardFormatName are
 * thin entry points over this table.
 */
#include "platform/win32/RegisteredNames.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/runtime/CodePage.h"
#include "platform/win32/WindowMessages.h"

namespace qv {

namespace {

struct NameTable {
  std::map<std::string, UINT> numbers;  // by lower-case name
  std::vector<std::string> names;       // index = number - 0xC000
};

NameTable& Table() {
  static NameTable table;
  return table;
}

}  // namespace

UINT RegisterName(std::string_view name) {
  if (name.empty()) return 0;
  std::string key(name);
  MakeLower1252(key);
  NameTable& table = Table();
  if (auto found = table.numbers.find(key); found != table.numbers.end()) return found->second;
  // Registration is refused once the size exceeds the span, so the last number handed out is
  // kLastRegisteredMessage; the table never shrinks.
  if (table.names.size() > kLastRegisteredMessage - kFirstRegisteredMessage) return 0;
  const UINT number = kFirstRegisteredMessage + static_cast<UINT>(table.names.size());
  // The stored text keeps the caller's case while the key is lowered. So "MyMsg" and then "mymsg"
  // share one number, and RegisteredName answers "MyMsg".
  table.names.emplace_back(name);
  table.numbers.emplace(std::move(key), number);
  return number;
}

UINT FindRegisteredName(std::string_view name) {
  std::string key(name);
  MakeLower1252(key);
  const NameTable& table = Table();
  auto found = table.numbers.find(key);
  return found == table.numbers.end() ? 0 : found->second;
}

std::string RegisteredName(UINT number) {
  const NameTable& table = Table();
  // Checking the lower bound before subtracting keeps the unsigned difference from wrapping for
  // small numbers.
  if (number < kFirstRegisteredMessage || number - kFirstRegisteredMessage >= table.names.size()) return {};
  return table.names[number - kFirstRegisteredMessage];
}

}  // namespace qv

UINT RegisterWindowMessage(LPCSTR name) { return name ? qv::RegisterName(name) : 0; }

UINT RegisterClipboardFormat(LPCSTR name) { return name ? qv::RegisterName(name) : 0; }

int GetClipboardFormatName(UINT format, LPSTR buffer, int size) {
  const std::string name = qv::RegisteredName(format);
  if (name.empty() || !buffer || size <= 0) return 0;
  // The name is cut to size - 1 characters and always terminated: with size 4 and a nine-letter
  // name, three characters are copied and 3 is answered.
  const size_t length = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, name.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}
