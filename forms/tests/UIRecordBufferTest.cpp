/*
 * Tests for CUIRecordBuffer's edit state and value cache, using CountingBuffer. It logs every hook
 * the buffer calls and can be made to fail reads, writes and deletes on demand. The tests check
 * the order of reads, writes and begins when an edit moves to another record, that a failed step
 * keeps the open edit and its cached values, how deleting records shifts or ends the edit, and
 * which redraws an attached table gets.
 */
#include "forms/UIRecordBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records hold one value per field id 1; every call is logged.
class CountingBuffer : public CUIRecordBuffer {
 public:
  std::vector<std::string> log;
  // Five records. Each one's only value is its own string, whatever the field id.
  std::vector<std::string> records{"r0", "r1", "r2", "r3", "r4"};
  // Nonzero answers make the matching hook fail with that code. readAnswer overrides even a read
  // that is in range.
  int writeAnswer = 0;
  int deleteAnswer = 0;
  int readAnswer = 0;

  int32_t GetRecordCount() override { return static_cast<int32_t>(records.size()); }
  int ReadRecord(int32_t record) override {
    log.push_back("read " + std::to_string(record));
    if (readAnswer != 0) return readAnswer;
    // An index outside 0 to 4 fails with -1.
    return record >= 0 && record < GetRecordCount() ? 0 : -1;
  }
  int GetFieldValue(int32_t, CFeldInhalt& value) override {
    // Reads the current record, so it is only valid once a read or SetCurrentRecord has chosen a
    // record in range.
    value.SetText(records[static_cast<size_t>(GetCurrentRecord())].c_str());
    return 0;
  }
  int OnBeginEdit(int32_t record) override {
    log.push_back("begin " + std::to_string(record));
    return 0;
  }
  int OnInsertRecord(int32_t record) override {
    log.push_back("insert " + std::to_string(record));
    return 0;
  }
  int OnDeleteRecord(int32_t record) override {
    log.push_back("delete " + std::to_string(record));
    return deleteAnswer;
  }
  int WriteRecord(int32_t record, int changed) override {
    log.push_back("write " + std::to_string(record) + " " + std::to_string(changed));
    return writeAnswer;
  }
  void OnActiveRecordChanged(int32_t record) override { log.push_back("active " + std::to_string(record)); }
  int OnFieldChanged(int32_t, const CFeldInhalt& value) override { return value.GetText() == refused ? -1 : 0; }
  // A value the buffer refuses.
  CString refused = "-3";
};

class RecordBufferTest : public ::testing::Test {
 protected:
  // Both capabilities are needed: a buffer without them refuses BeginEdit and InsertRecord with
  // -1.
  RecordBufferTest() { buffer.SetCapabilities(CUIRecordBuffer::kCanEdit | CUIRecordBuffer::kCanInsert); }

  // Selects the record and then asks the buffer, so the answer shows whether the edit cache or the
  // record itself was used.
  CString ValueOf(int32_t record) {
    EXPECT_EQ(buffer.SetCurrentRecord(record), 0);
    CFeldInhalt value;
    EXPECT_EQ(buffer.GetValue(1, value), 0);
    return value.GetText();
  }

  void EditWithValue(int32_t record, const char* text) {
    ASSERT_EQ(buffer.BeginEdit(record), 0);
    // Puts a value in the cache of the newly begun edit.
    buffer.StoreValue(1, CFeldInhalt(CString(text)));
  }

  CountingBuffer buffer;
};

TEST_F(RecordBufferTest, GetValueWithoutCurrentRecordGivesTheNumberZero) {
  CFeldInhalt value(CString("x"));
  // With no current record the value is replaced by the number 0, not left as "x" and not emptied.
  EXPECT_EQ(buffer.GetValue(1, value), 0);
  EXPECT_FALSE(value.IsEmpty());
  EXPECT_EQ(value.GetText(), "0");
}

TEST_F(RecordBufferTest, TheEditRecordAnswersFromTheCacheUnlessTheBufferKeepsItsOwnValues) {
  EditWithValue(2, "edited");
  EXPECT_EQ(ValueOf(2), "edited");
  EXPECT_EQ(ValueOf(1), "r1");
  buffer.SetCapabilities(CUIRecordBuffer::kNoEditCache);
  // With kNoEditCache the edited record answers with its own value, so "edited" is no longer seen.
  EXPECT_EQ(ValueOf(2), "r2");
}

