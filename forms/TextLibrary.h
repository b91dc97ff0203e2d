#pragma once
// The text library of a form archive ("<archive>LOC.zal"): the language-dependent texts
// that descriptions name by id. Code page 1252; the first line is "ZAL1", then lines
// "ID<TAB>TEXT" (ID 1 to 65535; escapes \n, \t and \\); blank lines and lines starting with
// "#" are skipped.
//
// A description text starting with the byte 0xFF names a text by the decimal digits after
// it; such texts are resolved while the description is read.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/mfc/String.h"

class CZANTextLibrary {
 public:
  static constexpr char kTextIdMark = '\xFF';

  CZANTextLibrary() = default;
  explicit CZANTextLibrary(std::map<UINT, CString> texts) : texts_(std::move(texts)) {}

  // The library in the bytes, or nothing when a line is malformed or an id repeats.
  static std::optional<CZANTextLibrary> Parse(std::string_view bytes);
  // The file's library; an empty library ("no library") when the file is missing or bad.
  static CZANTextLibrary Load(std::string_view path);
  // The file's bytes for the texts.
  std::string Format() const;

  const CString* Find(UINT id) const;
  const std::map<UINT, CString>& Texts() const { return texts_; }

 private:
  std::map<UINT, CString> texts_;
};

// Whether the text names a text id.
inline bool IsTextId(const CString& text) { return !text.IsEmpty() && text[0] == CZANTextLibrary::kTextIdMark; }
// The id a text names (the digits after the mark, up to the first non-digit).
UINT TextIdOf(const CString& text);
// The text of the id the text names, "#<id>" when the library lacks it; any other text
// unchanged.
CString ResolveTextId(const CString& text, const CZANTextLibrary& library);
