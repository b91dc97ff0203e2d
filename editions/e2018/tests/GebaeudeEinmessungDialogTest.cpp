/*
 * Tests the building survey dialog over the 2018 record. The tests cover: the row checks of a
 * store and where they put the focus, the main-building default, edits through CGebaeudeRecBuf,
 * the controls emptied by the second flag, the menu entry, the presets of a new block, inserting
 * and deleting rows, and the rows' invoice texts. Each test writes its block into the store with
 * PutBlock, runs the dialog with a script, and reads the result back with Stored. A row keeps only
 * the id of its text, which lives in the office database's QVRechnungstext table. That table is
 * shown to change only when the block is stored.
 */
#include "editions/common/GebaeudeEinmessungDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/tests/OfficeDatabase.h"
#include "calc/tests/RechParFormTest.h"
#include "controls/UITable.h"
#include "editions/common/tests/PositionDialogFixture.h"
#include "editions/e2018/Descriptor.h"
#include "forms/UIInputError.h"
#include "platform/runtime/Literal.h"

namespace qv::test {
namespace {

using editions::CGebaeudeRecBuf;
// The building survey over the 2018 edition's record.
struct CGebaeudeEinmessungDialog : editions::CGebaeudeEinmessungDialog {
  // Passes the newest building layout, the one the R blocks below are written in.
  CGebaeudeEinmessungDialog() : editions::CGebaeudeEinmessungDialog(edition2018::kNewestGebaeudeLayout) {}
};
using R = edition2018::gebaeudeEinmessung_t;
using namespace qv::literals;

// One table row's input. All zeros is an empty row, and text is the id of a QVRechnungstext row or
// 0 for none.
struct Row {
  int anzahl = 0;
  int wert = 0;
  int haupt = 0;
  int32_t text = 0;
};

class GebaeudeDialogTest : public dialogs::PositionDialogFixture {
 protected:
  static void SetUpTestSuite() {
    PositionDialogFixture::SetUpTestSuite();
    // Loads the building forms once for the whole suite.
    ASSERT_EQ(LoadUIDescription(QV_EDITION2018_GEBAEUDE_FORMS), 0);
  }

