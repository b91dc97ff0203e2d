/*
 * Runs the purchase-row form for a large order id against the catalogues that Fill adds, and
 * checks what the form shows, refuses, saves and deletes. SetUp inserts the order as "A-1" and
 * installs a kind-0 fee ordinance and an order context through global setters. It then loads the
 * store for that order and empties the log. Run shows the form, runs a script inside it, cancels
 * unless the script ended the form itself, and returns the form's result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc/LVKaufArtikelDialog.h"
#include "calc/tests/KaufArtikelFixture.h"
#include "calc/tests/OfficeFormTest.h"
#include "controls/UIDBCombo.h"
#include "controls/UITable.h"
#include "engine/AuftragKontext.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "forms/UIInputError.h"

namespace qv::test {
namespace {

// 16777258 needs more than 24 bits, so the queries below check that the whole id is stored.
constexpr int32_t kLargeOrder = (1 << 24) + 42;

class LVKaufArtikelDialogTest : public OfficeFormTest, public KaufArtikelKataloge {
 protected:
  // The form descriptions are loaded once for the whole suite.
  static void SetUpTestSuite() {
    OfficeFormTest::SetUpTestSuite();
    ASSERT_EQ(LoadUIDescription(QV_CALC_KAUFARTIKEL_FORMS), 0);
  }

  void SetUp() override {
    OfficeFormTest::SetUp();
    Fill();
    Insert("INSERT INTO QVAuftrag (ID, Nummer, Abschnitt) VALUES (?, 'A-1', 0)", {int64_t{kLargeOrder}});
    descriptor.ordinanceKind = 0;
    SetFeeOrdinance(&descriptor);
    kontext.SetAuftrag("A-1");
    SetAuftragKontext(&kontext);
    store.Load(kLargeOrder, 1);
    SetKopfKurztext(false);
    TakeLog();
  }
  // The ordinance and the context are members, so the global pointers to them are cleared before
  // the fixture is destroyed.
  void TearDown() override {
    SetAuftragKontext(nullptr);
    SetFeeOrdinance(nullptr);
    OfficeFormTest::TearDown();
  }

  // An article id of 0 leaves the row without an article, which saving reports as incomplete.
  static std::unique_ptr<CKaufArtikel> Row(int32_t artikelId, const char* position) {
    auto row = std::make_unique<CKaufArtikel>();
    if (artikelId) {
      EXPECT_TRUE(row->SetArtikel(artikelId));
    }
    row->position = position;
    row->ComputeNetto();
    return row;
  }
  // Runs the form with the script, then cancels it unless the script ended it; answers
  // the form's result.
  int Run(const std::function<void(CLVKaufArtikelDialog&)>& script, bool scriptEnds = false) {
    Scripted<CLVKaufArtikelDialog> dialog;
    dialog.whenShown = [&] {
      script(dialog);
      // Ends the form with 2, the cancel result, unless the script already closed it.
      if (!scriptEnds) dialog.EndForm(2);
    };
    return dialog.RunFormModal("LVKaufArtikel", nullptr);
  }
  // Counts the rows of a table, with an optional WHERE after its name.
  static int Count(const std::string& condition) {
    return std::stoi(Query("SELECT count(*) FROM " + condition));
  }

  FeeOrdinanceDescriptor descriptor;
  CAuftragKontext kontext;
};

// The stored row is listed, the first catalogue is the DM one, and the header's short-text flag
// shows as set. The article column's combo binds that catalogue's id as a parameter instead of
// writing it into its SQL.
TEST_F(LVKaufArtikelDialogTest, OpeningShowsTheStoredRowsAndFiltersArticlesByTheFirstCatalogue) {
  CKaufArtikel stored;
  ASSERT_TRUE(stored.SetArtikel(euroArtikel));
  stored.position = "1";
  ASSERT_TRUE(stored.Save(kLargeOrder, 1, false));
  SetKopfKurztext(true);
  Run([&](CLVKaufArtikelDialog& dialog) {
    EXPECT_EQ(dialog.GetRecordBuffer().GetRecordCount(), 1);
    EXPECT_EQ(dialog.GetCurrentLV(), dmCatalogue);
    BOOL kurztext = FALSE;
    EXPECT_EQ(dialog.GetChildBool(CLVKaufArtikelDialog::kKurztext, kurztext), 0);
    EXPECT_TRUE(kurztext);
    auto* table = dynamic_cast<CUITable*>(dialog.FindChild(CLVKaufArtikelDialog::kTableWindowId));
    ASSERT_NE(table, nullptr);
    auto* articles = dynamic_cast<CUIDBCombo*>(
        table->GetColumnSlot(table->GetColOfFieldId(CKaufArtikelRecBuf::kFieldArtikel))->control);
    ASSERT_NE(articles, nullptr);
    EXPECT_EQ(articles->GetWhereClause().sql, "lvID = ?");
    ASSERT_EQ(articles->GetWhereClause().params.size(), 1u);
    EXPECT_EQ(std::get<int64_t>(articles->GetWhereClause().params[0]), dmCatalogue);
  });
}

// The row's DM article shows its price in euro, 10.00, together with its name and sums.
TEST_F(LVKaufArtikelDialogTest, EditingARowShowsItsCataloguePriceTextAndTheSums) {
  CKaufArtikel stored;
  ASSERT_TRUE(stored.SetArtikel(dmArtikel));
  stored.position = "1";
  ASSERT_TRUE(stored.Save(kLargeOrder, 1, false));
  Run([&](CLVKaufArtikelDialog& dialog) {
    ASSERT_EQ(dialog.GetRecordBuffer().BeginEdit(0), 0);
    EXPECT_EQ(TextOf(dialog, 103), "10.00 \x80");
    EXPECT_EQ(TextOf(dialog, 105), "Pflock");
    EXPECT_EQ(TextOf(dialog, 110), "10.00 \x80");
    EXPECT_EQ(TextOf(dialog, 112), "5.00 \x80");
  });
}

// A row's quantity and discount count (calc/FieldSigns.h): "-3" typed into either is the
// column's input error, and the row keeps its 1 article at no discount.
TEST_F(LVKaufArtikelDialogTest, AQuantityOrDiscountBelowZeroIsRefusedAndTheRowKeepsItsValues) {
  CKaufArtikel stored;
  ASSERT_TRUE(stored.SetArtikel(euroArtikel));
  stored.position = "1";
  ASSERT_TRUE(stored.Save(kLargeOrder, 1, false));
  Run([&](CLVKaufArtikelDialog& dialog) {
    CKaufArtikelRecBuf& buffer = dialog.GetRecordBuffer();
    ASSERT_EQ(buffer.BeginEdit(0), 0);
    for (const int32_t field : {CKaufArtikelRecBuf::kFieldAnzahl, CKaufArtikelRecBuf::kFieldRabatt}) {
      SCOPED_TRACE(field);
      SetInputErrorText("");
      EXPECT_LT(buffer.SetValue(field, CFeldInhalt("-3")), 0);
      EXPECT_EQ(GetInputErrorText(), "Zahl ausserhalb des Wertebereichs");
    }
    EXPECT_EQ(buffer.GetRows().At(0).anzahl, 100);
    EXPECT_EQ(buffer.GetRows().At(0).rabatt, 0);
  });
}

// The row without an article is skipped and reported by its row number, and the other two rows are
// saved. The frame gets one posted message, a Rechnungsansatz row exists, and the header is not
// left marked as changed.
TEST_F(LVKaufArtikelDialogTest, SavingWithAnIncompleteRowInTheMiddleSavesTheOthersAndNamesIt) {
  Run([&](CLVKaufArtikelDialog& dialog) {
    CKaufArtikelListe& rows = dialog.GetRecordBuffer().GetRows();
    rows.Append(Row(euroArtikel, "1"));
    rows.Append(Row(0, "2"));
    rows.Append(Row(secondEuroArtikel, "3"));
    Command(dialog, CLVKaufArtikelDialog::kCmdSpeichern);
  });
  EXPECT_EQ(Count("QVKaufArtikel WHERE Auftrag = 16777258 AND RechnungsAnsatz = 1"), 2);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"4: Ohne Position oder Artikel nicht gespeichert: Zeile 2"});
  EXPECT_EQ(frame.posted, 1);
  EXPECT_GT(Count("QVRechnungsansatz WHERE \"#Auftrag\" = 16777258"), 0);
  EXPECT_FALSE(IsKopfGeaendert());
}

// Rows are written in entry order, so the lowest id holds "1.10", but the reopened form lists them
// sorted with "1.2" first. The short-text flag set in the form reaches the header.
TEST_F(LVKaufArtikelDialogTest, SavingEveryRowSaysSoSortsTheRowsAndKeepsTheShortTextFlag) {
  SetKopfKurztext(false);
  const int result = Run([&](CLVKaufArtikelDialog& dialog) {
    CKaufArtikelListe& rows = dialog.GetRecordBuffer().GetRows();
    rows.Append(Row(euroArtikel, "1.10"));
    rows.Append(Row(secondEuroArtikel, "1.2"));
    dialog.SetChildBool(CLVKaufArtikelDialog::kKurztext, TRUE);
    Command(dialog, CLVKaufArtikelDialog::kCmdSpeichernSchliessen);
  }, true);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"status: Daten gespeichert"});
  EXPECT_TRUE(GetKopfKurztext());
  EXPECT_EQ(Query("SELECT RechPosition FROM QVKaufArtikel ORDER BY ID"), "1.10");
  Run([&](CLVKaufArtikelDialog& dialog) {
    ASSERT_EQ(dialog.GetRecordBuffer().GetRecordCount(), 2);
    EXPECT_EQ(dialog.GetRecordBuffer().GetRows().At(0).position, CString("1.2"));
  });
}

// The first delete is answered no and keeps both rows. The second is answered yes, deletes the
// marked first row and saves, which leaves position "2".
TEST_F(LVKaufArtikelDialogTest, DeletingMarkedRowsAsksFirstThenDeletesAndSaves) {
  for (const char* position : {"1", "2"}) {
    CKaufArtikel stored;
    ASSERT_TRUE(stored.SetArtikel(euroArtikel));
    stored.position = position;
    ASSERT_TRUE(stored.Save(kLargeOrder, 1, false));
  }
  answers = {kAnswerNo, kAnswerYes};
  Run([&](CLVKaufArtikelDialog& dialog) {
    auto* table = dynamic_cast<CUITable*>(dialog.FindChild(CLVKaufArtikelDialog::kTableWindowId));
    ASSERT_NE(table, nullptr);
    table->SelectRange(CGXRange{1, 1, 1, 1}, false);
    Command(dialog, CLVKaufArtikelDialog::kCmdLoeschen);
    EXPECT_EQ(Count("QVKaufArtikel"), 2);
    table->SelectRange(CGXRange{1, 1, 1, 1}, false);
    Command(dialog, CLVKaufArtikelDialog::kCmdLoeschen);
    EXPECT_EQ(dialog.GetRecordBuffer().GetRecordCount(), 1);
  });
  EXPECT_EQ(Query("SELECT RechPosition FROM QVKaufArtikel"), "2");
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"question: markierte Zeilen wirklich l\xF6schen",
                                                 "question: markierte Zeilen wirklich l\xF6schen",
                                                 "status: Daten gespeichert"}));
}

}  // namespace
}  // namespace qv::test
