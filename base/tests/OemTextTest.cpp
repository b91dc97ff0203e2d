/*
 * Tests AnsiToOemEuro and OemToAnsiEuro, which convert a CString in place between the ANSI and OEM
 * code pages. The euro byte passes both ways unchanged. ToOem and ToAnsi convert a copy, so a
 * round trip can be checked in one expression.
 */
#include "base/OemText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

CString ToOem(std::string_view text) {
  CString converted(text);
  AnsiToOemEuro(converted);
  return converted;
}

CString ToAnsi(std::string_view text) {
  CString converted(text);
  OemToAnsiEuro(converted);
  return converted;
}

TEST(OemText, UmlautsAndTheEuroSurviveTheRoundTrip) {
  const std::string_view text = "äöüß ÄÖÜ € 12"_cp;
  EXPECT_EQ(ToOem(text), "\x84\x94\x81\xE1 \x8E\x99\x9A \x80 12");
  EXPECT_EQ(ToAnsi(ToOem(text)), text);
  EXPECT_EQ(ToOem("\x80"), "\x80");
  EXPECT_EQ(ToAnsi("\x80"), "\x80");
}

TEST(OemText, EveryCharacterFrom0xA0HasItsPlaceIn850) {
  for (int byte = 0xA0; byte < 0x100; ++byte) {
    const std::string ansi(1, static_cast<char>(byte));
    const CString oem = ToOem(ansi);
    // "Ç" shares its OEM byte with the euro, so on the way back it becomes the euro; it is the
    // only character in this range that fails the round trip.
    if (byte == 0xC7) continue;  // "Ç" comes back as the euro
    EXPECT_EQ(ToAnsi(oem), ansi) << byte;
  }
  EXPECT_EQ(ToAnsi(ToOem("Ç"_cp)), "\x80");
}

TEST(OemText, CharactersWithout850FormGetAsciiStandIns) {
  // Typographic characters without an OEM form become plain ASCII look-alikes, and those with no
  // look-alike become "?".
  EXPECT_EQ(ToOem("\x84\x93\x94\x82\x91\x92\x8B\x9B\x96\x97"), "\"\"\"'''<>--");
  EXPECT_EQ(ToOem("\x85\x88\x98\x89\x8A\x9A\x8E\x9E\x9F\x8C\x9C"), ".^~%SsZzYOo");
  EXPECT_EQ(ToOem("\x95\x83"), "\xFA\x9F");  // bullet as the middle dot, f with hook kept
  EXPECT_EQ(ToOem("\x86\x87\x99\x81"), "????");
}

TEST(OemText, LineDrawingBecomesAscii) {
  // ┌─┬─┐ │ ║ ═ ╬ ░ █ ■ ı ‗
  EXPECT_EQ(ToAnsi("\xDA\xC4\xC2\xC4\xBF \xB3 \xBA \xCD \xCE \xB0 \xDB \xFE \xD5 \xF2"), "+-+-+ | | - + # # # i _");
}

}  // namespace