  // Texts of the current order: (id, text) pairs.
  void AddTexts(std::string_view values) {
    // The values go into the statement as they stand. Each tuple is (ID, order, Text) in that
    // column order, e.g. (77, 11, 'letzte') for order 11.
    database.Run(R"(INSERT INTO QVRechnungstext (ID, "#Auftrag", Text) VALUES )" + std::string(values));
  }
  // The rows of QVRechnungstext as "id order text".
  std::vector<std::string> Texts() {
    std::vector<std::string> rows;
    // Joins the first three columns with spaces, e.g. "12 11 zweite".
    for (const std::vector<std::string>& row : database.Texts()) rows.push_back(row[0] + " " + row[1] + " " + row[2]);
    return rows;
  }

  // Rows past the given ones stay as a fresh R has them. kUN takes un, kWert53 always takes 53,
  // and the store must accept the block.
  void PutBlock(const std::vector<Row>& rows, int32_t serial = 1, int un = 1) {
    R block;
    for (size_t r = 0; r < rows.size(); ++r) {
      block.SetNumber(R::Row(r, R::kAnzahl), rows[r].anzahl);
      block.SetNumber(R::Row(r, R::kWert), rows[r].wert);
      block.SetNumber(R::Row(r, R::kHauptgebaeude), rows[r].haupt);
      block.SetNumber(R::Row(r, R::kText), rows[r].text);
    }
    block.SetNumber(R::kUN, un);
    block.SetNumber(R::kWert53, 53);
    ASSERT_EQ(store.PutBlock(R::kType, serial, block.Bytes().data(), R::kSize), 0);
  }
  // Reads the block of the given serial into a fresh R for the assertions.
  R Stored(int32_t serial = 1) const {
    R block;
    store.GetBlock(R::kType, serial, block.Bytes().data(), R::kSize);
    return block;
  }
  // Puts the row in edit first, since OnFieldChanged writes to the row in edit, as the test of an
  // edit while another row is read shows. The change's result is not checked here.
  static void Edit(CGebaeudeRecBuf& buffer, int32_t row, int32_t field, const CFeldInhalt& value) {
    ASSERT_EQ(buffer.BeginEdit(row), 0);
    buffer.OnFieldChanged(field, value);
  }
  static CFeldInhalt Text(const char* text) {
    CFeldInhalt value;
    value.SetText(text);
    return value;
  }
  static CFeldInhalt Number(int32_t number) {
    CFeldInhalt value;
    value.SetLong(number);
    return value;
  }
  // Opens the GebaeudeEinmessungDialog form with the given dialog and runs the script inside it.
  void Run(Scripted<CGebaeudeEinmessungDialog>& dialog, const std::function<void()>& script) {
    PositionDialogFixture::Run(dialog, "GebaeudeEinmessungDialog", script);
  }

  // A new office database for each test, which AddTexts and Texts use.
  OfficeDatabase database;
};

TEST_F(GebaeudeDialogTest, RowChecksShowTheirMessageAndGoToTheCell) {
  struct Case {
    std::vector<Row> rows;
    std::string message;  // empty: stored
    ROWCOL row, column;
  };
  // Grid rows count from 1, with row index 0 at grid row 1. So the first case's failing row index
  // 1 is grid row 2, and the third case's row index 3 is grid row 4. Column 3 is where the value
  // checks put the focus, column 2 where the main-building check does.
  const Case cases[] = {
      {{{1, 100, 1}, {2, 0, 0}}, "error: Feld darf nicht leer sein!", 2, 3},
      {{{0, 5000, 0}}, "error: Feld muss leer sein!", 1, 3},
      {{{}, {}, {}, {3, 1000, 4}}, "error: Die Anzahl der Hauptgeb\xE4ude darf die Gesamtanzahl nicht \xFC" "berschreiten!", 4, 2},
      {{{3, 1000, 3}, {}, {1, 10, 1}}, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Removes the block the previous case stored, so each case starts from its own rows.
    store.DeleteBlock(R::kType, -1, false);
    PutBlock(c.rows);
    Scripted<CGebaeudeEinmessungDialog> dialog;
    Run(dialog, [&] {
      // Drops the messages of opening the dialog, so only the store's are compared.
      TakeLog();
      Command(dialog, CRechParDialogBase::kCmdStore);
      const std::vector<std::string> shown = TakeLog();
      if (c.message.empty()) {
        EXPECT_EQ(shown, (std::vector<std::string>{"status: Daten gespeichert"}));
        return;
      }
      EXPECT_EQ(shown, (std::vector<std::string>{c.message}));
      ROWCOL row = 0, column = 0;
      ASSERT_TRUE(Table(dialog).GetCurrentCell(row, column));
      EXPECT_EQ(row, c.row);
      EXPECT_EQ(column, c.column);
      // The focus must be back in the table or one of its child windows.
      const HWND focus = ::GetFocus();
      EXPECT_TRUE(focus == Table(dialog).m_hWnd || ::IsChild(Table(dialog).m_hWnd, focus)) << "control 40 returned";
    });
  }
}

TEST_F(GebaeudeDialogTest, RowsWithBuildingsAndNoMainBuildingGetOneOnLoadAndChange) {
  // Row 0 has three buildings but no main building; row 2 has two main buildings of two.
  PutBlock({{3, 1000, 0}, {}, {2, 500, 2}});
  Scripted<CGebaeudeEinmessungDialog> dialog;
  Run(dialog, [&] {
    CGebaeudeRecBuf& buffer = dialog.GetRecordBuffer();
    ASSERT_EQ(buffer.ReadRecord(0), 0);
    CFeldInhalt haupt;
    ASSERT_EQ(buffer.GetFieldValue(CGebaeudeRecBuf::kFieldHauptgebaeude, haupt), 0);
    // The loaded 0 is shown as 1.
    EXPECT_EQ(haupt.GetLong(), 1);
    ASSERT_EQ(buffer.ReadRecord(1), 0);
    CFeldInhalt empty;
    ASSERT_EQ(buffer.GetFieldValue(CGebaeudeRecBuf::kFieldWert, empty), 0);
    EXPECT_TRUE(empty.IsEmpty()) << "an empty row shows empty cells";
    // Field 140 is not a column of the buffer, so the call returns 1.
    EXPECT_EQ(buffer.GetFieldValue(140, empty), 1) << "no such column";

    // Row 1 gets a value with no count, which the store refuses; row 2's main buildings are set to
    // 0.
    Edit(buffer, 1, CGebaeudeRecBuf::kFieldWert, Number(700));
    Edit(buffer, 2, CGebaeudeRecBuf::kFieldHauptgebaeude, Number(0));
    Command(dialog, CRechParDialogBase::kCmdStore);
  });
  // Row 1 has a value but no building: refused, nothing stored.
  EXPECT_EQ(Stored().GetNumber(R::Row(1, R::kWert)), 0);
  // The 1 shown for row 0 reaches the block only through a successful store.
  EXPECT_EQ(Stored().GetNumber(R::Row(0, R::kHauptgebaeude)), 0);

  // A fresh dialog loads the stored block again, so the refused 700 is gone.
  Scripted<CGebaeudeEinmessungDialog> again;
  Run(again, [&] {
    CGebaeudeRecBuf& buffer = again.GetRecordBuffer();
    Edit(buffer, 2, CGebaeudeRecBuf::kFieldHauptgebaeude, Number(0));
    Command(again, CRechParDialogBase::kCmdStore);
  });
  const R stored = Stored();
  EXPECT_EQ(stored.GetNumber(R::Row(0, R::kHauptgebaeude)), 1);
  // Row 2, set to 0, gets 1 back on the change, and both defaults are now stored; empty row 1
  // stays 0.
  EXPECT_EQ(stored.GetNumber(R::Row(2, R::kHauptgebaeude)), 1);
  EXPECT_EQ(stored.GetNumber(R::Row(1, R::kHauptgebaeude)), 0);
}

TEST_F(GebaeudeDialogTest, AnEditGoesToTheRowInEditAndANumberItCannotHoldIsAnInputError) {
  PutBlock({{3, 1000, 1}});
  Scripted<CGebaeudeEinmessungDialog> dialog;
  Run(dialog, [&] {
    CGebaeudeRecBuf& buffer = dialog.GetRecordBuffer();
    // Row 0 in edit while painting has read row 1.
    ASSERT_EQ(buffer.BeginEdit(0), 0);
    ASSERT_EQ(buffer.ReadRecord(1), 0);
    // The change lands in row 0, the row in edit, not in row 1 that was read last.
    EXPECT_EQ(buffer.OnFieldChanged(CGebaeudeRecBuf::kFieldAnzahl2, Number(7)), 0);
    // Clears the error text so the check below sees only this call's text.
    SetInputErrorText("");
    // 99999 does not fit the field: the result is negative and row 0 keeps its 7.
    EXPECT_LT(buffer.OnFieldChanged(CGebaeudeRecBuf::kFieldAnzahl2, Number(99999)), 0);
    EXPECT_EQ(GetInputErrorText(), "Zahl ausserhalb des Wertebereichs");
    EXPECT_EQ(dialog.GetRecord().GetNumber(R::Row(0, R::kAnzahl2)), 7);
    EXPECT_EQ(dialog.GetRecord().GetNumber(R::Row(1, R::kAnzahl2)), 0);
  });
}

TEST_F(GebaeudeDialogTest, Number2EmptiesAndDisablesControls53To201) {
  // un 0 leaves the second flag off when the dialog opens.
  PutBlock({{1, 100, 1}}, 1, 0);
  Scripted<CGebaeudeEinmessungDialog> dialog;
  Run(dialog, [&] {
    // Window ids are control numbers plus 100, as in HasFocus: 153, 300 and 301 are controls 53,
    // 200 and 201.
    for (int window : {153, 300, 301}) {
      EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, window))) << window;
      EXPECT_EQ(TextOf(dialog, window), "") << window;
    }
    SetText(dialog, 20104, "1");
    // The controls are updated when kCmdNumber2Changed is sent after the text.
    Command(dialog, CGebaeudeEinmessungDialog::kCmdNumber2Changed);
    for (int window : {153, 300, 301}) EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, window))) << window;
    SetText(dialog, 153, "7");
    SetText(dialog, 20104, "0");
    Command(dialog, CGebaeudeEinmessungDialog::kCmdNumber2Changed);
    // Text entered while the flag was on is emptied when it goes back to 0, not only disabled.
    EXPECT_EQ(TextOf(dialog, 153), "");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 153)));
  });
}

