#include "controls/tests/TableTest.h"

namespace {

using qv::test::ColumnSpec;
using qv::test::FakeBuffer;
using qv::test::TableTest;

using Log = std::vector<std::string>;

TEST_F(TableTest, MovingACellCommitsTheLeftCellThenEntersTheNewOne) {
  FakeBuffer buffer;
  buffer.AddRecord({});
  buffer.AddRecord({{101, "2"}});
  Open({{101, "A"}, {102, "B"}});
  Table().SetRecordBuffer(&buffer);
  ::SetFocus(Table().m_hWnd);
  ASSERT_EQ(Current(), "1,1");
  Pump();
  Type("5");
  TakeLog();
  Click(2, 1);
  const Log expected{"CanSelectCurrentCell leave", "OnEndEditing(1,1)", "0x300A 101", "GetFieldValue 101",
                     "SetValue(101,5)", "WriteRecord(0) 101=5", "zanFlush", "CanSelectCurrentCell enter",
                     "SetActiveRecord(1)", "OnStartEditing(2,1)", "BeginEdit(1)", "OnCellClick(1,101)"};
  EXPECT_EQ(TakeLog(), expected);
  EXPECT_EQ(Current(), "2,1");
}

}  // namespace