TEST_F(RecordBufferTest, BeginEditOfTheSameRecordDoesNotAskAgainAndNeedsTheEditCapability) {
  EXPECT_EQ(buffer.BeginEdit(1), 0);
  EXPECT_EQ(buffer.BeginEdit(1), 0);
  EXPECT_EQ(buffer.log, (std::vector<std::string>{"begin 1"}));
  CountingBuffer readOnly;
  EXPECT_EQ(readOnly.BeginEdit(1), -1);
  EXPECT_EQ(readOnly.InsertRecord(1), -1);
}

TEST_F(RecordBufferTest, BeginEditOfAnotherRecordWritesTheOpenEditFirst) {
  EditWithValue(2, "edited");
  buffer.log.clear();
  EXPECT_EQ(buffer.BeginEdit(3), 0);
  // Switching writes record 2 first, as read and then write with changed 1, and only then begins
  // record 3. The cache does not carry over to 3.
  EXPECT_EQ(buffer.log, (std::vector<std::string>{"read 2", "write 2 1", "begin 3"}));
  EXPECT_EQ(buffer.GetEditRecord(), 3);
  EXPECT_EQ(ValueOf(3), "r3");
}

TEST_F(RecordBufferTest, AFailedWriteOfTheOpenEditRefusesTheSwitch) {
  EditWithValue(2, "edited");
  buffer.writeAnswer = -4;
  // The write's error code comes back both from BeginEdit and from InsertRecord, and the edit
  // stays on record 2 with its cache.
  EXPECT_EQ(buffer.BeginEdit(3), -4);
  EXPECT_EQ(buffer.InsertRecord(4), -4);
  EXPECT_EQ(buffer.GetEditRecord(), 2);
  EXPECT_EQ(ValueOf(2), "edited");
}

TEST_F(RecordBufferTest, CommitEditOfARecordNotInEditWritesNothing) {
  EditWithValue(3, "edited");
  buffer.log.clear();
  // Committing a record that is not in edit returns 0 without calling any hook. The same holds for
  // a base buffer that has no edit at all.
  EXPECT_EQ(buffer.CommitEdit(5, 1), 0);
  EXPECT_TRUE(buffer.log.empty());
  EXPECT_EQ(buffer.GetEditRecord(), 3);
  CUIRecordBuffer plain;
  EXPECT_EQ(plain.CommitEdit(0, 1), 0);
}

TEST_F(RecordBufferTest, CommitEditPassesChangedOnlyWithCachedValues) {
  ASSERT_EQ(buffer.BeginEdit(1), 0);
  buffer.log.clear();
  EXPECT_EQ(buffer.CommitEdit(1, 1), 0);
  // Nothing was cached, so the write gets changed 0. A successful commit clears both the edit
  // record and the current record.
  EXPECT_EQ(buffer.log, (std::vector<std::string>{"read 1", "write 1 0"}));
  EXPECT_EQ(buffer.GetEditRecord(), CUIRecordBuffer::kNoRecord);
  EXPECT_EQ(buffer.GetCurrentRecord(), CUIRecordBuffer::kNoRecord);
}

// A refused value is not the record's: the record in edit answers the value in force, the one
// cached before or, with none, its own, and a write counts no change made by it.
TEST_F(RecordBufferTest, ARefusedValueLeavesTheValueInForceInTheCache) {
  ASSERT_EQ(buffer.BeginEdit(1), 0);
  EXPECT_EQ(buffer.SetValue(1, CFeldInhalt(CString("-3"))), -1);
  EXPECT_EQ(ValueOf(1), "r1");
  EXPECT_EQ(buffer.SetValue(1, CFeldInhalt(CString("7"))), 0);
  EXPECT_EQ(buffer.SetValue(1, CFeldInhalt(CString("-3"))), -1);
  EXPECT_EQ(ValueOf(1), "7");
  ASSERT_EQ(buffer.BeginEdit(2), 0);
  EXPECT_EQ(buffer.SetValue(1, CFeldInhalt(CString("-3"))), -1);
  buffer.log.clear();
  EXPECT_EQ(buffer.CommitEdit(2, 1), 0);
  // Record 2's only value was refused, so its cache holds no change and the write gets changed 0.
  EXPECT_EQ(buffer.log, (std::vector<std::string>{"read 2", "write 2 0"}));
}

