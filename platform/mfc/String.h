#pragma once
// CString: a byte string in code page 1252, backed by std::string. Positions and counts
// are ints and are clamped like the Windows class does; case and case-insensitive
// comparison use the project's 1252 tables (ß has no capital); Compare orders unsigned bytes.

#include <compare>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/Format.h"
#include "platform/runtime/WinTypes.h"

class CString {
 public:
  // What Trim and its relatives remove by default.
  static constexpr std::string_view kWhitespace = " \t\r\n\v\f";

  CString() = default;
  CString(const char* text);  // a null pointer gives the empty text
  CString(std::string_view text) : text_(text) {}
  CString(std::string text) : text_(std::move(text)) {}
  explicit CString(char ch, int repeat = 1) : text_(repeat > 0 ? repeat : 0, ch) {}

  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  // index may be GetLength(), which reads the terminating zero; outside: std::out_of_range.
  char GetAt(int index) const;
  char operator[](int index) const { return GetAt(index); }
  void SetAt(int index, char ch);  // 0 <= index < GetLength(), else std::out_of_range
  const char* GetString() const { return text_.c_str(); }
  operator const char*() const { return text_.c_str(); }
  operator std::string_view() const { return text_; }

  CString Mid(int first) const { return Mid(first, GetLength()); }
  CString Mid(int first, int count) const;
  CString Left(int count) const { return Mid(0, count); }
  CString Right(int count) const;
  CString SpanIncluding(std::string_view set) const;
  CString SpanExcluding(std::string_view set) const;
  // The next token after any separators from pos on; pos then stands after the token's
  // separator. Without a further token: the empty text and pos -1.
  CString Tokenize(std::string_view separators, int& pos) const;

  // Positions or -1.
  int Find(char ch, int start = 0) const;
  int Find(std::string_view text, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(std::string_view set) const;

  // Return how many were replaced or removed.
  int Replace(char from, char to);
  int Replace(std::string_view from, std::string_view to);
  int Remove(char ch);
  // Return the new length.
  int Insert(int index, char ch) { return Insert(index, std::string_view(&ch, 1)); }
  int Insert(int index, std::string_view text);
  int Delete(int index, int count = 1);

  CString& Trim(std::string_view set = kWhitespace) { return TrimRight(set).TrimLeft(set); }
  CString& Trim(char ch) { return Trim(std::string_view(&ch, 1)); }
  CString& TrimLeft(std::string_view set = kWhitespace);
  CString& TrimLeft(char ch) { return TrimLeft(std::string_view(&ch, 1)); }
  CString& TrimRight(std::string_view set = kWhitespace);
  CString& TrimRight(char ch) { return TrimRight(std::string_view(&ch, 1)); }
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // <0, 0 or >0.
  int Compare(std::string_view other) const { return std::string_view(text_).compare(other); }
  int CompareNoCase(std::string_view other) const;
  template <class T>
    requires std::is_convertible_v<const T&, std::string_view>
  int Compare(const T& other) const {
    return Compare(Operand(other));
  }
  template <class T>
    requires std::is_convertible_v<const T&, std::string_view>
  int CompareNoCase(const T& other) const {
    return CompareNoCase(Operand(other));
  }

  // The program's string of the id (qv::LookupString); a missing id empties the text
  // and answers FALSE.
  BOOL LoadString(UINT id);

  template <class... A>
  void Format(qv::FormatString<std::type_identity_t<A>...> format, const A&... args) {
    text_ = qv::Format(format, args...);
  }
  template <class... A>
  void AppendFormat(qv::FormatString<std::type_identity_t<A>...> format, const A&... args) {
    text_ += qv::Format(format, args...);
  }

  // A writable buffer of at least minLength bytes (more when the text is longer), ended by
  // a zero. ReleaseBuffer(-1) keeps the bytes up to the first zero, ReleaseBuffer(n) n bytes.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int length = -1);

  CString& operator+=(std::string_view text) {
    text_ += text;
    return *this;
  }
  template <class T>
    requires std::is_convertible_v<const T&, std::string_view>
  CString& operator+=(const T& text) {
    text_ += Operand(text);
    return *this;
  }
  CString& operator+=(char ch) {
    text_ += ch;
    return *this;
  }

  template <class T>
    requires std::is_convertible_v<const T&, std::string_view>
  friend CString operator+(const CString& a, const T& b) {
    CString result(a);
    result += b;
    return result;
  }
  template <class T>
    requires(std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, CString>)
  friend CString operator+(const T& a, const CString& b) {
    CString result(a);
    result += b;
    return result;
  }
  friend CString operator+(const CString& a, char b) {
    CString result(a);
    result += b;
    return result;
  }
  friend CString operator+(char a, const CString& b) {
    CString result(a);
    result += b;
    return result;
  }

  template <class T>
    requires std::is_convertible_v<const T&, std::string_view>
  friend bool operator==(const CString& a, const T& b) {
    return a.Compare(b) == 0;
  }
  template <class T>
    requires std::is_convertible_v<const T&, std::string_view>
  friend std::strong_ordering operator<=>(const CString& a, const T& b) {
    return a.Compare(b) <=> 0;
  }

 private:
  // A text to compare with or append; a null pointer is the empty text.
  template <class T>
  static std::string_view Operand(const T& text) {
    if constexpr (std::is_pointer_v<T>)
      return text ? std::string_view(text) : std::string_view();
    else
      return std::string_view(text);
  }

  std::string text_;
};

template <>
struct std::hash<CString> {
  size_t operator()(const CString& text) const noexcept { return std::hash<std::string_view>{}(text); }
};
