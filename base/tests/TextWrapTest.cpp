#include "base/TextWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Wrap(const char* text, int width, int used, int zone, bool continuation) {
  CString wrapped(text);
  WrapText(wrapped, width, used, zone, continuation);
  return std::string(wrapped);
}

TEST(TextWrap, BreaksAtBlanksHyphensHintsAndInsideWords) {
  const struct {
    const char* text;
    int width, used, zone;
    bool continuation;
    const char* wrapped;
  } cases[] = {
      {"aaa bbb ccc", 7, 0, 7, false, "aaa bbb\nccc"},         // the blank that does not fit breaks
      {"aaa bbb ccc", 5, 0, 5, false, "aaa\nbbb\nccc"},
      {"abcdefghij", 4, 0, 4, false, "abcd-\nefgh-\nij"},      // no blank: hyphen and line feed
      {"Grund-stueck", 8, 0, 8, false, "Grund-\nstueck"},
      {"abcd~efgh", 6, 0, 3, false, "abcd\nefgh"},              // a hint in the zone, no hyphen added
      {"ab~cdefgh", 6, 0, 3, false, "abcdef-\ngh"},             // a hint before the zone: removed only
      {"ab cdefgh", 3, 0, 0, false, "ab\ncde-\nfgh"},           // a break behind a blank moves back to it
      {"abc def", 6, 4, 6, false, "ab-\nc def"},                // the first line has 2 columns
      {"abc def", 6, 6, 6, false, "\nabc\ndef"},                // no room on the first line at all
      {"ab\ncdef gh", 4, 0, 4, false, "ab\ncdef\ngh"},          // a line feed starts a fresh line
      {"\x1B[fett]abc\x1B[normal] d\te", 3, 0, 3, false, "\x1B[fett]abc\x1B[normal]\nd\te"},  // no column
      {"aaa bbbbb", 6, 0, 6, true, "aaa \\\nbbbbb"},            // continuation: the blank stays
      {"aaaaaa bbb", 7, 0, 7, true, "aaaaaa\\\n bbb"},          // no room behind the blank
      {"aaa bbb", 10, 0, 10, false, "aaa bbb"},
      {"abcd", 4, 0, 4, false, "abcd"},                         // fits exactly
      {"abcd", 4, 1, 4, false, "abc-\nd"},                      // one column short
      {"ab~cd", 4, 0, 4, false, "abcd"},                        // a hint goes also where the text fits
      {"abc", 0, 0, 0, false, "abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Wrap(c.text, c.width, c.used, c.zone, c.continuation), c.wrapped) << c.text << " / " << c.width;
}

std::vector<std::string> Lines(const CStringArray& array) {
  std::vector<std::string> lines;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) lines.emplace_back(array[i]);
  return lines;
}

TEST(TextWrap, ToArrayAppendsTheLines) {
  CStringArray lines;
  lines.Add("davor");
  WrapTextToArray("aaa bbb ccc\n", lines, 7, 7, 0, false);
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{"davor", "aaa bbb", "ccc"}));

  CStringArray firstNarrow;
  WrapTextToArray("aaa bbb ccc", firstNarrow, 3, 7);  // first width 3, then 7
  EXPECT_EQ(Lines(firstNarrow), (std::vector<std::string>{"aaa", "bbb ccc"}));

  CStringArray none;
  WrapTextToArray("", none, 10, 10);
  EXPECT_EQ(none.GetSize(), 0);
}

}  // namespace
