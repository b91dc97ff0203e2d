/*
 * Tests of the drag-and-drop table, CUITableDrop, over four records with columns 101 and 102. The
 * fixture focuses the table and empties the log, so each test sees only its own entries; Drags
 * keeps just the StartDrag and Drop lines. Further tests check the stored column layout and
 * CGridSelection's walk over the selected records.
 */
#include "base/GridSelection.h"
#include "base/ParaAccess.h"
#include "base/ParaContainer.h"
#include "platform/runtime/tests/TestSupport.h"
#include "controls/tests/TableTest.h"
#include "forms/UIWndKonfigParaData.h"
#include "platform/win32/WindowPosition.h"

namespace {

using qv::test::FakeBuffer;
using qv::test::TableTest;

using Texts = std::vector<std::string>;

class TableDropTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    for (int i = 0; i < 4; ++i) buffer.AddRecord({{101, "a"}, {102, "b"}});
    tableClass = "CUITableDrop";
    Open({{101, "A"}, {102, "B"}});
    Table().SetRecordBuffer(&buffer);
    ::SetFocus(Table().m_hWnd);
    Pump();
    TakeLog();
  }
  POINT Screen(POINT client) {
    ::ClientToScreen(Table().m_hWnd, &client);
    return client;
  }
  Texts Drags() {
    Texts kept;
    for (const std::string& line : TakeLog())
      if (line.starts_with("StartDrag") || line.starts_with("Drop")) kept.push_back(line);
    return kept;
  }
  FakeBuffer buffer;
};

// A move of 3 and 2 pixels, 5 in all, starts nothing, while 4 and 2 does. The drag logs selection
// as off. After the release, both the permission and the selection are as before, whichever
// permission was set.
TEST_F(TableDropTest, ADragStartsBeyondFivePixelsAndTheSelectionPermissionComesBack) {
  for (const bool allowed : {true, false}) {
    Table().SetSelectionAllowed(allowed);
    const POINT start = Screen(At(allowed ? 3 : 4, 1));  // not under the shown control
    qv::input::MouseButton(VK_LBUTTON, true, start);
    qv::input::MoveMouse({start.x + 3, start.y + 2});
    Pump();
    EXPECT_TRUE(Drags().empty());
    qv::input::MoveMouse({start.x + 4, start.y + 2});
    Pump();
    EXPECT_EQ(Drags(), Texts{"StartDrag 101 selection off"});
    const std::vector<CGXRange> selection = Table().GetSelection();
    qv::input::MouseButton(VK_LBUTTON, false, {start.x + 4, start.y + 2});
    Pump();
    EXPECT_EQ(Table().IsSelectionAllowed(), allowed);
    EXPECT_EQ(Table().GetSelection().size(), selection.size());
  }
}

// A drop at cell 2,2 answers DROPEFFECT_COPY, is handed to column 102's control and makes that
// cell current.
TEST_F(TableDropTest, ADropOnACellReachesThatCellsControl) {
  CZANDropInfo info(nullptr, 0, At(2, 2), Table().m_hWnd);
  EXPECT_EQ(Table().Drop(&info), DROPEFFECT_COPY);
  EXPECT_EQ(Drags(), Texts{"Drop 102"});
  EXPECT_EQ(Current(), "2,2");
}

// The user ini file is pointed into a temporary directory and cleared again at the end. Storing
// writes the column ids and widths as text, and restoring a reordered text applies both the order
// and the widths.
TEST_F(TableDropTest, StoredConfigurationHoldsTheColumnLayout) {
  qv::test::TempDir dir;
  const std::string user = dir.Path("user.ini");
  GetZanParaAccess().SetIniFile('U', user.c_str());
  PARA<CUIWndKonfigParaData> konfig;
  ASSERT_TRUE(konfig.Load("Form", 0));
  CZANCmd_UIWndKonfig store(kCmdStoreKonfig, &konfig);
  CUIWnd::DispatchCmd(Table(), store);
  CString text;
  ASSERT_EQ(konfig.Data().GetEntry(Table().GetKonfigKey(), text), 0);
  EXPECT_EQ(text, "10000:40,101:80,102:80");
  konfig.Data().SetEntry(Table().GetKonfigKey(), "10000:40,102:50,101:60");
  CZANCmd_UIWndKonfig restore(kCmdRestoreKonfig, &konfig);
  CUIWnd::DispatchCmd(Table(), restore);
  EXPECT_EQ(Table().ColumnLayoutText(), "10000:40,102:50,101:60");
  GetZanParaAccess().SetIniFile('U', nullptr);
}

// Next yields records until it returns -1. With takeAll, every record is given even when nothing
// is selected.
std::vector<int32_t> Records(CUITable& table, bool takeAll) {
  CGridSelection selection(table, takeAll);
  std::vector<int32_t> records;
  for (int32_t record = selection.Next(); record != -1; record = selection.Next()) records.push_back(record);
  return records;
}

// RowOrder maps row n to its entry n, a record counted from 1. The Ctrl-clicked row headers 3, 1
// and 4 give entries 2, 4 and 1, which are records 1, 3 and 0, returned in click order.
TEST_F(TableDropTest, GridSelectionGivesRecordsInClickOrderThroughTheRowOrder) {
  EXPECT_TRUE(Records(Table(), false).empty());
  EXPECT_EQ(Records(Table(), true), (std::vector<int32_t>{0, 1, 2, 3}));  // not the append row
  Table().RowOrder() = {0, 4, 3, 2, 1};
  ClickWith(VK_CONTROL, 3, 0);
  ClickWith(VK_CONTROL, 1, 0);
  ClickWith(VK_CONTROL, 4, 0);
  EXPECT_EQ(Records(Table(), false), (std::vector<int32_t>{1, 3, 0}));
}

}  // namespace