TEST(GebaeudeMenuTest, PositionMenuEntry4RunsTheBuildingSurvey) {
  // Index 4 of the 2018 position menu, whose entry must have a factory.
  const auto& entry = edition2018::Descriptor().parameters.positionMenu[4];
  EXPECT_STREQ(entry.caption, "&Einmessung von Geb\xE4uden ... (12.5.1)");
  EXPECT_TRUE(entry.factory);
}

TEST_F(GebaeudeDialogTest, ANewBlockWithoutABuildingValueStartsEmpty) {
  Scripted<CGebaeudeEinmessungDialog> dialog;
  Run(dialog, [&] {
    // With no building value in the order, the new block is not loaded and has no row counts. The
    // header starts with UE 1 and UN 0.
    EXPECT_FALSE(dialog.IsLoaded());
    for (size_t r = 0; r < R::kRows; ++r) EXPECT_FALSE(dialog.GetRecord().IsFieldSet(R::Row(r, R::kAnzahl)));
    EXPECT_EQ(dialog.GetRecord().GetNumber(R::kUE), 1) << "the header's flags";
    EXPECT_EQ(dialog.GetRecord().GetNumber(R::kUN), 0);
  });
}

TEST_F(GebaeudeDialogTest, ANewBlockStartsWithOneBuildingOfTheOrdersBuildingValue) {
  // Order 11 gets a building value of 250000.40 and is made current, so the new block can take it.
  database.Run(R"(UPDATE QVAuftrag SET "Gebäudewert" = 250000.40 WHERE ID = 11)"_cp);
  ASSERT_EQ(database.kontext.SetAuftrag("A-11"), 0);

  Scripted<CGebaeudeEinmessungDialog> dialog;
  Run(dialog, [&] {
    const CPositionRecord& record = dialog.GetRecord();
    EXPECT_EQ(record.GetNumber(R::Row(0, R::kAnzahl)), 1);
    // The .40 is dropped, leaving 250000.
    EXPECT_EQ(record.GetNumber(R::Row(0, R::kWert)), 250000);
    EXPECT_EQ(record.GetNumber(R::Row(0, R::kHauptgebaeude)), 1);
    EXPECT_EQ(record.GetNumber(R::Row(0, R::kText)), 0);
    EXPECT_FALSE(record.IsFieldSet(R::Row(1, R::kAnzahl)));
    CGebaeudeRecBuf& buffer = dialog.GetRecordBuffer();
    ASSERT_EQ(buffer.ReadRecord(0), 0);
    CFeldInhalt value;
    ASSERT_EQ(buffer.GetFieldValue(CGebaeudeRecBuf::kFieldWert, value), 0);
    EXPECT_EQ(value.GetLong(), 250000);
  });
}

