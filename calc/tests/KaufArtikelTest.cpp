/*
 * Tests the purchase-row rules of CKaufArtikel and CKaufArtikelListe: net and unit price
 * arithmetic, position numbering and sorting, title grouping, the quantity-one check and invoice
 * texts. The fixture tests then use the database to take an article, save and load rows, delete by
 * order and build the printed list. Quantities and discounts are in hundredths, so 250 is 2.5
 * pieces and 1000 is 10 %, and amounts are in cents. In the list tests, FindTitel picks the title
 * whose rows later GetTitelArtikel calls index.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calc/KaufArtikel.h"
#include "calc/KaufArtikelDruckliste.h"
#include "calc/KaufArtikelListe.h"
#include "calc/tests/KaufArtikelFixture.h"
#include "data/SqlCursor.h"

namespace qv::test {
namespace {

// Builds an unsaved row with only a position and an item kind, which is all that sorting and the
// title lookups read.
std::unique_ptr<CKaufArtikel> Row(const char* position, int32_t kind = CKaufArtikel::kNormal) {
  auto row = std::make_unique<CKaufArtikel>();
  row->position = position;
  row->postenTyp = kind;
  return row;
}

// Collects the positions in list order so a whole ordering can be compared in one expectation.
std::vector<std::string> Positions(const CKaufArtikelListe& list) {
  std::vector<std::string> positions;
  for (int i = 0; i < list.Count(); ++i) positions.emplace_back(list.At(i).position.GetString());
  return positions;
}

// 2.5 × 10.00 = 25.00, and 10 % off gives 22.50. The reverse computation divides the typed net
// total of 22.50 by 2.5 × 0.9 and gets back 10.00.
TEST(KaufArtikelRules, NetTotalAndTheUnitPriceFromATypedNetTotal) {
  CKaufArtikel row;
  row.anzahl = 250;
  row.rabatt = 1000;
  row.einzelpreis = CBetrag(1000, CBetrag::kEuro);
  row.ComputeNetto();
  EXPECT_EQ(row.netto.GetAmount(), 2250);

  row.einzelpreis = CBetrag(0, CBetrag::kEuro);
  row.netto = CBetrag(2250, CBetrag::kEuro);
  row.ComputeEinzelpreis();
  EXPECT_EQ(row.einzelpreis.GetAmount(), 1000);
}

// At a 100 % discount the reverse computation has nothing to divide by, so the unit price stays at
// 10.00 and the net total is set to 0.
TEST(KaufArtikelRules, AFullDiscountWithATypedNetTotalKeepsTheUnitPrice) {
  CKaufArtikel row;
  row.rabatt = 10000;
  row.einzelpreis = CBetrag(1000, CBetrag::kEuro);
  row.netto = CBetrag(500, CBetrag::kEuro);
  row.ComputeEinzelpreis();
  EXPECT_EQ(row.einzelpreis.GetAmount(), 1000);
  EXPECT_EQ(row.netto.GetAmount(), 0);
}

// A quantity of 0 multiplies as if it were one, so a 7.00 purchase price gives a 7.00 material
// share. 150 is 1.5 pieces, and 12.34 × 1.5 = 18.51.
TEST(KaufArtikelRules, QuantityZeroTakesThePricesAsTheTotals) {
  CKaufArtikel row;
  row.anzahl = 0;
  row.einkaufspreis = CBetrag(700, CBetrag::kEuro);
  row.ComputeMaterial();
  EXPECT_EQ(row.materialanteil.GetAmount(), 700);
  EXPECT_EQ(TimesAnzahl(CBetrag(1234, CBetrag::kEuro), 0).GetAmount(), 1234);
  EXPECT_EQ(TimesAnzahl(CBetrag(1234, CBetrag::kEuro), 150).GetAmount(), 1851);
}

// The last dot-separated part counts up as a number, so "1.9" and "1.09" both become "1.10". An
// empty position starts at "1", and a non-numeric last part is returned unchanged.
TEST(KaufArtikelRules, NextPosition) {
  struct Case {
    const char* input;
    const char* next;
  };
  for (const Case& c : {Case{"1.9", "1.10"}, Case{"1.09", "1.10"}, Case{"2", "3"}, Case{"", "1"},
                        Case{"1.a", "1.a"}, Case{"3.099", "3.100"}}) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(std::string(CKaufArtikel::NextPosition(c.input).GetString()), c.next);
  }
}

// Positions compare part by part as numbers, so "1.10" follows "1.2". Rows with equal positions
// keep their insertion order, so the kinds 0, 2, 3, 1 stay in sequence behind the "0" row.
TEST(KaufArtikelRules, PositionsSortItemByItemAndEqualOnesKeepTheirOrder) {
  CKaufArtikelListe list;
  for (const char* position : {"2", "1.10", "1", "1.2"}) list.Append(Row(position));
  list.SortByPosition();
  EXPECT_EQ(Positions(list), (std::vector<std::string>{"1", "1.2", "1.10", "2"}));

  CKaufArtikelListe equal;
  for (int32_t kind : {0, 2, 3, 1}) equal.Append(Row("1", kind));
  equal.Append(Row("0"));
  equal.SortByPosition();
  std::vector<int32_t> kinds;
  for (int i = 0; i < equal.Count(); ++i) kinds.push_back(equal.At(i).postenTyp);
  EXPECT_EQ(kinds, (std::vector<int32_t>{0, 0, 2, 3, 1}));
}

// FindTitel(n) finds the n-th title, "1" and then "2". GetTitelArtikel(i) counts the rows below
// that title up to the next title, so "2" has no row at index 0, and there is no third title.
TEST(KaufArtikelRules, TitlesAndTheRowsUnderThem) {
  CKaufArtikelListe list;
  list.Append(Row("1", CKaufArtikel::kTitel));
  for (const char* position : {"1.1", "1.2", "1.3"}) list.Append(Row(position));
  list.Append(Row("2", CKaufArtikel::kTitel));
  ASSERT_NE(list.FindTitel(0), nullptr);
  EXPECT_EQ(list.FindTitel(0)->position, CString("1"));
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(list.GetTitelArtikel(i), nullptr);
    EXPECT_EQ(list.GetTitelArtikel(i)->position, CString("1." + std::to_string(i + 1)));
  }
  EXPECT_EQ(list.GetTitelArtikel(3), nullptr);
  EXPECT_EQ(list.FindTitel(1)->position, CString("2"));
  EXPECT_EQ(list.GetTitelArtikel(0), nullptr);
  EXPECT_EQ(list.FindTitel(2), nullptr);
}

// True only if no row is on demand and every non-title row holds quantity 100, one piece; changing
// the second row to 2.50 makes it false.
TEST(KaufArtikelRules, QuantityOneOnlyWithoutAlternativesAndWithQuantitiesOfOne) {
  CKaufArtikelListe list;
  list.Append(Row("1", CKaufArtikel::kTitel));
  list.At(0).anzahl = 300;  // titles do not count
  list.Append(Row("1.1"));
  EXPECT_TRUE(list.AnzahlNurEins());
  list.Append(Row("1.2", CKaufArtikel::kBeiBedarf));
  EXPECT_FALSE(list.AnzahlNurEins());
  list.Remove(2);
  list.At(1).anzahl = 250;
  EXPECT_FALSE(list.AnzahlNurEins());
}

// Without an own text, the invoice text is name and description joined by CR LF, and the short
// form is the first line. Setting a text equal to the derived short text returns false; a
// different text is kept and returns true.
TEST(KaufArtikelRules, AnOwnTextOfTwoLinesGivesItsFirstLineAlone) {
  CKaufArtikel row;
  row.bezeichnung = "Rohr";
  row.beschreibung = "DN 100";
  EXPECT_EQ(row.GetRechnungsText(false), CString("Rohr\r\nDN 100"));
  EXPECT_EQ(row.GetRechnungsText(true), CString("Rohr"));
  EXPECT_FALSE(row.SetRechnungsText("Rohr", true));
  EXPECT_TRUE(row.SetRechnungsText("Eigenes Rohr\r\nzweite Zeile", true));
  EXPECT_EQ(row.GetRechnungsText(true), CString("Eigenes Rohr"));
  EXPECT_EQ(row.GetRechnungsText(false), CString("Eigenes Rohr\r\nzweite Zeile"));
}

// Uses the fixture's catalogues and database, so SetArtikel and Save can read and write article
// rows.
class KaufArtikelTest : public KaufArtikelFixture {};

// For the DM catalogue, the 19.56 DM list price also becomes a unit price of 10.00 in euro, while
// the purchase price stays in DM. An unknown article id returns false, keeps the row's article and
// logs no error.
TEST_F(KaufArtikelTest, TakingAnArticleGivesItsPriceInEuroAndItsPurchasePriceInTheCatalogues) {
  CKaufArtikel row;
  ASSERT_TRUE(row.SetArtikel(dmArtikel));
  EXPECT_EQ(row.lvId, dmCatalogue);
  EXPECT_EQ(row.bezeichnung, CString("Pflock"));
  EXPECT_EQ(row.lvPreis.Format(), CString("19.56 DM"));
  EXPECT_EQ(row.einzelpreis.Format(), CString("10.00 \x80"));
  EXPECT_EQ(row.einkaufspreis.Format(), CString("9.78 DM"));
  EXPECT_FALSE(row.SetArtikel(9999));
  EXPECT_EQ(row.artikelId, dmArtikel);
  EXPECT_TRUE(Errors().empty());
}

// With quantity 2, the stored total is 2 × 19.56 = 39.12 and the material share is 2 × 9.78 =
// 19.56, both in the catalogue's DM. The loaded unit price is in DM and converts back to exactly
// 10.00 in euro.
TEST_F(KaufArtikelTest, ADmCatalogueRowKeepsItsUnitPriceThroughASaveAndALoad) {
  CKaufArtikel row;
  ASSERT_TRUE(row.SetArtikel(dmArtikel));
  row.position = "1";
  row.anzahl = 200;
  row.ComputeMaterial();
  row.ComputeNetto();
  ASSERT_TRUE(row.Save(kOrder, kAnsatz, false));
  EXPECT_GT(row.rowId, 0);
  EXPECT_EQ(Query("SELECT Gesamtpreis, Materialanteil FROM QVKaufArtikel", 2), "39.12|19.56");

  CKaufArtikelListe list;
  ASSERT_EQ(list.LoadForAnsatz(kOrder, kAnsatz), 1);
  CKaufArtikel& loaded = list.At(0);
  EXPECT_EQ(loaded.gesamtpreis.Format(), CString("39.12 DM"));
  CBetrag einzelpreis = loaded.einzelpreis;
  einzelpreis.ToEuro();
  EXPECT_EQ(einzelpreis.Format(), CString("10.00 \x80"));
  EXPECT_EQ(loaded.einkaufspreis.Format(), CString("9.78 DM"));
  EXPECT_EQ(loaded.artikelNummer, CString("P-1"));
  EXPECT_EQ(loaded.konto, 12);
}

// Position and invoice text contain single quotes and SQL fragments, and both the insert and the
// later update must keep them verbatim.
TEST_F(KaufArtikelTest, TextsWithQuotesAreStoredAsTyped) {
  CKaufArtikel row;
  ASSERT_TRUE(row.SetArtikel(euroArtikel));
  row.position = "1'2";
  row.rechnungsText = "M\xFCller's Rohr'); DROP TABLE QVKaufArtikel; --";
  ASSERT_TRUE(row.Save(kOrder, kAnsatz, false));
  row.rechnungsText += " neu";
  ASSERT_TRUE(row.Save(kOrder, kAnsatz, false));
  CKaufArtikelListe list;
  ASSERT_EQ(list.LoadForAnsatz(kOrder, kAnsatz), 1);
  EXPECT_EQ(list.At(0).position, CString("1'2"));
  EXPECT_EQ(list.At(0).rechnungsText, CString("M\xFCller's Rohr'); DROP TABLE QVKaufArtikel; -- neu"));
}

// 16777258 is 2^24 + 42. A row saved under the plain order id shares the large id's low 24 bits,
// so loads, saves and deletes for the large id must leave that row alone.
TEST_F(KaufArtikelTest, AnOrderIdOf2To24OrMoreLoadsSavesAndDeletesTheSameRows) {
  constexpr int32_t kLarge = (1 << 24) + kOrder;
  CKaufArtikel other;
  ASSERT_TRUE(other.SetArtikel(euroArtikel));
  other.position = "9";
  ASSERT_TRUE(other.Save(kOrder, kAnsatz, false));  // the large id's low 24 bits

  CKaufArtikelListe list;
  for (const char* position : {"2", "1"}) {
    auto row = Row(position);
    ASSERT_TRUE(row->SetArtikel(euroArtikel));
    list.Append(std::move(row));
  }
  // SaveAll writes both rows, and the load returns them sorted by position even though "2" was
  // appended first.
  ASSERT_TRUE(list.SaveAll(kLarge, kAnsatz));
  CKaufArtikelListe loaded;
  ASSERT_EQ(loaded.LoadForAnsatz(kLarge, kAnsatz), 2);
  EXPECT_EQ(Positions(loaded), (std::vector<std::string>{"1", "2"}));
  loaded.At(0).rabatt = 500;
  ASSERT_TRUE(loaded.At(0).Save(kLarge, kAnsatz, false));
  // A Rabatt of 500 hundredths is stored as 5.
  EXPECT_EQ(Query("SELECT count(*) FROM QVKaufArtikel WHERE Auftrag = 16777258 AND Rabatt = 5"), "1");

  // Deleting by the large id removes only its two rows. The plain order's row is then deleted on
  // its own, which leaves the table empty.
  ASSERT_TRUE(DeleteKaufArtikel(kLarge, kAnsatz));
  EXPECT_EQ(loaded.LoadForAnsatz(kLarge, kAnsatz), 0);
  EXPECT_EQ(loaded.LoadForAnsatz(kOrder, kAnsatz), 1);
  ASSERT_TRUE(loaded.At(0).Delete());
  EXPECT_EQ(Query("SELECT count(*) FROM QVKaufArtikel"), "0");
}

// The title row takes the euro article's texts and the line takes the DM article. The printed line
// shows 3 pieces at 10.00 in euro for 30.00, and the quantity of 3 makes the quantity-one check
// fail.
TEST_F(KaufArtikelTest, ThePrintedListHasTheRowsTextsAndEuroAmounts) {
  CKaufArtikelListe list;
  list.Append(Row("1", CKaufArtikel::kTitel));
  list.Append(Row("1.1"));
  ASSERT_TRUE(list.At(0).SetArtikel(euroArtikel));
  ASSERT_TRUE(list.At(1).SetArtikel(dmArtikel));
  list.At(1).anzahl = 300;
  ASSERT_TRUE(list.SaveAll(kOrder, kAnsatz));

  CKaufArtikelDruckliste printed;
  ASSERT_TRUE(printed.Load(kOrder, kAnsatz));
  ASSERT_EQ(printed.Count(), 2);
  const KaufArtikelPosten* title = printed.FindTitel(0);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->itemType, 1);
  EXPECT_EQ(title->description, "M\xFCller's Rohr\r\nDN 100");
  EXPECT_EQ(title->shortText, "M\xFCller's Rohr");
  const KaufArtikelPosten* line = printed.GetTitelArtikel(0);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->articleNumber, "P-1");
  EXPECT_EQ(line->quantity, 300);
  EXPECT_EQ(line->account, 12);
  EXPECT_EQ(line->unitPrice, 1000);
  EXPECT_EQ(line->totalPrice, 3000);
  EXPECT_EQ(printed.GetTitelArtikel(1), nullptr);
  EXPECT_FALSE(printed.AnzahlNurEins());
}

}  // namespace
}  // namespace qv::test
