#pragma once
// The data-link file that names the office database: "[oledb]", comment lines
// starting with ";", then one init string "key=value;...". UTF-16LE with the byte
// order mark FF FE, or UTF-8. The init string may hold a password: never show or
// log it.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

struct DataLink {
  std::string provider;    // "Provider"
  std::string dataSource;  // "Data Source"
  // "Data Source" as the file spells it, in UTF-8 (the file system's encoding): a name
  // 1252 cannot spell is opened under this one.
  std::string dataSourceUtf8;
  // Every other key with its value, in the file's order; keys as written.
  std::vector<std::pair<std::string, std::string>> otherKeys;
};

// Parses the file's bytes. Keys are matched ignoring case; a value may be in double
// quotes (then it may hold ";", and "" stands for one quote). Texts are 1252, a
// character 1252 lacks written "\uXXXX". Nullopt when there is no init string.
std::optional<DataLink> ParseDataLink(std::string_view bytes);

// Reads and parses the file (path in 1252); nullopt when it cannot be read.
std::optional<DataLink> ReadDataLink(std::string_view path);

// Reads the file and, unless it already names a current language (the key without
// case), appends ";Current Language=German" at its end in the file's own encoding (an
// empty file becomes UTF-16LE). A stray last byte of a UTF-16 file is dropped first, and
// a last value whose quote was never closed gets its closing quote, so the keys read
// the same afterwards. The caller decides whether the file may be written at all. False
// when the file cannot be read or written.
bool AppendCurrentLanguage(std::string_view path);

}  // namespace qv
