/*
 * Tests writing a booking file from a BookingDocument and a FibuKonten. The cases are a golden
 * file for a final invoice, where template pairs land and how long values are cut, a largest file
 * that must stay within the host's 1 MiB, new hand-over ids, the forms chosen for each kind, and
 * the cases that write nothing. The fixture's installation file defines several forms but none
 * under FA, and the fixture books three accounts. Write() writes into the temporary folder and
 * returns the bytes.
 */
#include "engine/BookingFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/AnsatzKopf.h"
#include "engine/FibuKonten.h"
#include "engine/InstallationFile.h"
#include "engine/ScriptVariable.h"
#include "engine/tests/EngineTestSupport.h"
#include "platform/runtime/Format.h"

namespace {

using qv::test::EngineTest;

class BookingFileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetProgramDir(program.Path().c_str());
    std::filesystem::create_directories(program.Path("install"));
    qv::test::WriteBytes(program.Path("install/QVHB1218.INI"),
                         "[GLOBAL]\r\nDEZSEP=.\r\nDEZPKT=,\r\nF\xD6=Formular \xD6RF\r\nFR=Rechnung\r\nF1=Best\xE4tigung\r\n"
                         "F2=Liefer\r\nSS=160\r\n[MG_GLOBAL]\r\nMA/I=Meister;;60.00;0\r\n");
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
    AddOrder();
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    // Fixes today's date so that dates in the file are stable across runs.
    today = {2024, 3, 5};
    SetKopfOeRF(true);
    // Header billing dates of 0 make the golden file show 01.01.2000 as the start and the document
    // date as the end.
    SetKopfAbrechnenVon(0);
    SetKopfAbrechnenBis(0);
    SetKopfUstArt(0);
    // Amounts are in hundredths: accounts -1 and 10 appear as 19.00EUR and 100.00EUR. Account 0,
    // booked with 500, writes no BUCHUNG line in the golden file.
    konten.Buche(-1, 1900, false);
    konten.Buche(10, 10000, false);
    konten.Buche(0, 500, false);
    document.addressId = 7;
    document.shareNumerator = 1;
    document.shareDenominator = 1;
    document.date = CDatum(0).Packed();
    document.kennung = "0123456789abcdef0123456789abcdef";
  }

  // Returns a marker instead of the bytes when WriteBookingFile fails, so comparisons show the
  // failure in their output.
  std::string Write() {
    const std::string target = folder.Path("buchung.PC01");
    if (!WriteBookingFile(target, document, konten)) return "(not written)";
    return qv::test::ReadBytes(target);
  }

  qv::test::TempDir program;
  FibuKonten konten{1, 1, false};
  BookingDocument document;
};

TEST_F(BookingFileTest, GoldenBookingFileOfAFinalInvoiceWithoutNumberOrBillingDates) {
  document.date = 0xF865;  // 05.03.2024
  const std::string lines =
      "KO=HB,18.12.18\r\n"
      "EURO_BUCHUNG=J\r\n"
      "__koformat=%.V,%2N\r\n"
      "ART=Schlu\xDFrechnung\r\n"
      "\xD6RF=J\r\n"
      "FORMULAR=Formular \xD6RF\r\n"
      "AUFTRAG=11\r\n"
      "ADRESSE=7\r\n"
      "ABSCHNITT=" + std::to_string(GetKopfAbschnittVon()) + "\r\n"
      "ABSCHNITTBIS=" + std::to_string(GetKopfAbschnittBis()) + "\r\n"
      "ANTEIL_ZAEHLER=1\r\n"
      "ANTEIL_NENNER=1\r\n"
      "ANTEILIGE_ANTEILE=0.00\r\n"
      "RECHNR=\r\n"
      "ANSATZ=" + std::to_string(GetAnsatzNummer()) + "\r\n"
      "RECHNUNGSANLAGE=0\r\n"
      "ABRECHVON=01.01.2000\r\n"
      "ABRECHBIS=05.03.2024\r\n"
      "RECHDAT=05.03.2024\r\n"
      "UST_ALT=N\r\n"
      "USTSATZ=0\r\n"
      "IST_VZA_NETTO=N\r\n"
      "EURO=" + std::string(GetKopfEuro() ? "J" : "N") + "\r\n"
      "VORANSICHT=N\r\n"
      "ADR_ZWISCHEN=N\r\n"
      "__PF_VZA_NETTO=0.00EUR\r\n"
      "__PF_VZA_UST=0.00EUR\r\n"
      "BUCHUNG=-1,19.00EUR\r\n"
      "BUCHUNG=10,100.00EUR\r\n"
      "__KENNUNG=0123456789abcdef0123456789abcdef\r\n";
  // The end mark counts the bytes before it.
  EXPECT_EQ(Write(), lines + "__ENDE=" + std::to_string(lines.size()) + "\r\n");
  // A successful write leaves no file with the .neu suffix beside the target.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("buchung.PC01.neu")));
}