TEST_F(GebaeudeDialogTest, InsertingWhileTheLastRowIsFilledAsksAndNoChangesNothing) {
  std::vector<Row> rows;
  // Ten rows with counts 1 to 10 and values 100 to 1000; only the last names text 77.
  for (int r = 0; r < 10; ++r) rows.push_back({r + 1, 100 * (r + 1), 1, r == 9 ? 77 : 0});
  AddTexts("(77, 11, 'letzte')");
  PutBlock(rows);
  Scripted<CGebaeudeEinmessungDialog> dialog;
  Run(dialog, [&] {
    CGebaeudeRecBuf& buffer = dialog.GetRecordBuffer();
    answers = {kAnswerNo};
    TakeLog();
    // Inserting would push row 9 out, so the dialog asks. No returns -1, and row 2 keeps its count
    // 3.
    EXPECT_EQ(buffer.InsertRow(2), -1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"question: Beim Einf\xFCgen geht Zeile 10 verloren, weiter"}));
    EXPECT_EQ(dialog.GetRecord().GetNumber(R::Row(2, R::kAnzahl)), 3);

    answers = {kAnswerYes};
    // Yes empties row 2 and moves the rest down one. Old row 8, with count 9, becomes row 9, and
    // old row 9 is dropped.
    EXPECT_EQ(buffer.InsertRow(2), 0);
    EXPECT_EQ(dialog.GetRecord().GetNumber(R::Row(2, R::kAnzahl)), 0);
    EXPECT_EQ(dialog.GetRecord().GetNumber(R::Row(3, R::kAnzahl)), 3);
    EXPECT_EQ(dialog.GetRecord().GetNumber(R::Row(9, R::kAnzahl)), 9);
    EXPECT_EQ(Texts().size(), 1u) << "the dropped row's text goes only with the store";
    Command(dialog, CRechParDialogBase::kCmdStore);
  });
  // The store deletes text 77, and the last row no longer names it.
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(Stored().GetNumber(R::Row(9, R::kText)), 0);
}

