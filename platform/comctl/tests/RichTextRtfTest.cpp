/*
 * Tests the RTF reader and writer on the RichText model directly, with no window. Each document
 * starts from an Arial, 200-twip default format. The tests check text, per-character formats
 * through FormatIndexAt and Format, and paragraph alignment.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/comctl/RichTextRtf.h"

namespace {

using qv::detail::CharacterFormat;
using qv::detail::ReadRtf;
using qv::detail::RichText;
using qv::detail::WriteRtf;

RichText Document() { return RichText(CharacterFormat{"Arial", 200}); }

TEST(RichTextRtfTest, ReadsCodePageEscapesUnicodeAndBoldAndSkipsUnknownGroups) {
  RichText document = Document();
  ReadRtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}{\\f1 Courier New;}}"
          "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Riched20 10.0.1;}\\viewkind4\\uc1\r\n"
          "\\pard\\qc\\f0\\fs24 Gr\\'fc\\'dfe \\b fett\\b0  \\u8364?\\u1234?\\cf1\\f1 x\\{\\}\\par\r\n}",
          document);
  EXPECT_EQ(document.Text(), "Gr\xFC\xDF" "e fett \x80?x{}\r");
  const size_t fett = document.Text().find("fett");
  EXPECT_FALSE(document.Format(document.FormatIndexAt(fett - 1)).bold);
  for (size_t i = fett; i < fett + 4; ++i) EXPECT_TRUE(document.Format(document.FormatIndexAt(i)).bold);
  EXPECT_FALSE(document.Format(document.FormatIndexAt(fett + 4)).bold);
  const CharacterFormat& first = document.Format(document.FormatIndexAt(0));
  EXPECT_EQ(first.face, "Tahoma");
  // \fs24 is in half-points: 24 half-points is 12 points, which is 240 twips.
  EXPECT_EQ(first.twips, 240);
  EXPECT_TRUE(first.autoColour);
  const CharacterFormat& x = document.Format(document.FormatIndexAt(document.Text().find('x')));
  EXPECT_EQ(x.face, "Courier New");
  // \cf1 picks colour table entry 1, since entry 0 is empty and stands for the automatic colour.
  EXPECT_FALSE(x.autoColour);
  EXPECT_EQ(x.colour, RGB(255, 0, 0));
  EXPECT_EQ(document.AlignmentAt(0), PFA_CENTER);
}

TEST(RichTextRtfTest, TextWithoutRtfHeaderIsPlainText) {
  RichText document = Document();
  ReadRtf("abc\r\ndef", document);
  // Without an {\rtf header the input is read as plain text, and CR LF collapses to the model's
  // single CR.
  EXPECT_EQ(document.Text(), "abc\rdef");
  ReadRtf("", document);
  EXPECT_EQ(document.Text(), "");
  EXPECT_EQ(WriteRtf(document), "");
}

TEST(RichTextRtfTest, WrittenReadAndWrittenAgainGivesTheSameBytes) {
  RichText document = Document();
  ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}{\\colortbl ;\\red0\\green0\\blue255;}"
          "\\pard\\qr A\\i\\cf1 b\\{\\\\\\'e4\\tab\\line\\par\\pard\\f1\\ul c\\par}",
          document);
  const std::string written = WriteRtf(document);
  // A character above 127 is written as a code-page escape.
  EXPECT_NE(written.find("\\'e4"), std::string::npos);
  RichText again = Document();
  ReadRtf(written, again);
  EXPECT_EQ(again.Text(), document.Text());
  EXPECT_EQ(WriteRtf(again), written);
  EXPECT_EQ(again.AlignmentAt(0), PFA_RIGHT);
  // The second \pard resets the alignment, so "c" is left-aligned.
  EXPECT_EQ(again.AlignmentAt(again.Text().find('c')), PFA_LEFT);
}

}  // namespace
