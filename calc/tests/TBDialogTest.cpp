/*
 * Tests two block-table dialog templates that keep their data in the current CRechAnsatz.
 * CTBTeilungDialog stores a header record and kMaxRows rows as blocks of one type.
 * CTBTabelleDialog shows its rows in a table whose context menu offers inserting and deleting a
 * row. head_t and row_t give the record layouts, and TeilungDialog puts the header at serial 21,
 * apart from the row blocks. The Teilung tests check which serials a store writes and deletes,
 * that a store fails when any block cannot be written, and how the row buffer shifts rows. The
 * Tabelle test right-clicks a cell and answers the popup menu through a Responder to see which row
 * the delete reaches.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "calc/TBTabelleDialog.h"
#include "calc/TBTeilungDialog.h"
#include "calc/tests/RechParFormTest.h"
#include "controls/UITable.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Input.h"

namespace qv::test {
namespace {

struct head_t : CPositionRecord {
  static constexpr size_t kSize = 24;
  // Offset 0, width 4, stored as a signed number; GetRecord().SetNumber(0, …) in the tests writes
  // this field.
  static constexpr RecordField kLayout[] = {{0, 4, FieldCoding::kSigned, 51}};
  head_t() : CPositionRecord(kSize, kLayout) {}
};

// A row: area first, then a designation.
struct row_t : CPositionRecord {
  static constexpr size_t kSize = 22;
  enum Field : size_t { kArea, kName };
  // The name starts at offset 10 and is 10 bytes long, leaving bytes 4 to 9 and 20 to 21 of the
  // 22-byte record unused.
  static constexpr RecordField kLayout[] = {{0, 4, FieldCoding::kSigned, 142}, {10, 10, FieldCoding::kText, 141}};
  // Fails the build if IsValidLayout rejects the fields for a 22-byte record.
  static_assert(IsValidLayout(kLayout, kSize));
  row_t() : CPositionRecord(kSize, kLayout) {}
};

constexpr int kTeilungType = 31;
constexpr int kHeaderSerial = 21;

// The header goes to a serial of its own, apart from the row blocks 1 to 20.
class TeilungDialog : public CTBTeilungDialog<head_t, row_t> {
 public:
  TeilungDialog() : CTBTeilungDialog(kTeilungType, 1, 1) {}
  // The argument is ignored, so whatever block is asked about, the answer is kHeaderSerial.
  int SerialOfBlock(int) const override { return kHeaderSerial; }
};

class TBTeilungDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCurrentRechAnsatz(&store); }
  void TearDown() override { SetCurrentRechAnsatz(nullptr); }

  static std::vector<int64_t> Areas(TeilungDialog& dialog, size_t count) {
    std::vector<int64_t> areas;
    // Collects the area field of the first count rows, in row order.
    for (size_t row = 0; row < count; ++row) areas.push_back(dialog.GetRows()[row].GetNumber(row_t::kArea));
    return areas;
  }

  CRechAnsatz store;
};

TEST_F(TBTeilungDialogTest, FortyFiveRowsStoreBlocks1To3DeleteTheRestAndReloadTheSameRows) {
  const uint8_t old[1] = {9};
  // Serials 1 to 20 get old one-byte blocks first, so the test can see which ones the store
  // deletes.
  for (int serial = 1; serial <= 20; ++serial) ASSERT_EQ(store.PutBlock(kTeilungType, serial, old, 1), 0);
  TeilungDialog dialog;
  dialog.GetRecord().SetNumber(0, 4711);
  // Rows 0 to 44 get areas 1 to 45 and names "Flst 0" to "Flst 44"; the rows after them stay
  // empty.
  for (int row = 0; row < 45; ++row) {
    dialog.GetRows()[static_cast<size_t>(row)].SetNumber(row_t::kArea, row + 1);
    dialog.GetRows()[static_cast<size_t>(row)].SetText(row_t::kName, "Flst " + std::to_string(row));
  }
  ASSERT_TRUE(dialog.StoreBlock());

  std::vector<int> kept;
  for (int serial = 1; serial <= kHeaderSerial; ++serial)
    if (store.HasBlock(kTeilungType, serial)) kept.push_back(serial);
  // The 45 rows fill serials 1 to 3. The old blocks at serials 4 to 20 are gone, and serial 21
  // holds the header.
  EXPECT_EQ(kept, (std::vector<int>{1, 2, 3, kHeaderSerial}));

  TeilungDialog reloaded;
  ASSERT_TRUE(reloaded.LoadBlock());
  EXPECT_EQ(reloaded.GetRecord().GetNumber(0), 4711);
  // Every row up to kMaxRows is compared byte for byte, the empty rows after row 44 as well.
  for (size_t row = 0; row < TeilungDialog::kMaxRows; ++row) {
    const auto& expected = dialog.GetRows()[row].Bytes();
    const auto& loaded = reloaded.GetRows()[row].Bytes();
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), loaded.begin(), loaded.end())) << row;
  }
  EXPECT_EQ(reloaded.GetRows()[44].GetText(row_t::kName), "Flst 44");
}

TEST_F(TBTeilungDialogTest, AStoreIsASuccessOnlyWhenHeaderAndEveryRowBlockWereWritten) {
  const uint8_t header[1] = {1};
  ASSERT_EQ(store.PutBlock(kTeilungType, kHeaderSerial, header, 1), 0);
  const uint8_t other[1] = {1};
  // Blocks of another type fill the store up to kMaxBlocks, so only the header's replacement can
  // still succeed.
  for (int32_t serial = 1; store.GetBlockCount() < CRechAnsatz::kMaxBlocks; ++serial)
    ASSERT_EQ(store.PutBlock(99, serial, other, 1), 0);
  TeilungDialog dialog;
  dialog.GetRows()[0].SetNumber(row_t::kArea, 5);
  // The header replaces its block; the row block would be the 501st.
  EXPECT_FALSE(dialog.StoreBlock());
  // The row block was not written, and StoreBlock reports failure although the header was.
  EXPECT_FALSE(store.HasBlock(kTeilungType, 1));
}

TEST_F(TBTeilungDialogTest, DeletingARowMovesTheRowsBelowUpAndInsertingMovesThemDown) {
  TeilungDialog dialog;
  for (int row = 0; row < 4; ++row) dialog.GetRows()[static_cast<size_t>(row)].SetNumber(row_t::kArea, row + 1);
  // Marks the last row, index 399, so its moves can be followed; the buffer counts all 400 rows.
  dialog.GetRows().back().SetNumber(row_t::kArea, 400);
  CTBTeilungRecordBuffer<row_t>& buffer = dialog.GetRowBuffer();
  EXPECT_EQ(buffer.GetRecordCount(), 400);

  // Deleting row 1 (area 2) moves every later row up one: areas 3 and 4 rise, the marker goes to
  // 398, and row 399 is left empty.
  ASSERT_EQ(buffer.DeleteRecord(1), 0);
  EXPECT_EQ(Areas(dialog, 4), (std::vector<int64_t>{1, 3, 4, 0}));
  EXPECT_EQ(dialog.GetRows()[398].GetNumber(row_t::kArea), 400);
  EXPECT_EQ(dialog.GetRows()[399].GetNumber(row_t::kArea), 0);

  // Inserting at row 0 moves everything down again, bringing the marker back to row 399 with its
  // full size.
  ASSERT_EQ(buffer.InsertRow(0), 0);
  EXPECT_EQ(Areas(dialog, 4), (std::vector<int64_t>{0, 1, 3, 4}));
  EXPECT_EQ(dialog.GetRows()[399].GetNumber(row_t::kArea), 400);
  EXPECT_EQ(dialog.GetRows()[399].GetSize(), row_t::kSize);
  // Index 400, one past the last row, cannot be read.
  EXPECT_EQ(buffer.ReadRecord(400), -1);
}

// Four rows of a table inside the record; deletes are logged.
class LoggingRowBuffer : public CTBTabelleRecordBuffer {
 public:
  using CTBTabelleRecordBuffer::CTBTabelleRecordBuffer;
  int32_t GetRecordCount() override { return 4; }
  // Rows 0 to 3 read successfully; any other index fails with -1.
  int ReadRecord(int32_t row) override { return row >= 0 && row < 4 ? 0 : -1; }
  int GetFieldValue(int32_t, CFeldInhalt& value) override {
    // Each field shows the current record's number, so a cell's text names its row.
    value.SetLong(GetCurrentRecord());
    return 0;
  }
  // The delete only logs the row it reached and changes no data.
  int OnDeleteRecord(int32_t row) override {
    deleted.push_back(row);
    return 0;
  }
  std::vector<int32_t> deleted;
};

class TableDialog : public Scripted<CTBTabelleDialog<head_t>> {
 public:
  // The buffer is the dialog's table buffer from construction on, and OnInitDialog attaches it to
  // control 140 before the base initialization runs.
  TableDialog() : Scripted(kTeilungType, 1), buffer(*this) { SetTableBuffer(&buffer); }
  BOOL OnInitDialog() override {
    AddRecordBuffer(140, &buffer);
    return Scripted::OnInitDialog();
  }
  LoggingRowBuffer buffer;

  DECLARE_MESSAGE_MAP()
};

// Sends the buffer's insert-row and delete-row command ids to the dialog's InsertRow and DeleteRow
// handlers.
BEGIN_MESSAGE_MAP(TableDialog, Scripted<CTBTabelleDialog<head_t>>)
  ON_COMMAND(CTBTabelleRecordBuffer::kCmdInsertRow, &TableDialog::InsertRow)
  ON_COMMAND(CTBTabelleRecordBuffer::kCmdDeleteRow, &TableDialog::DeleteRow)
END_MESSAGE_MAP()

// Chooses the menu item with the id and keeps the labels offered.
class MenuChoice : public qv::Responder {
 public:
  explicit MenuChoice(int id) : id_(id) {}
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    // Answers only popup-menu calls; any other blocking call gets no answer from this responder.
    if (call.kind != "TrackPopupMenu") return std::nullopt;
    for (const qv::BlockingChoice& choice : call.choices) offered.push_back(choice.label);
    // Picks id_ as if the user had chosen that item.
    return qv::BlockingAnswer{id_, {}};
  }
  std::vector<std::string> offered;

 private:
  int id_;
};

using TBTabelleDialogTest = RechParFormTest;

TEST_F(TBTabelleDialogTest, ARightClickOnRow2RoutesDeleteRowToRow2) {
  MenuChoice choice(CTBTabelleRecordBuffer::kCmdDeleteRow);
  qv::SetResponder(&choice);
  TableDialog dialog;
  dialog.whenShown = [&] {
    auto* table = dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, 140)));
    ASSERT_NE(table, nullptr);
    // The cell in column 1 of the table row that shows record 2, which need not be table row 2.
    const RECT cell = table->CalcRectFromRowCol(table->GetRowFromRecord(2), 1);
    // A right click at the cell's centre opens the context menu, which MenuChoice answers at once.
    qv::input::Click(table->m_hWnd, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}, VK_RBUTTON);
    PumpDialog(dialog.m_hWnd);
    // After the click's messages are pumped, the form is ended with 2.
    dialog.EndForm(2);
  };
  dialog.RunFormModal("RechPar", nullptr);
  qv::SetResponder(nullptr);
  // The menu offered exactly two items, insert first and delete second.
  EXPECT_EQ(choice.offered, (std::vector<std::string>{"Zeile einf\xFCgen", "Zeile l\xF6schen"}));
  EXPECT_EQ(dialog.buffer.deleted, std::vector<int32_t>{2});
  // The clicked row is still recorded as the action row after the delete.
  EXPECT_EQ(dialog.buffer.GetActionRow(), 2);
}

}  // namespace
}  // namespace qv::test
