// Incidental costs: loading, the stored copy, the header's sums and the lines of one
// billing kind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/OemText.h"
#include "engine/NekoListe.h"
#include "engine/tests/EngineTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv::test {
namespace {

// One printed line as the tests compare it: a holds the row's anzahl, b its betrag, k its k, p the
// position number and t the name, in the order Lines fills them; the defaulted == lets EXPECT_EQ
// compare whole vectors.
struct Line {
  int64_t a, b;
  int32_t k;
  std::string p, t;
  bool operator==(const Line&) const = default;
};

// Prints a Line as a tuple, so a failing EXPECT_EQ on Line vectors shows readable values.
std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << "(" << line.a << ", " << line.b << ", " << line.k << ", " << line.p << ", " << line.t << ")";
}

// A free text uses kFreitext as both its art and its key, so every free text shares one key; the
// name fills both name fields and the amount is in cents.
CNekoObject Freitext(const char* name, int64_t cents, int32_t billing = 0) {
  CNekoObject item;
  item.art = item.schluessel = CNekoObject::kFreitext;
  item.abrechnungsart = billing;
  item.name = item.artName = name;
  item.betrag = CBetrag(cents);
  return item;
}

// The key is the group when one is given and the item's own kind otherwise, and gruppiert marks
// the group case. For example, two kind-7 items share key 7 and add up, while kinds 8 and 9 in
// group 3 share key 3 and become one group line.
CNekoObject Item(int32_t art, int32_t gruppe, int32_t anzahl, int64_t cents, const char* nr, const char* name) {
  CNekoObject item;
  item.art = art;
  item.schluessel = gruppe != 0 ? gruppe : art;
  item.anzahl = anzahl;
  item.gruppiert = gruppe != 0;
  item.positionsnr = item.artPositionsnr = nr;
  item.name = item.artName = name;
  item.betrag = CBetrag(cents);
  return item;
}

// Sets incidentalCostSwitch to 1 before the order is added, then makes order A-11 current.
class NekoListeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    descriptor.parameters.incidentalCostSwitch = 1;
    AddOrder();
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
  }

  // Passes first as true only on the first NextRecord call, so each call of Lines starts a new
  // walk; the walk ends at the first false result.
  std::vector<Line> Lines(CNekoListe& liste, int32_t billing) {
    std::vector<Line> lines;
    NekoZeile zeile;
    for (bool first = true; liste.NextRecord(billing, first, zeile); first = false)
      lines.push_back({zeile.anzahl, zeile.betrag, zeile.k, std::string(zeile.positionsnr), std::string(zeile.name)});
    return lines;
  }
};

// Free texts come first, and the two Lichtpausen texts, whatever their case, are combined into one
// line of 1250 + 750 = 2000. Kind 7 then adds up to 100 + 200 = 300 and 2000, and group 3 to 500 +
// 700 = 1200 with k -3 and no quantity. Kinds 3 and 5, and the free text of billing kind 1, give
// no line in kind 0.
TEST_F(NekoListeTest, FreeTextsKindTotalsGroupTotalsAndTheLichtpausenLine) {
  CNekoListe liste;
  liste.Items() = {Freitext("Porto", 420),
                   Item(7, 0, 100, 1000, "K1", "Kopien"),
                   Item(7, 0, 200, 1000, "K1", "Kopien"),
                   Item(8, 3, 100, 500, "G3", "Material"),
                   Item(9, 3, 100, 700, "G3", "Material"),
                   Item(3, 0, 100, 999, "K3", "Auslagen"),
                   Item(5, 0, 100, 999, "K5", "Fahrt"),
                   Freitext("Lichtpausen A0", 1250),
                   Freitext("lichtpause", 750),
                   Freitext("anderswo", 100, 1)};
  const std::vector<Line> expected{{0, 420, 0, "", "Porto"},
                                   {0, 2000, 0, "", "Lichtpausen"},
                                   {300, 2000, 7, "K1", "Kopien"},
                                   {0, 1200, -3, "G3", "Material"}};
  EXPECT_EQ(Lines(liste, 0), expected);
  EXPECT_EQ(Lines(liste, 0), expected);  // a new position walks again
}

// With LP_ZUSAMMEN set to N, a Lichtpausen free text keeps its own name and amount.
TEST_F(NekoListeTest, LichtpausenStayFreeTextsWhenNotCombined) {
  settings["LP_ZUSAMMEN"] = "N";
  CNekoListe liste;
  liste.Items() = {Freitext("Lichtpausen A0", 1250)};
  EXPECT_EQ(Lines(liste, 0), (std::vector<Line>{{0, 1250, 0, "", "Lichtpausen A0"}}));
}

// Group g gets k -g, so the 21st group line ends the walk with -21 and without a fatal text.
TEST_F(NekoListeTest, ManyGroupsInOneBillingKindAreAllPrinted) {
  CNekoListe liste;
  for (int32_t gruppe = 1; gruppe <= 21; ++gruppe) liste.Items().push_back(Item(10 + gruppe, gruppe, 100, 100, "G", "G"));
  const std::vector<Line> lines = Lines(liste, 0);
  EXPECT_EQ(lines.size(), 22u);  // the "Lichtpausen" line and 21 group lines
  EXPECT_EQ(lines.back().k, -21);
  EXPECT_TRUE(fatalTexts.empty());
}

