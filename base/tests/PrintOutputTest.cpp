/*
 * Checks the string print target: OpenPrintOutput with "string:" in any case collects printed text
 * byte for byte until ClosePrintOutputToString hands it over. Any other target fails with -1 and
 * collects nothing.
 */
#include "base/PrintOutput.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintOutput, StringTargetInAnyCaseCollectsTextUnchanged) {
  // Starts closed, so "vorher" is dropped and never reaches the later string.
  ClosePrintOutput();
  PrintOutText("vorher");
  ASSERT_EQ(OpenPrintOutput("string:"), 0);
  EXPECT_EQ(PrintOutText("Seite 1\r\n\fSeite 2"), 0);
  EXPECT_EQ(PrintOutText("\x80 \xE4"), 0);
  CString text("alt");
  // Closing replaces the previous content "alt" with the collected text.
  EXPECT_EQ(ClosePrintOutputToString(text), 0);
  EXPECT_EQ(text, "Seite 1\r\n\fSeite 2\x80 \xE4");

  // Closed again: text is dropped.
  PrintOutText("danach");
  ASSERT_EQ(OpenPrintOutput("STRING:"), 0);
  ClosePrintOutputToString(text);
  EXPECT_EQ(text, "");
}

TEST(PrintOutput, SecondOpenDiscardsUncollectedText) {
  ASSERT_EQ(OpenPrintOutput("String:"), 0);
  PrintOutText("verworfen");
  ASSERT_EQ(OpenPrintOutput("STRING:"), 0);
  PrintOutText("neu");
  CString text;
  ClosePrintOutputToString(text);
  EXPECT_EQ(text, "neu");
}

TEST(PrintOutput, OtherTargetsCollectNothing) {
  // Only the exact prefix "string:" counts; even a trailing blank makes the open fail.
  for (const char* target : {"PRN:", "STRING", "STRING: ", "/tmp/out.txt", ""}) {
    ASSERT_EQ(OpenPrintOutput("STRING:"), 0);
    PrintOutText("verworfen");
    // A failed open also throws away the text collected before it, so the close below yields "".
    EXPECT_EQ(OpenPrintOutput(target), -1) << target;
    EXPECT_EQ(PrintOutText("x"), -1) << target;
    CString text("alt");
    EXPECT_EQ(ClosePrintOutputToString(text), -1) << target;
    EXPECT_EQ(text, "") << target;
  }
}

}  // namespace