TEST_F(RecordBufferTest, CommitEditReadsTheRecordFirstAndAReadFailureKeepsTheEdit) {
  EditWithValue(1, "edited");
  buffer.readAnswer = -7;
  // A failed read stops the commit before the write and returns the read's code. A failed write
  // returns the write's code. In both cases the edit and its cached value stay.
  EXPECT_EQ(buffer.CommitEdit(1, 1), -7);
  EXPECT_EQ(buffer.GetEditRecord(), 1);
  buffer.readAnswer = 0;
  buffer.writeAnswer = -1;
  EXPECT_EQ(buffer.CommitEdit(1, 1), -1);
  EXPECT_EQ(buffer.GetEditRecord(), 1);
  EXPECT_EQ(ValueOf(1), "edited");
}

TEST_F(RecordBufferTest, AFailedDeleteKeepsTheEditAndItsCache) {
  EditWithValue(3, "edited");
  buffer.deleteAnswer = -1;
  EXPECT_EQ(buffer.DeleteRecord(3), -1);
  EXPECT_EQ(buffer.GetEditRecord(), 3);
  EXPECT_EQ(ValueOf(3), "edited");
}

TEST_F(RecordBufferTest, DeletingARecordBeforeTheEditMovesTheEditDown) {
  EditWithValue(3, "edited");
  // Removing record 1 shifts the edit from 3 to 2 and clears the current record. Deleting the
  // record in edit ends the edit.
  EXPECT_EQ(buffer.DeleteRecord(1), 0);
  EXPECT_EQ(buffer.GetEditRecord(), 2);
  EXPECT_EQ(buffer.GetCurrentRecord(), CUIRecordBuffer::kNoRecord);
  EXPECT_EQ(buffer.DeleteRecord(2), 0);
  EXPECT_EQ(buffer.GetEditRecord(), CUIRecordBuffer::kNoRecord);
}

TEST_F(RecordBufferTest, SetActiveRecordIgnoresNegativeAndRepeatedIndexes) {
  // A negative index is dropped and a repeat of the active index is not reported again, so only
  // one "active 2" is logged.
  buffer.SetActiveRecord(-1);
  buffer.SetActiveRecord(2);
  buffer.SetActiveRecord(2);
  EXPECT_EQ(buffer.log, (std::vector<std::string>{"active 2"}));
}

class RecordingTable : public CUIRecordTable {
 public:
  std::vector<std::string> log;
  void RedrawRecords(int32_t first, int32_t last) override {
    log.push_back("rows " + std::to_string(first) + "-" + std::to_string(last));
  }
  void RedrawCell(int32_t record, int32_t fieldId) override {
    log.push_back("cell " + std::to_string(record) + "/" + std::to_string(fieldId));
  }
  bool HasWindow() const override { return true; }
  int Reload() override {
    log.push_back("reload");
    // The count that Reset passes back to its caller.
    return 5;
  }
  void Invalidate() override { log.push_back("invalidate"); }
};

TEST_F(RecordBufferTest, TheAttachedTableRedrawsWhatChanged) {
  RecordingTable table;
  // AttachTable returns the table that was attached before, here none.
  EXPECT_EQ(buffer.AttachTable(&table), nullptr);
  ASSERT_EQ(buffer.InsertRecord(2), 0);
  buffer.SetValue(7, CFeldInhalt(CString("v")));
  buffer.InvalidateTable();
  EXPECT_EQ(buffer.Reset(), 5);
  // Inserting at 2 redraws rows 2 to 3. A value set in the edit redraws cell 2/7. InvalidateTable
  // and Reset go to the table, and Reset ends the insert's edit.
  EXPECT_EQ(table.log, (std::vector<std::string>{"rows 2-3", "cell 2/7", "invalidate", "reload"}));
  EXPECT_EQ(buffer.GetEditRecord(), CUIRecordBuffer::kNoRecord);
}

}  // namespace