// Each item is stored as one line of |-separated fields. A | inside a text is written as another
// byte, so the fields still split, and the umlaut is converted on saving. On loading, the second
// name comes back as it was given, while the first matches only after OemToAnsiEuro.
TEST_F(NekoListeTest, StoredCopyKeepsItemsWithABarAndUmlautsInTheirTexts) {
  CNekoListe liste;
  liste.Items() = {Freitext("A|B", 420), Item(7, 0, 100, 1000, "K1", "M\x81hle")};
  // The list is a local, so the pointer registered here is cleared again before the test returns.
  SetNekoListe(&liste);
  liste.SaveToAnsatzText();
  // A nonzero id means the save stored a text, and texts.texts holds it under that id.
  const int32_t id = GetKopfNekoText();
  ASSERT_NE(id, 0);
  EXPECT_EQ(texts.texts[id],
            "256|0|0|256|0||A\xA6" "B|4.20 \x80||A\xA6" "B|\n7|0|0|7|100|K1|M\xFChle|10.00 \x80|K1|M\xFChle|\n");

  CNekoListe loaded;
  ASSERT_TRUE(loaded.LoadFromAnsatzText());
  ASSERT_EQ(loaded.Items().size(), 2u);
  CString name = loaded.Items()[0].name;
  OemToAnsiEuro(name);
  EXPECT_EQ(name, "A\xA6" "B");
  EXPECT_EQ(loaded.Items()[0].betrag.GetAmount(), 420);
  EXPECT_EQ(loaded.Items()[1].name, "M\x81hle");
  EXPECT_EQ(loaded.Items()[1].betrag.GetAmount(), 1000);
  EXPECT_EQ(loaded.Items()[1].anzahl, 100);
  SetNekoListe(nullptr);
}

// The row with abgerechnet 1 is not loaded, and the count 2 is kept as anzahl 200. After
// SaveToAnsatzText, LoadNebenkosten(false) still yields 3 items from an empty table, so it reads
// the stored copy; LoadNebenkosten(true) reads the table again and finds nothing.
TEST_F(NekoListeTest, SavedCalculationKeepsItsCopyUntilAReload) {
  Run(R"(INSERT INTO QVNebenkostengruppe (ID, Name, Positionsnr_Rechnung) VALUES (3, 'Material', 'G3'))");
  Run(R"(INSERT INTO QVNebenkostenart (ID, "#Nebenkostengruppe", Name, Positionsnr_Rechnung) VALUES
         (7, NULL, 'Kopien', 'K1'), (8, 3, 'Papier', 'K8'))");
  Run(R"(INSERT INTO QVNebenkosten ("#Auftrag", Datum, abgerechnet, "#Nebenkostenart", "#Abrechnungsart", Anzahl,
         Betrag, Text) VALUES (11, '2024-03-01', 0, 7, 0, 2, 10, NULL), (12, '2024-03-02', 0, 8, 1, 1, 5, NULL),
         (12, '2024-03-03', 0, 256, 0, 1, 4.2, 'Porto'), (11, '2024-03-04', 1, 7, 0, 1, 99, NULL))");
  SetKopfAbschnittBis(1);
  CNekoListe liste;
  liste.LoadNebenkosten(false);
  ASSERT_EQ(liste.Items().size(), 3u);
  const CNekoObject& grouped = liste.Items()[1];
  EXPECT_TRUE(grouped.gruppiert);
  EXPECT_EQ(grouped.schluessel, 3);
  EXPECT_EQ(grouped.name, "Material");
  EXPECT_EQ(grouped.artName, "Papier");
  EXPECT_EQ(liste.Items()[0].anzahl, 200);
  EXPECT_EQ(liste.Items()[2].name, "Porto");

  liste.SaveToAnsatzText();
  Run("DELETE FROM QVNebenkosten");
  liste.LoadNebenkosten(false);
  EXPECT_EQ(liste.Items().size(), 3u);
  liste.LoadNebenkosten(true);
  EXPECT_TRUE(liste.Items().empty());
}

// Kind 3 adds amounts (1000 + 550 = 1550) to the header costs, and kinds 4 and 5 add quantities
// (200 + 150 = 350) to its count. Neither the amounts of kinds 4 and 5 nor the quantities of kind
// 3 count.
TEST_F(NekoListeTest, HeaderSumsOfKindThreeAmountsAndKindFourAndFiveQuantities) {
  CNekoListe liste;
  liste.Items() = {Item(3, 0, 100, 1000, "", ""), Item(3, 0, 100, 550, "", ""), Item(4, 0, 200, 1, "", ""),
                   Item(5, 0, 150, 1, "", "")};
  liste.SetKopfSummen();
  EXPECT_EQ(GetKopfNebenkosten(), 1550);
  EXPECT_EQ(GetKopfNekoAnzahl(), 350);
}

// KMSATZ=0.30 from the GLOBAL section of the file in _INSTALL_DIR comes back as 30. The header
// values come back unchanged for index 0, and index 1 returns false.
TEST_F(NekoListeTest, TravelCostsForTheFirstIndexOnly) {
  TempDir program, installDir;
  ScopedEnv installEnv("_INSTALL_DIR", installDir.Path());
  SetProgramDir(program.Path().c_str());
  WriteBytes(installDir.Path("QVHB1218.INI"), "[GLOBAL]\r\nKMSATZ=0.30\r\n");
  LoadInstallationSection("GLOBAL");
  SetKopfKmKosten(12345);
  SetKopfReisekosten(6789);
  SetKopfFahrten(3);
  Reisekosten werte;
  ASSERT_TRUE(GetReisekosten(0, werte));
  EXPECT_EQ(werte.kmKosten, 12345);
  EXPECT_EQ(werte.reisekosten, 6789);
  EXPECT_EQ(werte.kmSatz, 30);
  EXPECT_EQ(werte.fahrten, 3);
  EXPECT_FALSE(GetReisekosten(1, werte));
}

}  // namespace
}  // namespace qv::test