TEST_F(GebaeudeDialogTest, DeletingARowDeletesItsTextWithTheStoreAndEmptiesTheLastRow) {
  AddTexts("(11, 11, 'erste'), (12, 11, 'zweite'), (19, 11, 'letzte')");
  std::vector<Row> rows = {{1, 100, 1, 11}, {2, 200, 1, 12}};
  rows.resize(10);
  rows[9] = {5, 500, 2, 19};
  PutBlock(rows);
  Scripted<CGebaeudeEinmessungDialog> dialog;
  Run(dialog, [&] {
    CGebaeudeRecBuf& buffer = dialog.GetRecordBuffer();
    // Rows move up one: old row 1 becomes row 0, old row 9 becomes row 8, and row 9 is emptied.
    ASSERT_EQ(buffer.DeleteRecord(0), 0);
    EXPECT_EQ(buffer.GetText(0), "zweite");
    EXPECT_EQ(buffer.GetText(8), "letzte");
    EXPECT_EQ(buffer.GetText(9), "");
    Command(dialog, CRechParDialogBase::kCmdStore);
  });
  // Only the deleted row's text 11 goes, and only with the store.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"12 11 zweite", "19 11 letzte"}));
  const R stored = Stored();
  EXPECT_EQ(stored.GetNumber(R::Row(0, R::kText)), 12);
  EXPECT_EQ(stored.GetNumber(R::Row(8, R::kText)), 19);
  // Row 8 keeps old row 9's two main buildings and its text id 19.
  EXPECT_EQ(stored.GetNumber(R::Row(8, R::kHauptgebaeude)), 2);
  for (R::RowField field : {R::kAnzahl, R::kWert, R::kText, R::kHauptgebaeude})
    EXPECT_EQ(stored.GetNumber(R::Row(9, field)), 0) << field;
}

TEST_F(GebaeudeDialogTest, TextsAreWrittenOnlyWithTheirBlock) {
  AddTexts("(11, 11, 'alt'), (12, 11, 'weg')");
  PutBlock({{1, 100, 1, 11}, {2, 200, 1, 12}, {3, 300, 1}});
  const std::vector<std::string> before = Texts();

  // Edited, emptied and new texts, then discarded: the table stays as it was.
  Scripted<CGebaeudeEinmessungDialog> discarded;
  Run(discarded, [&] {
    CGebaeudeRecBuf& buffer = discarded.GetRecordBuffer();
    EXPECT_EQ(buffer.GetText(0), "alt");
    Edit(buffer, 0, CGebaeudeRecBuf::kFieldText, Text("neu"));
    Edit(buffer, 1, CGebaeudeRecBuf::kFieldText, Text(""));
    Edit(buffer, 2, CGebaeudeRecBuf::kFieldText, Text("O'Brien"));
  });
  // Closing without a store leaves all three texts as they were in the table.
  EXPECT_EQ(Texts(), before);

  // Stored: the new text is inserted and its id written into the row, the others follow.
  Scripted<CGebaeudeEinmessungDialog> dialog;
  Run(dialog, [&] {
    CGebaeudeRecBuf& buffer = dialog.GetRecordBuffer();
    Edit(buffer, 0, CGebaeudeRecBuf::kFieldText, Text("neu"));
    Edit(buffer, 1, CGebaeudeRecBuf::kFieldText, Text(""));
    Edit(buffer, 2, CGebaeudeRecBuf::kFieldText, Text("O'Brien"));
    Command(dialog, CRechParDialogBase::kCmdStore);
  });
  // Text 11 is replaced under its own id, text 12 is deleted for the emptied row, and O'Brien is
  // inserted with its quote and gets id 13.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"11 11 neu", "13 11 O'Brien"}));
  const R stored = Stored();
  EXPECT_EQ(stored.GetNumber(R::Row(0, R::kText)), 11);
  EXPECT_EQ(stored.GetNumber(R::Row(1, R::kText)), 0);
  // Row 2 gives 10 + 14 × 2 = 38, so the id fills bytes 38 to 41, low byte first.
  EXPECT_EQ(std::vector<uint8_t>(stored.Bytes().begin() + 38, stored.Bytes().begin() + 42),
            (std::vector<uint8_t>{13, 0, 0, 0}))
      << "the new id at +10 + 14r";
}