// The template's pairs stand after the program's own lines and before the prepayments,
// bookings and the id; a value longer than the format holds is cut as the program's own.
TEST_F(BookingFileTest, ExtrasStandBeforeTheBookingsAndLongValuesAreCutAsTheProgramsOwn) {
  // The pairs are added after InitScriptVariables, and the file is written before
  // FreeScriptVariables.
  InitScriptVariables();
  AddBookingExtra("PROJEKT", "Am Deich 12");
  AddBookingExtra("LANG", std::string(300, 'x'));
  const std::string text = Write();
  FreeScriptVariables();
  EXPECT_NE(text.find("ADR_ZWISCHEN=N\r\nPROJEKT=Am Deich 12\r\nLANG=" + std::string(255, 'x') +
                      "\r\n__PF_VZA_NETTO=0.00EUR\r\n"),
            std::string::npos)
      << text;
  EXPECT_LT(text.find("__PF_VZA_NETTO"), text.find("__KENNUNG="));
}

// The most pairs a template may add, each with the longest name and value, beside every
// account booked and a hundred prepayments: the file stays within the 1 MiB the host reads.
TEST_F(BookingFileTest, TheMostExtrasATemplateMayAddFitTheHostsLimit) {
  constexpr size_t kHostLimit = size_t{1} << 20;
  InitScriptVariables();
  // Each name is padded with x to the longest allowed length, and each 300-character value is
  // longer than the file holds, so it gets cut.
  for (size_t pair = 0; pair < kMaxBookingExtras; ++pair) {
    std::string name = qv::Format("N%u", static_cast<unsigned>(pair));
    name.resize(kMaxBookingExtraName, 'x');
    AddBookingExtra(name, std::string(300, 'w'));
  }
  // Every account is booked with -2147483600 and one hundred ids run up to 2147483646, so amounts
  // and ids take close to their widest text.
  for (int32_t account = FibuKonten::kFirst; account <= FibuKonten::kLast; ++account)
    konten.Buche(account, -2147483600, false);
  for (int32_t id = 2147483547; id < 2147483647; ++id) document.vzaIds.push_back(id);
  const std::string text = Write();
  FreeScriptVariables();
  // Each pair needs at least its 255-byte name and cut value plus "=" and the line end, 2*255+3
  // bytes. A larger file therefore shows that every pair was written.
  EXPECT_GT(text.size(), kMaxBookingExtras * (2 * 255 + 3));
  EXPECT_LE(text.size(), kHostLimit);
  // The end mark holds the offset of its own line, which is the count of the bytes before it.
  EXPECT_TRUE(text.ends_with(qv::Format("__ENDE=%u\r\n", static_cast<unsigned>(text.rfind("__ENDE=")))));
}

TEST_F(BookingFileTest, EveryHandOverIdIsNewAndHex) {
  // Two ids drawn one after the other must differ, and each must be 32 lowercase hex digits.
  const std::string first = NewHandOverId(), second = NewHandOverId();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first, second);
}

TEST_F(BookingFileTest, FormsOfKindsFourAndFiveAndTheNumberedPartialInvoice) {
  // Kind 4 writes its own ART text and takes the F1 form, while kind 5 takes the F2 form.
  document.kind = 4;
  EXPECT_NE(Write().find("ART=Auftragsbest\xE4tigung\r\n\xD6RF=J\r\nFORMULAR=Best\xE4tigung\r\n"), std::string::npos);
  document.kind = 5;
  EXPECT_NE(Write().find("\r\nFORMULAR=Liefer\r\n"), std::string::npos);

  document.kind = 2;
  document.number = 4711;
  document.replacedId = 33;
  // Two earlier partials make this the third, so ABSCHLAGSNUMMER is 3. The replaced id appears as
  // LRECH.
  document.earlierPartials = 2;
  // With the flag off, kind 2 takes the FR form and the flag line reads N.
  SetKopfOeRF(false);
  const std::string text = Write();
  EXPECT_NE(text.find("\xD6RF=N\r\nFORMULAR=Rechnung\r\n"), std::string::npos);
  EXPECT_NE(text.find("RECHNR=4711\r\nLRECH=33\r\n"), std::string::npos);
  EXPECT_NE(text.find("ABSCHLAGSNUMMER=3\r\n"), std::string::npos);
}

TEST_F(BookingFileTest, AMissingFormOrAnUnwritableFolderWritesNoBookingFile) {
  document.kind = 3;  // no "FA"
  EXPECT_EQ(Write(), "(not written)");
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Formular FA nicht definiert"}));
  // A failure over a missing form leaves no file with the .neu suffix either.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("buchung.PC01.neu")));

  document.kind = 0;
  // A target inside a missing folder fails. The second error starts with "Create" and the path,
  // which rfind at position 0 checks as a prefix.
  EXPECT_FALSE(WriteBookingFile(folder.Path("fehlt/buchung"), document, konten));
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[1].rfind("Create " + folder.Path("fehlt/buchung") + ": ", 0), 0u);
}

}  // namespace
