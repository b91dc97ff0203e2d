/*
 * Implements CString's members over the std::string it wraps. Int positions are clamped or checked
 * against GetLength() before they reach std::string, and npos results come back as -1 through
 * PositionOf. Case changes and case-insensitive comparison go to qv's 1252 routines, and
 * LoadString goes to the program's string table.
 */
#include "platform/mfc/String.h"

#include <algorithm>
#include <stdexcept>

#include "platform/runtime/CodePage.h"
#include "platform/mfc/Exception.h"
#include "platform/runtime/StringTable.h"

namespace {

int PositionOf(size_t pos) { return pos == std::string::npos ? -1 : static_cast<int>(pos); }

}  // namespace

CString::CString(const char* text) {
  if (text) text_ = text;
}

char CString::GetAt(int index) const {
  // index == GetLength() is allowed and reads the zero that c_str keeps after the text.
  if (index < 0 || index > GetLength()) AfxThrowInvalidArgException();
  return text_.c_str()[index];
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
  text_[index] = ch;
}

CString CString::Mid(int first, int count) const {
  // Both values are clamped, so "hello".Mid(3, 10) gives "lo" and Mid(-2, 3) gives "hel".
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(std::string_view(text_).substr(first, count));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(std::string_view(text_).substr(GetLength() - count));
}

CString CString::SpanIncluding(std::string_view set) const {
  // Without a byte outside the set, find_first_not_of gives npos and the whole text is kept.
  return CString(std::string_view(text_).substr(0, text_.find_first_not_of(set)));
}

CString CString::SpanExcluding(std::string_view set) const {
  return CString(std::string_view(text_).substr(0, text_.find_first_of(set)));
}

CString CString::Tokenize(std::string_view separators, int& pos) const {
  if (pos >= 0 && pos < GetLength()) {
    const size_t start = text_.find_first_not_of(separators, pos);
    if (start != std::string::npos) {
      // npos, a last token without a separator, becomes the text's end. "a,,b" with "," from pos 0
      // gives "a" and pos 2, then "b" and pos 5, then the empty text and pos -1.
      const size_t end = std::min(text_.find_first_of(separators, start), text_.size());
      pos = static_cast<int>(end) + 1;
      return CString(std::string_view(text_).substr(start, end - start));
    }
  }
  pos = -1;
  return {};
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  return PositionOf(text_.find(ch, start));
}

int CString::Find(std::string_view text, int start) const {
  // Unlike the char form, start may equal GetLength(), where an empty text is found.
  if (start < 0 || start > GetLength()) return -1;
  return PositionOf(text_.find(text, start));
}

int CString::ReverseFind(char ch) const { return PositionOf(text_.rfind(ch)); }

int CString::FindOneOf(std::string_view set) const { return PositionOf(text_.find_first_of(set)); }

int CString::Replace(char from, char to) {
  const auto count = std::count(text_.begin(), text_.end(), from);
  std::replace(text_.begin(), text_.end(), from, to);
  return static_cast<int>(count);
}

int CString::Replace(std::string_view from, std::string_view to) {
  // An empty from would match at every pos without advancing, so the loop would never end.
  if (from.empty()) return 0;
  // Built aside, so that from and to may look into this text.
  std::string result;
  int count = 0;
  size_t pos = 0;
  // The search resumes after the whole match, so hits never overlap: "aaa" with "aa" to "b" gives
  // "ba" and 1.
  for (size_t hit; (hit = text_.find(from, pos)) != std::string::npos; pos = hit + from.size(), ++count)
    result.append(text_, pos, hit - pos).append(to);
  if (count == 0) return 0;
  result.append(text_, pos);
  text_ = std::move(result);
  return count;
}

int CString::Remove(char ch) { return static_cast<int>(std::erase(text_, ch)); }

int CString::Insert(int index, std::string_view text) {
  text_.insert(std::clamp(index, 0, GetLength()), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  index = std::max(index, 0);
  // std::string::erase stops at the end, so a count past it deletes the rest.
  if (count > 0 && index < GetLength()) text_.erase(index, count);
  return GetLength();
}

CString& CString::TrimLeft(std::string_view set) {
  // When every byte is in the set, npos erases everything.
  text_.erase(0, text_.find_first_not_of(set));
  return *this;
}

CString& CString::TrimRight(std::string_view set) {
  text_.erase(text_.find_last_not_of(set) + 1);  // npos + 1 == 0: all of it
  return *this;
}

CString& CString::MakeUpper() {
  qv::MakeUpper1252(text_);
  return *this;
}

CString& CString::MakeLower() {
  qv::MakeLower1252(text_);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(text_.begin(), text_.end());
  return *this;
}

BOOL CString::LoadString(UINT id) {
  const std::optional<std::string_view> text = qv::LookupString(id);
  text_ = text.value_or(std::string_view());
  return text ? TRUE : FALSE;
}

int CString::CompareNoCase(std::string_view other) const { return qv::CompareNoCase1252(text_, other); }

char* CString::GetBuffer(int minLength) {
  // The buffer only grows. The added bytes are zeros, which ReleaseBuffer(-1) stops at.
  if (minLength > GetLength()) text_.resize(minLength);
  return text_.data();
}

char* CString::GetBufferSetLength(int length) {
  text_.resize(std::max(length, 0));
  return text_.data();
}

void CString::ReleaseBuffer(int length) {
  // Without a zero, find gives npos, and the min keeps the whole text.
  text_.resize(length < 0 ? std::min(text_.find('\0'), text_.size()) : length);
}
