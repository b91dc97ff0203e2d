#include "base/MessageFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageFormat, InsertsTakeArgumentsByNumber) {
  const std::string welt = "Welt";
  EXPECT_EQ(FormatFromData("~Hallo %1", welt), "Hallo Welt");
  EXPECT_EQ(FormatFromData("~%2, %1 und %2", "a", "b"), "b, a und b");
  EXPECT_EQ(FormatFromData("~%1!d! Stk.%n100%%", 12), "12 Stk.\n100%");
  EXPECT_EQ(FormatFromData("~[%1!5.2f!][%2!-4s!]", 3.14159, "ab"), "[ 3.14][ab  ]");
  EXPECT_EQ(FormatFromData("~%1!ld!", int64_t{1} << 32 | 5), "5");  // Windows widths
  EXPECT_EQ(FormatFromData("~%10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "zehn"), "zehn");
  EXPECT_EQ(FormatFromData("~%15", "erstes"), "~%15");  // two digits: insert 15
  EXPECT_EQ(FormatFromData("~ohne"), "ohne");
}

TEST(MessageFormat, AFailedInsertShowsTheFormatItself) {
  for (const char* format : {
           "~Hallo %2",      // beyond the arguments
           "~%1!d!",         // "Welt" is no number
           "~%1!d",          // no closing "!"
           "~%0",            // no such insert
           "~%x",            // any other sequence
           "~100%",          // a lone "%" at the end
           "~%1!*d!",        // a width from a further argument is not taken
       }) {
    EXPECT_EQ(FormatFromData(format, "Welt"), format);
  }
}

TEST(MessageFormat, PrintfFormatsFromDataAreChecked) {
  EXPECT_EQ(FormatFromData("Datei %s, Zeile %d", "a.txt", 7), "Datei a.txt, Zeile 7");
  EXPECT_EQ(FormatFromData("Datei %s, Zeile %d", 7, "a.txt"), "Datei %s, Zeile %d");
  EXPECT_EQ(FormatFromData("Datei %s", "a.txt", 7), "Datei %s");  // one argument too many
  EXPECT_EQ(FormatFromData("%n", 7), "%n");
  EXPECT_EQ(FormatFromData("100%% sicher"), "100% sicher");
}

}  // namespace
