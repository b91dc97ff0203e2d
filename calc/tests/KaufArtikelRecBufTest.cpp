/*
 * Exercises CKaufArtikelRecBuf and ReadKaufArtikelImport on the catalogues of KaufArtikelFixture.
 * Store saves rows straight through CKaufArtikel, and buffer.Load reads them back under the same
 * order and calculation. Choose appends a row and sets its article field, as the table does. Field
 * reads one field's text of one record. Import passes a callback that supplies a fresh row for
 * every line after the first and returns the messages that were raised. Quantities are hundredths:
 * 100 shows as "1.00".
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calc/KaufArtikelImport.h"
#include "calc/KaufArtikelRecBuf.h"
#include "calc/tests/KaufArtikelFixture.h"
#include "engine/EngineServices.h"
#include "platform/mfc/Wnd.h"

namespace qv::test {
namespace {

class KaufArtikelRecBufTest : public KaufArtikelFixture {
 protected:
  // A stored row of the article at the position.
  void Store(int32_t artikelId, const char* position, int32_t anzahl = 100) {
    // The material is computed before Save, so the stored row carries it.
    CKaufArtikel row;
    ASSERT_TRUE(row.SetArtikel(artikelId));
    row.position = position;
    row.anzahl = anzahl;
    row.ComputeMaterial();
    ASSERT_TRUE(row.Save(kOrder, kAnsatz, false));
  }
  // Chooses the article in a new last row, as the table's article column does.
  void Choose(int32_t artikelId) {
    // Inserting at GetRecordCount appends the row at the end.
    ASSERT_EQ(buffer.InsertRecord(buffer.GetRecordCount()), 0);
    CFeldInhalt value;
    value.SetKey(artikelId);
    buffer.SetValue(CKaufArtikelRecBuf::kFieldArtikel, value);
  }
  std::string Field(int32_t record, int32_t fieldId) {
    CFeldInhalt value;
    EXPECT_EQ(buffer.ReadRecord(record), 0);
    EXPECT_EQ(buffer.GetFieldValue(fieldId, value), 0);
    return value.GetText().GetString();
  }
  // Reads the import lines into a new row; the rows filled, or the messages when none was.
  std::vector<std::string> Import(const std::string& description, std::vector<CKaufArtikel>& rows) {
    // The first line fills rows[0]. The unique_ptrs keep each returned row in place while more are
    // added, and the rows are copied behind rows[0] afterwards.
    rows.assign(1, CKaufArtikel());
    std::vector<std::unique_ptr<CKaufArtikel>> added;
    ReadKaufArtikelImport(CString(description), euroCatalogue, rows[0], [&](const CKaufArtikel&) -> CKaufArtikel& {
      added.push_back(std::make_unique<CKaufArtikel>());
      return *added.back();
    });
    for (const auto& row : added) rows.push_back(*row);
    return Errors();
  }

  CWnd dialog;
  // Members are built in the order they are declared, so `dialog` exists before the buffer that
  // takes it.
  CKaufArtikelRecBuf buffer{nullptr, dialog};
};

TEST_F(KaufArtikelRecBufTest, APackageArticleFillsItsRowAndAppendsATitleRow) {
  const int32_t foreign = Insert("INSERT INTO QVLeistungsverzeichnisse (lvName, bEuro) VALUES ('Fremd', 1)");
  AddArtikel(foreign, "F-1", "Fremdrohr", "", "7.50", "3.00", 20);
  const int32_t package =
      AddArtikel(euroCatalogue, "PK", "Paket", "@Fremd:F-1,2,NORMAL;\r\nR-2,1,\xFC" "berschrift;", "0", "0", 0);
  buffer.SetCurrentLV(euroCatalogue);
  Choose(package);

  ASSERT_EQ(buffer.GetRecordCount(), 2);
  const CKaufArtikel& first = buffer.GetRows().At(0);
  EXPECT_EQ(first.artikelNummer, CString("F-1"));
  EXPECT_EQ(first.lvId, foreign);
  EXPECT_EQ(first.position, CString("1"));
  EXPECT_EQ(Field(0, CKaufArtikelRecBuf::kFieldAnzahl), "2.00");
  EXPECT_EQ(Field(0, CKaufArtikelRecBuf::kFieldNetto), "15.00 \x80");
  const CKaufArtikel& title = buffer.GetRows().At(1);
  EXPECT_EQ(title.artikelNummer, CString("R-2"));
  EXPECT_EQ(title.postenTyp, CKaufArtikel::kTitel);
  EXPECT_EQ(title.position, CString("2"));
  EXPECT_TRUE(Errors().empty());
}

// Field 146 is skipped. In a title row every other field shows empty. Only Vergleich, Ertrag and
// Material stay writable (-1), while the rest answer 1. The sum holds only row 0's 1 × 25.00.
TEST_F(KaufArtikelRecBufTest, ATitleRowShowsEmptyAmountsIsReadOnlyThereAndCountsInNoSum) {
  Store(euroArtikel, "1");
  Store(secondEuroArtikel, "2");
  ASSERT_EQ(buffer.Load(kOrder, kAnsatz), 2);
  buffer.GetRows().At(1).postenTyp = CKaufArtikel::kTitel;
  for (int32_t field = CKaufArtikelRecBuf::kFieldAnzahl; field <= CKaufArtikelRecBuf::kFieldMaterial; ++field) {
    if (field == 146) continue;
    SCOPED_TRACE(field);
    EXPECT_EQ(Field(1, field), "");
    const bool readOnly = field != CKaufArtikelRecBuf::kFieldVergleich && field != CKaufArtikelRecBuf::kFieldErtrag &&
                          field != CKaufArtikelRecBuf::kFieldMaterial;
    EXPECT_EQ(buffer.GetFieldAccess(field), readOnly ? 1 : -1);
  }
  EXPECT_EQ(Field(0, CKaufArtikelRecBuf::kFieldEinzelpreis), "25.00 \x80");
  EXPECT_EQ(buffer.GetFieldAccess(CKaufArtikelRecBuf::kFieldEinzelpreis), -1);
  EXPECT_EQ(buffer.ComputeSums().netto.Format(), CString("25.00 \x80"));
}

// The DM row keeps its own currency in the row but counts in euro in the sums. Net is 19.56 DM
// (10.00) + 2 × 25.00 = 60.00. Material is 9.78 DM (5.00) + 2 × 10.00 = 25.00. Ertrag is 60.00 −
// 25.00 = 35.00.
TEST_F(KaufArtikelRecBufTest, SumsAreInEuro) {
  Store(dmArtikel, "1");
  Store(euroArtikel, "2", 200);
  ASSERT_EQ(buffer.Load(kOrder, kAnsatz), 2);
  EXPECT_EQ(buffer.GetRows().At(0).netto.Format(), CString("19.56 DM"));
  const CKaufArtikelRecBuf::Summen sums = buffer.ComputeSums();
  EXPECT_EQ(sums.netto.Format(), CString("60.00 \x80"));
  EXPECT_EQ(sums.material.Format(), CString("25.00 \x80"));
  EXPECT_EQ(sums.ertrag.Format(), CString("35.00 \x80"));
}

TEST_F(KaufArtikelRecBufTest, ComparisonWithTheCataloguePrice) {
  Choose(euroArtikel);
  EXPECT_EQ(Field(0, CKaufArtikelRecBuf::kFieldVergleich), "=");
  // A typed price below the catalogue's gives ">", one above gives "<", each followed by the
  // catalogue price. A comma decimal with "EUR" is read as well.
  for (const auto& [typed, shown] : {std::pair{"20.00", "> (25.00 \x80)"}, std::pair{"30,00 EUR", "< (25.00 \x80)"}}) {
    CFeldInhalt value(typed);
    buffer.SetValue(CKaufArtikelRecBuf::kFieldEinzelpreis, value);
    EXPECT_EQ(Field(0, CKaufArtikelRecBuf::kFieldVergleich), shown);
  }
}

// The flag stays set while a row is left and is cleared only when the last row goes. Each delete
// also removes the stored row.
TEST_F(KaufArtikelRecBufTest, DeletingTheLastRowClearsTheArticleLinesPrintedFlag) {
  Store(euroArtikel, "1");
  Store(dmArtikel, "2");
  ASSERT_EQ(buffer.Load(kOrder, kAnsatz), 2);
  SetArtikelAusgegeben(true);
  EXPECT_EQ(buffer.DeleteRecord(0), 0);
  EXPECT_TRUE(IsArtikelAusgegeben());
  EXPECT_EQ(buffer.DeleteRecord(0), 0);
  EXPECT_FALSE(IsArtikelAusgegeben());
  EXPECT_EQ(Query("SELECT count(*) FROM QVKaufArtikel"), "0");
}

TEST_F(KaufArtikelRecBufTest, ARowWhoseDeleteFailsStaysInTheList) {
  Store(euroArtikel, "1");
  ASSERT_EQ(buffer.Load(kOrder, kAnsatz), 1);
  // The trigger makes the delete statement fail. The buffer then answers non-zero, keeps the row
  // and the flag, and raises one message.
  ASSERT_TRUE(CSqlCursor().Execute(
      "CREATE TRIGGER keep BEFORE DELETE ON QVKaufArtikel BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
  SetArtikelAusgegeben(true);
  EXPECT_NE(buffer.DeleteRecord(0), 0);
  EXPECT_EQ(buffer.GetRecordCount(), 1);
  EXPECT_TRUE(IsArtikelAusgegeben());
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(KaufArtikelRecBufTest, NewRowsTakeTheNextPositionAfterTheLastWritten) {
  Choose(euroArtikel);
  EXPECT_EQ(buffer.GetRows().At(0).position, CString("1"));
  // After "4.09" is committed, the next chosen row gets "4.10".
  CFeldInhalt position(CString("4.09"));
  buffer.SetValue(CKaufArtikelRecBuf::kFieldPosition, position);
  EXPECT_EQ(buffer.CommitEdit(0, 1), 0);
  Choose(secondEuroArtikel);
  EXPECT_EQ(buffer.GetRows().At(1).position, CString("4.10"));
  // A row without an article is not taken.
  ASSERT_EQ(buffer.InsertRecord(2), 0);
  // CommitEdit answers negative for a row without an article.
  EXPECT_LT(buffer.CommitEdit(2, 1), 0);
}

TEST_F(KaufArtikelRecBufTest, ImportQuantitiesAreHundredthsRoundedAndCommasOrLettersAreRefused) {
  struct Case {
    const char* quantity;
    int32_t anzahl;  // -1: refused
  };
  // Quantities become hundredths, rounded: "1.15" gives 115, " 2 " is trimmed to 200, and "0.005"
  // gives 1. "1,5" and "1x" are refused with "Keine Anzahl", and the row keeps article 0.
  for (const Case& c : {Case{"1.15", 115}, Case{" 2 ", 200}, Case{"0.005", 1}, Case{"1,5", -1}, Case{"1x", -1}}) {
    SCOPED_TRACE(c.quantity);
    box.calls.clear();
    std::vector<CKaufArtikel> rows;
    const std::string line = std::string("R-1,") + c.quantity + ",NORMAL";
    const std::vector<std::string> errors = Import(line + ";", rows);
    if (c.anzahl < 0) {
      EXPECT_EQ(errors, std::vector<std::string>{"Zeile: 1: " + line + "\nKeine Anzahl"});
      EXPECT_EQ(rows[0].artikelId, 0);
    } else {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(rows[0].anzahl, c.anzahl);
    }
  }
}

TEST_F(KaufArtikelRecBufTest, ImportLinesInErrorAreShownAndSkipped) {
  std::vector<CKaufArtikel> rows;
  const std::vector<std::string> errors =
      Import("@Nirgends:R-1,1,NORMAL;R-9,1,NORMAL;R-1;R-1,1;\nR-2,3,alternativ;R-1,1,NORMAL", rows);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Zeile 1: @Nirgends:R-1,1,NORMAL\nLeistungsverzeichnis nicht gefunden!\nZeile wird ignoriert!",
                        "Zeile 2: R-9,1,NORMAL\nFalsches Format oder Artikel nicht gefunden!\nZeile wird ignoriert!",
                        "Zeile 3: R-1\nKein Artikel angegeben!\nZeile wird ignoriert!",
                        "Zeile 4: R-1,1\nFalsches Format!\nZeile wird ignoriert!",
                        "Zeile 6: R-1,1,NORMAL\nFalsches Format!\nZeile wird ignoriert!"}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].artikelNummer, CString("R-2"));
  EXPECT_EQ(rows[0].postenTyp, CKaufArtikel::kAlternativ);
  EXPECT_EQ(rows[0].anzahl, 300);
  EXPECT_EQ(rows[0].netto.GetAmount(), 0);
}

}  // namespace
}  // namespace qv::test
