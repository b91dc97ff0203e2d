/*
 * Tests the 2008 building setting-out dialog over blocks of type A::kType. PutBlock writes a
 * ten-row record as block 1, and Run opens the dialog on its form and runs a script inside it. The
 * script checks the record, the record buffer's row moves and the logged messages. OfficeDatabase
 * provides the order whose building value a new block starts with. SetUpTestSuite registers the
 * calc classes and loads the 2008 forms once before any test.
 */
#include "editions/e2008/GebaeudeAbsteckungDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calc/CalcRegistration.h"
#include "calc/tests/OfficeDatabase.h"
#include "calc/tests/RechParFormTest.h"
#include "controls/UITable.h"
#include "editions/common/tests/PositionDialogFixture.h"
#include "editions/e2008/PositionRecords.h"
#include "platform/runtime/Literal.h"

namespace qv::test {
namespace {

using CGebaeudeAbsteckRecBuf = editions::CGebaeudeRecBuf;
using edition2008::CGebaeudeAbsteckungDialog;
using A = edition2008::gebaeudeAbsteckung_t;
using namespace qv::literals;

// One table row as PutBlock writes it; members left out stay 0, so {1, 100} leaves word 6 at 0.
struct Row {
  int anzahl = 0;
  int wert = 0;
  int wort6 = 0;
};

class GebaeudeAbsteckungDialogTest : public dialogs::PositionDialogFixture {
 protected:
  static void SetUpTestSuite() {
    PositionDialogFixture::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_EDITION2008_FORMS), 0);
  }

  // Writes row r into A::Row(r, field), then header number 2 (kUN) and amount 2, and stores the
  // image as block 1. Rows past rows.size() keep the record's default bytes. A failing ASSERT
  // returns only from this helper.
  void PutBlock(const std::vector<Row>& rows, int un = 1, int betrag2 = 0) {
    A block;
    for (size_t r = 0; r < rows.size(); ++r) {
      block.SetNumber(A::Row(r, A::kAnzahl), rows[r].anzahl);
      block.SetNumber(A::Row(r, A::kWert), rows[r].wert);
      block.SetNumber(A::Row(r, A::kWort6), rows[r].wort6);
    }
    block.SetNumber(A::kUN, un);
    block.SetNumber(A::kBetrag2, betrag2);
    ASSERT_EQ(store.PutBlock(A::kType, 1, block.Bytes().data(), A::kSize), 0);
  }
  // Fixes the form name so that each test passes only the dialog and its script.
  void Run(Scripted<CGebaeudeAbsteckungDialog>& dialog, const std::function<void()>& script) {
    PositionDialogFixture::Run(dialog, "GebaeudeAbsteckungDialog", script);
  }

  OfficeDatabase database;
};

TEST_F(GebaeudeAbsteckungDialogTest, ANewBlockStartsWithOneBuildingOfTheOrdersValueAndNoText) {
  // Gives order 11 the building value 180000 and selects it as the current order; a new block's
  // first row takes that value.
  database.Run(R"(UPDATE QVAuftrag SET "Gebäudewert" = 180000 WHERE ID = 11)"_cp);
  ASSERT_EQ(database.kontext.SetAuftrag("A-11"), 0);
  Scripted<CGebaeudeAbsteckungDialog> dialog;
  Run(dialog, [&] {
    // No block is stored, so the dialog starts a new one: row 0 is one building of 180000 with
    // text 0 (none), and row 1 is not set.
    const auto& record = dialog.GetRecord();
    EXPECT_EQ(record.GetNumber(A::Row(0, A::kAnzahl)), 1);
    EXPECT_EQ(record.GetNumber(A::Row(0, A::kWert)), 180000);
    EXPECT_EQ(record.GetNumber(A::Row(0, A::kText)), 0);
    EXPECT_FALSE(record.IsFieldSet(A::Row(1, A::kAnzahl)));
  });
}