TEST_F(GebaeudeDialogTest, AFailedStoreLeavesNoNewText) {
  // With the store full, the block's store fails.
  FillStore();
  Scripted<CGebaeudeEinmessungDialog> dialog;
  Run(dialog, [&] {
    CGebaeudeRecBuf& buffer = dialog.GetRecordBuffer();
    Edit(buffer, 0, CGebaeudeRecBuf::kFieldAnzahl, Number(1));
    Edit(buffer, 0, CGebaeudeRecBuf::kFieldWert, Number(100));
    Edit(buffer, 0, CGebaeudeRecBuf::kFieldText, Text("neu"));
    Command(dialog, CRechParDialogBase::kCmdStore);
    // No id is written into row 0, since no text row was inserted.
    EXPECT_EQ(dialog.GetRecord().GetNumber(R::Row(0, R::kText)), 0);
    EXPECT_EQ(buffer.GetText(0), "neu") << "the text stays in the dialog";
  });
  // The failed store inserted no text row and left no block.
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(store.HasBlock(R::kType, 1));
}

TEST_F(GebaeudeDialogTest, AFailedTextInsertKeepsTheBlockUnstoredWithTheTextCell) {
  // Text inserts fail, so storing row 1's new text fails.
  database.RefuseTextInserts();
  PutBlock({{1, 100, 1}, {2, 200, 1}});
  Scripted<CGebaeudeEinmessungDialog> dialog;
  Run(dialog, [&] {
    Edit(dialog.GetRecordBuffer(), 1, CGebaeudeRecBuf::kFieldText, Text("neu"));
    Edit(dialog.GetRecordBuffer(), 1, CGebaeudeRecBuf::kFieldAnzahl, Number(4));
    TakeLog();
    Command(dialog, CRechParDialogBase::kCmdStore);
    const std::vector<std::string> shown = TakeLog();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("error: ", 0), 0u) << shown[0];
    ROWCOL row = 0, column = 0;
    ASSERT_TRUE(Table(dialog).GetCurrentCell(row, column));
    // The focus goes to the failing text cell: grid row 2 for row index 1, column 6.
    EXPECT_EQ(row, 2u);
    EXPECT_EQ(column, 6u);
  });
  // Row 1's count stays 2 in the store; the 4 was never written.
  EXPECT_EQ(Stored().GetNumber(R::Row(1, R::kAnzahl)), 2);
}

TEST_F(GebaeudeDialogTest, DeletingTheBlockDeletesItsTexts) {
  AddTexts("(11, 11, 'a'), (12, 11, 'b')");
  PutBlock({{1, 100, 1, 11}, {2, 200, 1, 12}});
  Scripted<CGebaeudeEinmessungDialog> dialog;
  Run(dialog, [&] {
    answers = {kAnswerYes};
    Command(dialog, CRechParDialogBase::kCmdDelete);
  });
  // Deleting the block deletes both of its text rows with it.
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(store.HasBlock(R::kType, 1));
}

}  // namespace
}  // namespace qv::test
