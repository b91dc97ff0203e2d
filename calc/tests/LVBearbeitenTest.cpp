/*
 * Drives the catalogue editor form through its commands and checks the record buffer's table rows,
 * the stored QVArtikel rows and the logged messages. Open attaches the form and pumps its
 * messages. After that, Command, SelectRow and the detail script act as the user. Every command
 * that edits an article goes through RunDetailDialog, which counts its runs, so a test can tell
 * whether the article form opened at all. Amounts are shown in the chosen catalogue's currency and
 * stored as plain numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calc/ArtikelRecBuf.h"
#include "calc/DetailDialog.h"
#include "calc/LVArtikel.h"
#include "calc/LVBearbeitenDialog.h"
#include "calc/LVWaehrung.h"
#include "calc/tests/OfficeFormTest.h"
#include "controls/UITable.h"

namespace qv::test {
namespace {

// The editor with an article form that runs the test's script (none: cancelled).
class ScriptedEditor : public CLVBearbeitenDialog {
 public:
  // The count goes up before the form runs, so a refused command leaves detailRuns at 0. Without a
  // script the form ends with 2, the cancel result.
  int RunDetailDialog(CLVArtikel& article) override {
    ++detailRuns;
    Scripted<CDetailDialog> dialog(article);
    dialog.whenShown = [&] {
      if (detail)
        detail(dialog);
      else
        dialog.EndForm(2);
    };
    return dialog.RunFormModal("ArtikelBearbeiten", this);
  }
  std::function<void(CDetailDialog&)> detail;
  int detailRuns = 0;
};

class LVBearbeitenTest : public OfficeFormTest {
 protected:
  // Destroys the editor window, if Open created one, before the base tear-down runs.
  void TearDown() override {
    if (editor.m_hWnd) editor.DestroyWindow();
    OfficeFormTest::TearDown();
  }

  // Fills the article form field by field as a user does (leaving a field takes its value
  // over) and confirms it.
  static std::function<void(CDetailDialog&)> Enter(std::vector<std::pair<int, const char*>> fields) {
    // Each field is focused and the messages pumped before its text is set, so moving focus to the
    // next field makes the form take over the previous one.
    return [fields](CDetailDialog& dialog) {
      for (const auto& [id, text] : fields) {
        ::SetFocus(::GetDlgItem(dialog.m_hWnd, id));
        PumpDialog(dialog.m_hWnd);
        ::SetWindowText(::GetDlgItem(dialog.m_hWnd, id), text);
      }
      dialog.SendMessage(WM_COMMAND, IDOK);
    };
  }

  void Open() {
    ASSERT_EQ(editor.AttachDescription("LVBearbeiten", nullptr), 0);
    editor.ShowWindow(SW_SHOW);
    PumpDialog(editor.m_hWnd);
  }
  void Command(UINT id) { RechParFormTest::Command(editor, id); }
  // Control 140 is the article table.
  CUITable& Table() { return *dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(editor.m_hWnd, 140))); }
  void SelectRow(int record) {
    // Table rows are one higher than record indexes, and columns 0 to 5 select the whole row.
    const ROWCOL row = static_cast<ROWCOL>(record + 1);
    Table().SelectRange({row, 0, row, 5, true, false}, false);
  }
  // The table's rows as "number|name|price|account|purchase".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    CArtikelRecBuf& buffer = editor.GetRecordBuffer();
    for (int32_t record = 0; record < buffer.GetRecordCount(); ++record) {
      buffer.ReadRecord(record);
      std::string row;
      // Fields 141 to 145 are number, name, price, account and purchase price, in that order.
      for (int32_t field = 141; field <= 145; ++field) {
        CFeldInhalt value;
        buffer.GetFieldValue(field, value);
        row += (field == 141 ? "" : "|") + std::string(value.GetText().GetString());
      }
      rows.push_back(row);
    }
    return rows;
  }
  static std::vector<std::string> Stored() {
    // Gives one '|'-joined line per stored article in id order, with prices as stored numbers.
    return Column(
        "SELECT artikelID || '|' || lvID || '|' || Artikelnummer || '|' || Bezeichnung || '|' || Beschreibung || '|' "
        "|| Einzelpreis || '|' || Konto || '|' || Einkaufspreis FROM QVArtikel ORDER BY artikelID");
  }
  // Catalogue 1 "Bau" in euro with two articles, catalogue 2 "Alt" in DM with one.
  static void AddCatalogues() {
    Sql("INSERT INTO QVLeistungsverzeichnisse (lvID, lvName, bEuro) VALUES (1, 'Bau', 1), (2, 'Alt', 0)");
    Sql("INSERT INTO QVArtikel (artikelID, lvID, Artikelnummer, Bezeichnung, Beschreibung, Einzelpreis, Konto, "
        "Einkaufspreis) VALUES (5, 1, 'B2', 'Rohr', '', 12.5, 4, 8), (6, 1, 'A1', 'Stein', '', 3, 7, 1.25), "
        "(7, 2, 'X', 'Pflock', '', 19.56, 0, 0)");
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    // Keeps only error lines, without their "error: " prefix.
    for (const std::string& line : log)
      if (line.rfind("error: ", 0) == 0) errors.push_back(line.substr(7));
    return errors;
  }

  ScriptedEditor editor;
};

// Articles are listed by number, so A1 (id 6) comes before B2 (id 5). After control 1 switches to
// catalogue 2, UpdateData for 101 lists that catalogue's article in DM.
TEST_F(LVBearbeitenTest, TheFirstCatalogueIsChosenAndItsArticlesListedByNumberInItsCurrency) {
  AddCatalogues();
  Open();
  int32_t chosen = -1;
  editor.GetChildNumber(1, chosen);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A1|Stein|3.00 \x80|7|1.25 \x80", "B2|Rohr|12.50 \x80|4|8.00 \x80"}));
  // Choosing another catalogue in control 1 lists its articles.
  editor.SetChildNumber(1, 2);
  editor.UpdateData(TRUE, 101);
  EXPECT_EQ(Rows(), std::vector<std::string>{"X|Pflock|19.56 DM|0|0.00 DM"});
}

// With no catalogue, control 1 reads 0, and the new command logs an error without opening the
// article form.
TEST_F(LVBearbeitenTest, WithoutCataloguesNothingIsListedAndNewArticlesAreRefused) {
  Open();
  int32_t chosen = -1;
  editor.GetChildNumber(1, chosen);
  EXPECT_EQ(chosen, 0);
  EXPECT_TRUE(Rows().empty());
  Command(CLVBearbeitenDialog::kCmdNeu);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Erst ein Leistungsverzeichnis ausw\xE4hlen"});
  EXPECT_EQ(editor.detailRuns, 0);
}

// A catalogue without articles has no row to change, so no form opens and nothing is logged.
TEST_F(LVBearbeitenTest, ChangeOnAnEmptyCatalogueDoesNothing) {
  Sql("INSERT INTO QVLeistungsverzeichnisse (lvID, lvName, bEuro) VALUES (3, 'Leer', 1)");
  Open();
  Command(CLVBearbeitenDialog::kCmdAendern);
  EXPECT_EQ(editor.detailRuns, 0);
  EXPECT_TRUE(log.empty());
}

// The typed 19.56 DM is stored as 10 in the euro catalogue. The new row takes id 8 from the
// insert, after the existing ids 5 to 7, and the quotes in name and description are stored as
// typed. Reloading catalogue 1 lists the new article third.
TEST_F(LVBearbeitenTest, ANewArticleTakesItsIdFromTheInsertAndAQuotedNameRoundTrips) {
  AddCatalogues();
  Open();
  editor.detail = Enter({{101, "C3"}, {102, "M\xFCller's Rohr"}, {103, "x' OR '1'='1"}, {104, "19.56 DM"},
                         {105, "-100"}, {106, "2.00 \x80"}});
  Command(CLVBearbeitenDialog::kCmdNeu);
  // The euro catalogue takes the DM price converted.
  EXPECT_EQ(Stored().back(), "8|1|C3|M\xFCller's Rohr|x' OR '1'='1|10|-100|2");
  ASSERT_EQ(editor.GetRecordBuffer().GetArtikelListe().size(), 3u);
  EXPECT_EQ(editor.GetRecordBuffer().GetArtikelListe().back().artikelId, 8);
  editor.GetRecordBuffer().Load(1);
  EXPECT_EQ(Rows()[2], "C3|M\xFCller's Rohr|10.00 \x80|-100|2.00 \x80");
}

// With nothing selected, the command edits the first row, and here that edit is cancelled. After
// record 1 is selected, the command edits B2, whose stored row has id 5.
TEST_F(LVBearbeitenTest, ChangeEditsTheSelectedArticleElseTheFirstAndCancelKeepsIt) {
  AddCatalogues();
  Open();
  Command(CLVBearbeitenDialog::kCmdAendern);  // cancelled
  EXPECT_EQ(editor.detailRuns, 1);
  SelectRow(1);
  editor.detail = Enter({{102, "Rohr lang"}});
  Command(CLVBearbeitenDialog::kCmdAendern);
  EXPECT_EQ(Rows()[1], "B2|Rohr lang|12.50 \x80|4|8.00 \x80");
  EXPECT_EQ(Stored()[0], "5|1|B2|Rohr lang||12.5|4|8");
  EXPECT_EQ(Rows()[0], "A1|Stein|3.00 \x80|7|1.25 \x80");
}

// The trigger aborts every update. The failed save logs one error, and both the table and the
// stored row keep Stein.
TEST_F(LVBearbeitenTest, AChangeTheDatabaseRefusesKeepsTheOldRow) {
  AddCatalogues();
  Open();
  Sql("CREATE TRIGGER refuse BEFORE UPDATE ON QVArtikel BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
  editor.detail = Enter({{102, "Ziegel"}});
  Command(CLVBearbeitenDialog::kCmdAendern);
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Rows()[0], "A1|Stein|3.00 \x80|7|1.25 \x80");
  EXPECT_EQ(Stored()[1], "6|1|A1|Stein||3|7|1.25");
}

// Article 6 (A1) is used by a purchase row, so deleting it is refused even after a yes. B2 is kept
// on a no and deleted on a yes.
TEST_F(LVBearbeitenTest, AnArticleInUseIsNotDeletedAndKeepsItsRowWhileAFreeOneGoes) {
  AddCatalogues();
  Sql("INSERT INTO QVKaufArtikel (ArtikelID, RechPosition, Auftrag) VALUES (6, '1', 11)");
  Open();
  SelectRow(0);
  answers = {kAnswerYes};
  Command(CLVBearbeitenDialog::kCmdLoeschen);
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Kann nicht gel\xF6scht werden; Artikel wird in bestehenden Ans\xE4tzen benutzt!"});
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Stored().size(), 3u);

  SelectRow(1);
  answers = {kAnswerNo};
  Command(CLVBearbeitenDialog::kCmdLoeschen);
  EXPECT_EQ(Rows().size(), 2u);
  answers = {kAnswerYes};
  Command(CLVBearbeitenDialog::kCmdLoeschen);
  EXPECT_EQ(Rows(), std::vector<std::string>{"A1|Stein|3.00 \x80|7|1.25 \x80"});
  EXPECT_EQ(Column("SELECT artikelID FROM QVArtikel ORDER BY artikelID"), (std::vector<std::string>{"6", "7"}));
}

// An account outside -100 to 99 logs an error naming the value, puts focus back on field 105 and
// keeps the form open, so the script cancels it. The first article then keeps its account of 7.
TEST_F(LVBearbeitenTest, OnlyOfficeAccountsFromMinus100To99AreAccepted) {
  AddCatalogues();
  Open();
  struct Case {
    const char* account;
    bool accepted;
  };
  for (const Case& c : {Case{"100", false}, Case{"-101", false}, Case{"-100", true}, Case{"99", true}}) {
    SCOPED_TRACE(c.account);
    log.clear();
    bool focusedOnAccount = false;
    editor.detail = [&](CDetailDialog& dialog) {
      Enter({{105, c.account}})(dialog);
      if (!c.accepted) {
        PumpDialog(dialog.m_hWnd);
        focusedOnAccount = ::GetFocus() == ::GetDlgItem(dialog.m_hWnd, 105);
        dialog.EndForm(2);
      }
    };
    Command(CLVBearbeitenDialog::kCmdAendern);
    EXPECT_EQ(Errors(), c.accepted ? std::vector<std::string>{}
                                   : std::vector<std::string>{"Ung\xFCltiges Quovel-Konto " + std::string(c.account) +
                                                              "."});
    EXPECT_EQ(focusedOnAccount, !c.accepted);
    EXPECT_EQ(editor.GetRecordBuffer().GetArtikelListe()[0].konto, c.accepted ? std::stoi(c.account) : 7);
  }
}

// Both the close command and the window's close box end the form with 1.
TEST_F(LVBearbeitenTest, CommandEightAndTheCloseBoxEndTheEditorWithOne) {
  for (UINT message : {UINT{WM_COMMAND}, UINT{WM_CLOSE}}) {
    Scripted<CLVBearbeitenDialog> dialog;
    dialog.whenShown = [&] { dialog.PostMessage(message, message == WM_COMMAND ? CLVBearbeitenDialog::kCmdSchliessen : 0); };
    EXPECT_EQ(dialog.RunFormModal("LVBearbeiten", nullptr), 1);
  }
}

// Catalogue 9 does not exist yet, so it counts as DM, and 10.00 in euro becomes 19.56 DM. Once
// inserted it is found as euro, and that answer is kept even after its flag changes.
TEST_F(LVBearbeitenTest, ACatalogueNotFoundCountsAsDMAndIsLookedUpAgain) {
  EXPECT_FALSE(IsEuroLV(9));
  CBetrag amount(1000, CBetrag::kEuro);
  ToLVCurrency(amount, 9);
  EXPECT_EQ(amount.GetCurrency(), CBetrag::kDM);
  EXPECT_EQ(amount.GetAmount(), 1956);
  Sql("INSERT INTO QVLeistungsverzeichnisse (lvID, lvName, bEuro) VALUES (9, 'Neu', 1)");
  EXPECT_TRUE(IsEuroLV(9));
  // A found catalogue's flag is kept for the run.
  Sql("UPDATE QVLeistungsverzeichnisse SET bEuro = 0 WHERE lvID = 9");
  EXPECT_TRUE(IsEuroLV(9));
}

}  // namespace
}  // namespace qv::test
