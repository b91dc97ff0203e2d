/*
 * Checks how CString behaves in formatting, comparing, hashing, building, cutting, searching,
 * editing, trimming, case changes, tokenizing, raw buffer access and loading text from the string
 * table. Each test builds CString values and compares the results with literal expectations.
 * Out-of-range access is checked by wrapping the call in CatchFrom and expecting a
 * CInvalidArgException. The LoadString test first registers its own entry with
 * qv::RegisterStrings, so it depends on no other table.
 */
#include "platform/mfc/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <functional>
#include <unordered_set>
#include <vector>

#include "platform/mfc/tests/Caught.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/StringTable.h"

using namespace qv::literals;

namespace {

using qv::test::CatchFrom;

TEST(CString, FormatUsesWindowsWidths) {
  CString text;
  // %I64d reads a 64-bit argument, so 1 << 40 prints in full as 1099511627776 after the -5 from
  // %ld.
  text.Format("%ld|%I64d", -5, int64_t{1} << 40);
  EXPECT_EQ(text, "-5|1099511627776");
  // %hd narrows 65535 to a short, which prints as -1, and %s accepts a CString argument directly.
  text.AppendFormat("|%hd|%s", 65535, CString("x"));
  EXPECT_EQ(text, "-5|1099511627776|-1|x");
  text.Format("<%s>", text);  // the old text as argument
  EXPECT_EQ(text, "<-5|1099511627776|-1|x>");
}

TEST(CString, Comparisons) {
  EXPECT_EQ(CString("Äpfel"_cp).CompareNoCase("äPFEL"_cp), 0);
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  EXPECT_GT(CString("\xE4").Compare("z"), 0);  // unsigned bytes: ä after z
  EXPECT_LT(CString("ab").Compare("abc"), 0);

  const CString abc("abc");
  EXPECT_TRUE(abc == "abc" && "abc" == abc && abc == std::string("abc") && abc == CString("abc"));
  EXPECT_TRUE(abc != "abd" && abc < "abd" && "abd" > abc && abc <= std::string_view("abc"));
  EXPECT_TRUE(CString("z") < CString("\xE4"));

  // The map orders its keys with CString's operator<, so "a", "b" and then the byte E4 give the
  // values 1, 2, 3.
  const std::map<CString, int> sorted{{"b", 2}, {"\xE4", 3}, {"a", 1}};
  std::vector<int> order;
  for (const auto& [key, value] : sorted) order.push_back(value);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // This needs a std::hash for CString; the duplicate "x" collapses, leaving two elements.
  const std::unordered_set<CString> set{"x", "y", "x"};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(set.count("y"), 1u);
}

TEST(CString, ANullPointerComparedOrAppendedIsTheEmptyText) {
  const char* none = nullptr;
  CString text("abc");
  text += none;
  EXPECT_EQ(text, "abc");
  // A null pointer compares equal only to an empty CString.
  EXPECT_FALSE(text == none);
  EXPECT_TRUE(CString() == none);
  EXPECT_GT(text.Compare(none), 0);
  EXPECT_EQ(CString().CompareNoCase(none), 0);
  // The null side is treated as empty, so it sorts before "abc".
  EXPECT_TRUE(none < text);
  EXPECT_EQ(text + none, "abc");
  EXPECT_EQ(none + text, "abc");
}

TEST(CString, ConstructionAndAccess) {
  EXPECT_EQ(CString(nullptr), "");
  EXPECT_EQ(CString('-', 3), "---");
  // A negative repeat count yields the empty text instead of failing.
  EXPECT_EQ(CString('-', -1), "");
  // Built from a std::string, the embedded zero byte is kept, so the length is 3, not 1.
  EXPECT_EQ(CString(std::string("a\0b", 3)).GetLength(), 3);

  CString text("abc");
  EXPECT_EQ(text.GetAt(2), 'c');
  // Index 3 equals the length, and operator[] returns the terminating zero there.
  EXPECT_EQ(text[3], '\0');
  // Reading past the terminator or before the start throws, and so does writing over the
  // terminator at index 3.
  for (const auto& outside : std::vector<std::function<void()>>{
           [&] { text.GetAt(4); }, [&] { text.GetAt(-1); }, [&] { text.SetAt(3, 'x'); }})
    EXPECT_TRUE(CatchFrom<CInvalidArgException>(outside));
  text.SetAt(0, 'A');
  EXPECT_EQ(std::strcmp(text, "Abc"), 0);
  EXPECT_EQ(std::string_view(text), "Abc");
  EXPECT_EQ(text + '!' + "?" + std::string("x") + CString("y"), "Abc!?xy");
  EXPECT_EQ("<" + text, "<Abc");
  EXPECT_EQ('<' + text, "<Abc");
  text += "d";
  text += 'e';
  text += CString("f");
  EXPECT_EQ(text, "Abcdef");
  text.Empty();
  EXPECT_TRUE(text.IsEmpty());
}

TEST(CString, PiecesAreClamped) {
  const CString text("abcdef");
  struct Case {
    CString actual;
    const char* expected;
  };
  // Mid(-1, 2) clamps the start to 0, giving "ab"; Mid(4, 10) clamps the count to the 2 remaining
  // characters; a negative count gives "". SpanIncluding keeps the leading run of characters from
  // the set, and SpanExcluding keeps everything up to the first character from the set.
  const Case cases[] = {
      {text.Mid(2), "cdef"},        {text.Mid(2, 2), "cd"},  {text.Mid(-1, 2), "ab"},
      {text.Mid(4, 10), "ef"},      {text.Mid(10), ""},      {text.Mid(2, -1), ""},
      {text.Left(2), "ab"},         {text.Left(10), "abcdef"}, {text.Left(-1), ""},
      {text.Right(2), "ef"},        {text.Right(10), "abcdef"}, {text.Right(-1), ""},
      {text.SpanIncluding("bac"), "abc"}, {text.SpanIncluding("x"), ""},
      {text.SpanExcluding("dx"), "abc"},  {text.SpanExcluding("xy"), "abcdef"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(CString, Find) {
  const CString text("a,b;a,b");
  EXPECT_EQ(text.Find(','), 1);
  // Searching from index 2 skips the comma at 1 and finds the one at 5. Start 7 is the length, and
  // a negative start also gives -1.
  EXPECT_EQ(text.Find(',', 2), 5);
  EXPECT_EQ(text.Find(',', 7), -1);
  EXPECT_EQ(text.Find(',', -1), -1);
  EXPECT_EQ(text.Find("a,"), 0);
  EXPECT_EQ(text.Find("a,", 1), 4);
  EXPECT_EQ(text.Find("x"), -1);
  // An empty needle matches at any start up to the length, 7, but not at 8.
  EXPECT_EQ(text.Find("", 7), 7);
  EXPECT_EQ(text.Find("", 8), -1);
  EXPECT_EQ(text.ReverseFind('a'), 4);
  EXPECT_EQ(text.ReverseFind('x'), -1);
  EXPECT_EQ(text.FindOneOf(";,"), 1);
  EXPECT_EQ(text.FindOneOf("xy"), -1);
}

TEST(CString, EditingReportsCountsAndLengths) {
  CString text("a.b.c");
  // Each Replace returns the number of replacements it made.
  EXPECT_EQ(text.Replace('.', ','), 2);
  EXPECT_EQ(text, "a,b,c");
  EXPECT_EQ(text.Replace(",", "::"), 2);
  EXPECT_EQ(text, "a::b::c");
  EXPECT_EQ(text.Replace("x", "y"), 0);
  // An empty search text replaces nothing and returns 0.
  EXPECT_EQ(text.Replace("", "y"), 0);
  EXPECT_EQ(text.Replace(text, "whole"), 1);
  EXPECT_EQ(text, "whole");
  CString aaa("aaa");
  EXPECT_EQ(aaa.Replace("aa", "a"), 1);  // left to right, no overlaps
  EXPECT_EQ(aaa, "aa");

  CString removed("a b c");
  EXPECT_EQ(removed.Remove(' '), 2);
  EXPECT_EQ(removed, "abc");
  // Insert returns the new length and clamps the index. "abc" becomes "a-bc" (4); index 99
  // appends, giving "a-bc!" (5); index -5 inserts at the start, and inserting the string into
  // itself gives "a-bc!a-bc!" (10).
  EXPECT_EQ(removed.Insert(1, '-'), 4);
  EXPECT_EQ(removed.Insert(99, "!"), 5);
  EXPECT_EQ(removed.Insert(-5, removed), 10);
  EXPECT_EQ(removed, "a-bc!a-bc!");
  // Delete returns the new length: removing '-' gives 9; Delete(-3, 2) clamps to the start and
  // drops "ab" (7); Delete(5, 99) cuts from 'c' to the end (5); Delete(99, 1) removes nothing.
  EXPECT_EQ(removed.Delete(1), 9);
  EXPECT_EQ(removed.Delete(-3, 2), 7);
  EXPECT_EQ(removed.Delete(5, 99), 5);
  EXPECT_EQ(removed.Delete(99, 1), 5);
  EXPECT_EQ(removed, "c!a-b");
}

TEST(CString, TrimAndCase) {
  CString text(" \t\r\n\v\fab c \n");
  // The default trim set covers space, tab, CR, LF, VT and FF.
  EXPECT_EQ(CString(text).TrimLeft(), "ab c \n");
  EXPECT_EQ(CString(text).TrimRight(), " \t\r\n\v\fab c");
  EXPECT_EQ(text.Trim(), "ab c");
  EXPECT_EQ(CString("xxaxx").Trim('x'), "a");
  // Any character of the set is trimmed regardless of its order in the set, so both the x and the
  // y go.
  EXPECT_EQ(CString("xyaxy").TrimLeft("yx"), "axy");
  EXPECT_EQ(CString("xyaxy").TrimRight('y'), "xyax");
  EXPECT_EQ(CString("   ").Trim(), "");

  // ß stays unchanged while the umlauts are raised.
  EXPECT_EQ(CString("Straße äöü"_cp).MakeUpper(), "STRAßE ÄÖÜ"_cp);
  EXPECT_EQ(CString("ÄÖÜ ÉX"_cp).MakeLower(), "äöü éx"_cp);
  EXPECT_EQ(CString("abc").MakeReverse(), "cba");
}

TEST(CString, Tokenize) {
  const CString text(";a;;bc; d;");
  std::vector<std::string> tokens;
  int pos = 0;
  // Tokenize skips leading and repeated separators. Its last call returns "" and sets pos to -1,
  // which ends the loop, so the final token is never pushed.
  for (CString token = text.Tokenize(";", pos); pos >= 0; token = text.Tokenize(";", pos))
    tokens.emplace_back(token);
  EXPECT_EQ(tokens, (std::vector<std::string>{"a", "bc", " d"}));

  pos = 0;
  EXPECT_EQ(text.Tokenize("", pos), text);  // no separators: the rest is one token
  EXPECT_EQ(text.Tokenize("", pos), "");
  EXPECT_EQ(pos, -1);
  // A negative start position yields "" and a pos of -1 at once.
  pos = -3;
  EXPECT_EQ(CString("a").Tokenize(";", pos), "");
  EXPECT_EQ(pos, -1);
}

TEST(CString, Buffer) {
  CString text("ab");
  // GetBuffer(10) gives room for 10 characters plus the terminating zero.
  char* buffer = text.GetBuffer(10);
  std::strcpy(buffer, "0123456789");  // 10 bytes and the zero
  // Without an argument, ReleaseBuffer takes the new length from the first zero byte.
  text.ReleaseBuffer();
  EXPECT_EQ(text, "0123456789");

  buffer = text.GetBuffer(4);  // the text is longer: all of it stays
  buffer[3] = '\0';
  text.ReleaseBuffer();
  EXPECT_EQ(text, "012");

  // GetBufferSetLength fixes the length at 5, and ReleaseBuffer(5) keeps the embedded zero. A
  // second ReleaseBuffer(2) then cuts the text to "a" plus that zero.
  buffer = text.GetBufferSetLength(5);
  std::memcpy(buffer, "a\0cde", 5);
  text.ReleaseBuffer(5);
  EXPECT_EQ(text.GetLength(), 5);
  text.ReleaseBuffer(2);
  EXPECT_EQ(text, std::string_view("a\0", 2));
}

TEST(CString, LoadStringReadsTheStringTable) {
  // Entry 64001 is registered here, so LoadString finds it and replaces the old text. The
  // unregistered 64002 returns FALSE and leaves the text empty.
  static constexpr qv::StringEntry kStrings[] = {{64001, "Grüße"_cp}};
  qv::RegisterStrings(kStrings);
  CString text("alt");
  EXPECT_EQ(text.LoadString(64001), TRUE);
  EXPECT_EQ(text, "Grüße"_cp);
  EXPECT_EQ(text.LoadString(64002), FALSE);
  EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