TEST_F(GebaeudeAbsteckungDialogTest, InsertWithTheLastRowCountedAsksAndNoChangesNothing) {
  std::vector<Row> rows;
  // All ten rows are counted (counts 1 to 10, values 100 to 1000), so inserting a row would push
  // row 10 out.
  for (int r = 0; r < 10; ++r) rows.push_back({r + 1, 100 * (r + 1), 5});
  PutBlock(rows);
  Scripted<CGebaeudeAbsteckungDialog> dialog;
  Run(dialog, [&] {
    CGebaeudeAbsteckRecBuf& buffer = dialog.GetRecordBuffer();
    const std::vector<uint8_t> before(dialog.GetRecord().Bytes().begin(), dialog.GetRecord().Bytes().end());
    // The question gets the answer No; TakeLog first discards earlier messages so that only the
    // question is compared.
    answers = {kAnswerNo};
    TakeLog();
    // A refused insert returns -1. The record bytes, compared with the copy taken above, show that
    // nothing moved.
    EXPECT_EQ(buffer.InsertRow(2), -1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"question: Beim Einf\xFCgen geht Zeile 10 verloren, weiter"}));
    EXPECT_EQ(std::vector<uint8_t>(dialog.GetRecord().Bytes().begin(), dialog.GetRecord().Bytes().end()), before);
  });
}

TEST_F(GebaeudeAbsteckungDialogTest, MovedRowsGetWord6Zero) {
  // Word 6 marks each row (7, 8, 9). After the insert at 1, old row 1 (count 2) sits at row 2 with
  // word 6 cleared.
  PutBlock({{1, 100, 7}, {2, 200, 8}, {3, 300, 9}});
  Scripted<CGebaeudeAbsteckungDialog> dialog;
  Run(dialog, [&] {
    CGebaeudeAbsteckRecBuf& buffer = dialog.GetRecordBuffer();
    const auto& record = dialog.GetRecord();
    ASSERT_EQ(buffer.InsertRow(1), 0);  // rows 1 and 2 move down
    EXPECT_EQ(record.GetNumber(A::Row(0, A::kWort6)), 7) << "a row that stays keeps it";
    EXPECT_EQ(record.GetNumber(A::Row(2, A::kAnzahl)), 2);
    EXPECT_EQ(record.GetNumber(A::Row(2, A::kWort6)), 0);
    EXPECT_EQ(record.GetNumber(A::Row(3, A::kWort6)), 0);
    ASSERT_EQ(buffer.DeleteRecord(0), 0);  // every row moves up
    EXPECT_EQ(record.GetNumber(A::Row(1, A::kAnzahl)), 2);
    // After the delete every row has moved, so word 6 is 0 in all kRows rows, the empty ones too.
    for (size_t row = 0; row < A::kRows; ++row) EXPECT_EQ(record.GetNumber(A::Row(row, A::kWort6)), 0) << row;
  });
}

// In the first case, row 1 has count 3 and no value, so table row 2 is selected. In the second
// case, row 0 has a value with no count, so table row 1 is selected. Table rows count from 1, and
// column 2 is the value.
TEST_F(GebaeudeAbsteckungDialogTest, RowCheckSelectsTheCellAnswersTheTableAndLeavesAmount2) {
  const struct {
    std::vector<Row> rows;
    const char* message;
    ROWCOL row;
  } cases[] = {
      {{{1, 100}, {3, 0}}, "error: Feld darf nicht leer sein!", 2},
      {{{0, 5000}}, "error: Feld muss leer sein!", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Removes the block stored by the previous case before this case stores its own.
    store.DeleteBlock(A::kType, -1, false);
    // Amount 2 is stored as 4711 and shown as 47.11, in hundredths.
    PutBlock(c.rows, 1, 4711);
    Scripted<CGebaeudeAbsteckungDialog> dialog;
    Run(dialog, [&] {
      TakeLog();
      // A failed row check makes ReadRecord return the table control's id.
      EXPECT_EQ(dialog.ReadRecord(), CGebaeudeAbsteckungDialog::kTableControl);
      EXPECT_EQ(TakeLog(), (std::vector<std::string>{c.message}));
      ROWCOL row = 0, column = 0;
      ASSERT_TRUE(Table(dialog).GetCurrentCell(row, column));
      EXPECT_EQ(row, c.row);
      EXPECT_EQ(column, 2u);
      // Number 2 cleared: control 200 goes, amount 2 stays as the header shows it, disabled.
      ::SendMessage(::GetDlgItem(dialog.m_hWnd, 20104), BM_CLICK, 0, 0);
      // Lets the click's messages reach the dialog before its controls are read.
      PumpDialog(dialog.m_hWnd);
      EXPECT_EQ(TextOf(dialog, 300), "");
      EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 300)));
      EXPECT_EQ(TextOf(dialog, 20105), "47.11");
      EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 20105)));
    });
  }
}

}  // namespace
}  // namespace qv::test
