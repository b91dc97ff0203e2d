/*
 * Checks ParseBookingFile against booking texts made by the test helpers BookingFileText,
 * BookingLines and WithEndMark. Most tests take a well-formed file, edit one spot, and compare
 * either the parsed fields or the exact error text. The tests cover how amounts become hundredths,
 * how document kinds map through VorgangsartOf, and that the fixed key positions win over repeated
 * keys. They also cover value formats and length limits, CR LF line ends, and an end mark that
 * must close a complete file.
 */
#include "host/BookingFile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/tests/HostFixture.h"

namespace qv {
namespace {

using namespace qv::literals;

TEST(BookingFileTest, ReadsWhatTheHostRecords) {
  test::Document document;
  document.art = "Abschlagsrechnung";
  document.replaced = 7;
  document.abschlagsnummer = 2;
  document.date = "29.02.2024";
  document.prepayments = {1, 12};
  // Amounts become integer hundredths: 1234.56 gives 123456, -0.5 gives -50 and 0.01 gives 1.
  // Accounts -100 and 99 are accepted here; the refusals below show 0, 100 and -101 are not.
  document.bookings = {{-100, -0.5}, {1, 1234.56}, {-1, 234.57}, {99, 0.01}};
  std::string error;
  const auto file = ParseBookingFile(test::BookingFileText(document), error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->art, "Abschlagsrechnung");
  EXPECT_EQ(VorgangsartOf(file->art), 3);
  EXPECT_EQ(file->order, 1);
  EXPECT_EQ(file->address, 1);
  EXPECT_EQ(file->invoiceNumber, 2024010);
  EXPECT_EQ(file->replacedInvoice, 7);
  EXPECT_EQ(file->ansatz, 1);
  // 29.02.2024 is a leap day and is accepted; the refusals below reject 29.02.2023.
  EXPECT_EQ(file->invoiceDate.year, 2024);
  EXPECT_EQ(file->invoiceDate.month, 2);
  EXPECT_EQ(file->invoiceDate.day, 29);
  EXPECT_FALSE(file->preview);
  EXPECT_EQ(file->kennung, document.kennung);
  EXPECT_EQ(file->prepayments, (std::vector<int32_t>{1, 12}));
  ASSERT_EQ(file->bookings.size(), 4u);
  const std::vector<std::pair<int32_t, int64_t>> expected = {{-100, -50}, {1, 123456}, {-1, 23457}, {99, 1}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(file->bookings[i].account, expected[i].first);
    EXPECT_EQ(file->bookings[i].hundredths, expected[i].second);
  }
}

TEST(BookingFileTest, DocumentKindsAndMissingNumber) {
  // Final and secondary invoices map to 2, advance invoices to 3, and every other kind to 0; names
  // with ß or ä go through the _cp literal.
  const std::vector<std::pair<std::string, int>> kinds = {
      {std::string("Schlußrechnung"_cp), 2}, {"Nebenrechnung", 2}, {"Abschlagsrechnung", 3},
      {"Angebot", 0}, {std::string("Auftragsbestätigung"_cp), 0}, {"Lieferschein", 0}, {"Dokument", 0}};
  for (const auto& [art, vorgangsart] : kinds) {
    test::Document document;
    document.art = art;
    document.number = "";
    document.replaced = 5;  // not written without a number
    std::string error;
    const auto file = ParseBookingFile(test::BookingFileText(document), error);
    ASSERT_TRUE(file) << art << ": " << error;
    EXPECT_EQ(VorgangsartOf(file->art), vorgangsart) << art;
    // Without a number the invoice number reads as 0, and the replaced invoice does too.
    EXPECT_EQ(file->invoiceNumber, 0);
    EXPECT_EQ(file->replacedInvoice, 0);
  }
}

// The hand-over's id is the line before the end mark, whatever an extra says.
TEST(BookingFileTest, AnExtraNamedLikeAFixedKeyDoesNotReplaceIt) {
  const test::Document document;
  std::string text = test::BookingLines(document);
  // The repeated keys are inserted before __PF_VZA_NETTO. The parsed order, preview and id must
  // still be the default document's, not 99, J or the f-string.
  text.insert(text.find("__PF_VZA_NETTO"), "AUFTRAG=99\r\nVORANSICHT=J\r\n__KENNUNG=" + std::string(32, 'f') + "\r\n");
  std::string error;
  const auto file = ParseBookingFile(test::WithEndMark(text), error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->order, 1);
  EXPECT_FALSE(file->preview);
  EXPECT_EQ(file->kennung, document.kennung);
  // Without the id in its place the file is refused, an id elsewhere notwithstanding.
  EXPECT_FALSE(ParseBookingFile(test::WithEndMark(text + "PROJEKT=1\r\n"), error));
  EXPECT_EQ(error, "the hand-over's id (__KENNUNG=<32 lower-case hex digits>) is not the line before __ENDE");
}

TEST(BookingFileTest, TakesTheLongestValueAndTheLargestAmount) {
  std::string text = test::BookingLines({});
  // The value after "BUCHUNG=" is "1," plus 235 zeros plus "100000000000.00EUR": 2 + 235 + 15 + 3
  // = 255 characters, which is accepted. The 245-zero case below comes to 256 and is refused.
  text.insert(text.find("__PF_VZA_NETTO"), "BUCHUNG=1," + std::string(235, '0') + "100000000000.00EUR\r\n");
  std::string error;
  const auto file = ParseBookingFile(test::WithEndMark(text), error);
  ASSERT_TRUE(file) << error;
  ASSERT_FALSE(file->bookings.empty());
  // 100000000000.00 is the largest amount accepted, at 10'000'000'000'000 hundredths. One
  // hundredth more, either positive or negative, is refused below.
  EXPECT_EQ(file->bookings.back().hundredths, 10'000'000'000'000);
}

TEST(BookingFileTest, RefusesValuesOutOfTheirFormat) {
  struct Case {
    std::string from;  // a line of the default file
    std::string to;    // what it becomes
  };
  // The cases cover: a letter O for a zero, a missing currency, a comma or semicolon as separator,
  // accounts outside -100..99 or equal to 0, and more than two decimals. They also cover dates
  // that do not exist, AUFTRAG beyond 32 bits, and an id that is not 32 lower-case hex digits.
  const std::vector<Case> cases = {
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=1,1OO.00EUR"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=1,100.00"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=1,100,00EUR"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=1;100.00EUR"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=0,100.00EUR"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=100,100.00EUR"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=-101,100.00EUR"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG= 1,100.00EUR"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=1,99999999999999999999.00EUR"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=1,100000000000.01EUR"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=1,-100000000000.01EUR"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=1,1.005EUR"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=1,1.000EUR"},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG=1," + std::string(245, '0') + "100.00EUR"},
      {"__PF_VZA_NETTO=0.00EUR", "__PF_VZA_NETTO=" + std::string(256, 'x')},
      {"BUCHUNG=1,100.00EUR", "BUCHUNG"},
      {"VZA=1", "VZA=x"},
      {"VZA=1", "VZA=0"},
      {"ART=Schlu\xDF" "rechnung", "ART=Rechnung"},
      {"AUFTRAG=1", "AUFTRAG=1a"},
      {"AUFTRAG=1", "AUFTRAG=4294967297"},
      {"AUFTRAG=1", "AUFTRAG=-1"},
      {"AUFTRAG=1", "AUFTRAGSNR=1"},
      {"RECHNR=2024010", "RECHNR=2024/10"},
      {"RECHDAT=30.04.2024", "RECHDAT=2024-04-30"},
      {"RECHDAT=30.04.2024", "RECHDAT=31.04.2024"},
      {"RECHDAT=30.04.2024", "RECHDAT=29.02.2023"},
      {"RECHDAT=30.04.2024", "RECHDAT=3O.04.2024"},
      {"VORANSICHT=N", "VORANSICHT=Nein"},
      {"__KENNUNG=" + std::string(31, '0') + "1", "__KENNUNG=" + std::string(31, '0') + "G"},
      {"__KENNUNG=" + std::string(31, '0') + "1", "__KENNUNG=1"},
  };
  test::Document document;
  document.prepayments = {1};
  document.bookings = {{1, 100.0}};
  document.kennung = std::string(31, '0') + "1";
  const std::string good = test::BookingLines(document);
  for (const Case& c : cases) {
    std::string text = good;
    const size_t at = text.find(c.from + "\r\n");
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    std::string error;
    EXPECT_FALSE(ParseBookingFile(test::WithEndMark(text), error)) << c.to;
    // WithEndMark makes a fresh end mark for the edited text, so each refusal must be about the
    // value and not about the end mark.
    EXPECT_EQ(error.find("end mark"), std::string::npos) << c.to << ": " << error;
  }
}

// Every line ends with CR LF: a CR or LF of its own would be a line end to other readers.
TEST(BookingFileTest, ALineEndOtherThanCrLfIsRefusedWithItsLine) {
  const std::string lines = test::BookingLines({});
  for (const std::string end : {"\r", "\n"}) {
    std::string text = lines;
    text.insert(text.find("Deich"), end);
    std::string error;
    EXPECT_FALSE(ParseBookingFile(test::WithEndMark(text), error));
    const auto line = static_cast<unsigned>(std::count(lines.begin(), lines.begin() + lines.find("Deich"), '\n') + 1);
    EXPECT_EQ(error, Format("line %u ends without CR LF: the file is damaged", line));
  }
}

// A file cut short anywhere, by a crash while it was written, is never read as a file
// with fewer lines: only the whole file passes.
TEST(BookingFileTest, AFileCutAtAnyLengthIsRefusedUnlessWhole) {
  test::Document document;
  document.prepayments = {1, 12};
  document.bookings = {{-1, 234.57}, {1, 1234.56}, {2, 100.00}, {-7, 25.00}};
  const std::string text = test::BookingFileText(document);
  // Every prefix from 0 bytes up to one byte short must fail with the same incomplete-file error.
  for (size_t length = 0; length < text.size(); ++length) {
    std::string error;
    EXPECT_FALSE(ParseBookingFile(text.substr(0, length), error)) << length;
    EXPECT_EQ(error, "the file does not end with its end mark: it is incomplete") << length;
  }
  std::string error;
  const auto whole = ParseBookingFile(text, error);
  ASSERT_TRUE(whole) << error;
  EXPECT_EQ(whole->bookings.size(), 4u);
  // An end mark that counts other bytes than those before it, or is not the last line.
  for (const std::string& wrong : {test::BookingLines(document) + "__ENDE=1\r\n", text + "X=1\r\n",
                                   text.substr(0, text.size() - 2)}) {
    EXPECT_FALSE(ParseBookingFile(wrong, error));
    EXPECT_EQ(error, "the file does not end with its end mark: it is incomplete");
  }
}

}  // namespace
}  // namespace qv
