/*
 * Exercises tree controls on the "Trees" form that the fixture opens: values written and read
 * through item data, a branch read as an input error, mouse clicks on rows, a disabled control,
 * the command notification, a right click before the context menu, and Page Down. Each test sends
 * real input through input::Click or PressKey and then calls Pump, so the messages are handled
 * before the test checks the selection, caret, flags or the notices the form heard. RowPoint finds
 * a row's position from the top row and the row height, so it stays right after the tree scrolls.
 */
#include <gtest/gtest.h>

#include "controls/UISelOneTreeCtrl.h"
#include "controls/UITreeCtrl.h"
#include "controls/tests/FrameFormTest.h"
#include "forms/UIInputError.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"

namespace qv::test {
namespace {

class UITreeCtrlTest : public FrameFormTest {
 protected:
  void SetUp() override {
    FrameFormTest::SetUp();
    Open("Trees");
  }
  // A point in the middle of the row.
  static POINT RowPoint(SECTreeCtrl& tree, int row) {
    // Example: row 5 with top row 3 and row height 16 gives y = 2 * 16 + 8 = 40. The x of 40 is a
    // fixed point inside the row.
    return {40, (row - tree.GetTopRow()) * tree.GetRowHeight() + tree.GetRowHeight() / 2};
  }
  // The selection-changed notices the form gets.
  std::vector<int32_t> completions() const {
    std::vector<int32_t> codes;
    // Keeps only the first member of each Heard entry, which is the notice code.
    for (const Heard& heard : form.heard) codes.push_back(heard.first);
    return codes;
  }
};

TEST_F(UITreeCtrlTest, ValueSelectsByItemDataWithoutModifyingTheForm) {
  auto& tree = Get<CUISelOneTreeCtrl>(101);
  ASSERT_EQ(tree.GetRowCount(), 3);
  // Data 20 matches the second item (index 1). A value written from code sends the form no notice
  // and does not set kUIModified.
  EXPECT_EQ(Write(tree, "20"), 0);
  EXPECT_EQ(tree.GetSelectedItem(), tree.GetItemAt(1));
  const auto [answer, value] = Read(tree);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(value.GetText(), "20");
  EXPECT_EQ(value.GetTypeCode(), 8);
  EXPECT_TRUE(form.heard.empty());
  EXPECT_FALSE(tree.TestUIFlags(kUIModified));

  // No item carries data 99, so the answer is -1 and the selection is cleared. Writing empty text
  // also clears the selection, with answer 0. Reading with nothing selected answers 1.
  EXPECT_EQ(Write(tree, "99"), -1);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(Write(tree, "10"), 0);
  EXPECT_EQ(Write(tree, ""), 0);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(Read(tree).first, 1);
}

TEST_F(UITreeCtrlTest, BranchReadsAsAnInputErrorAndAClickOnItSelectsItsFirstLeaf) {
  auto& tree = Get<CUISelOneTreeCtrl>(101);
  EXPECT_EQ(Write(tree, "30"), 0);
  const HTREEITEM branch = tree.GetSelectedItem();
  const HTREEITEM leaf = tree.InsertItem("Blatt", branch);
  tree.SetItemData(leaf, 31);
  // Once a child is added, the item chosen by 30 is a branch. Reading it fails with -1 and sets
  // the input error text.
  EXPECT_EQ(Read(tree).first, -1);
  EXPECT_EQ(GetInputErrorText(), "Bitte w\xE4hlen Sie einen Eintrag auf der untersten Ebene aus");

  EXPECT_EQ(Write(tree, "10"), 0);
  form.heard.clear();
  // A click on the branch row, unlike a written value, moves the selection to its leaf. It also
  // raises one modify-complete notice and sets the modified flag.
  input::Click(Item(101), RowPoint(tree, tree.GetRowOf(branch)));
  Pump();
  EXPECT_EQ(tree.GetSelectedItem(), leaf);
  EXPECT_EQ(form.heard, (std::vector<Heard>{{kNotifyModifyComplete, 101}}));
  EXPECT_TRUE(tree.TestUIFlags(kUIModified));
  EXPECT_EQ(Read(tree).second.GetText(), "31");
}

TEST_F(UITreeCtrlTest, DisabledStyleAndCommandNotification) {
  EXPECT_TRUE(Get<CUITreeCtrl>(102).TestUIFlags(kUIDisabled));
  EXPECT_FALSE(::IsWindowEnabled(Item(102)));
  EXPECT_FALSE(Get<CUITreeCtrl>(103).TestUIFlags(kUIDisabled));
  // A command notification sent to 103 reaches the form as a kNotifyModify notice for id 103.
  SendNotification(103, CUITreeCtrl::kCommandNotification);
  ASSERT_FALSE(form.heard.empty());
  EXPECT_EQ(form.heard.front(), (Heard{kNotifyModify, 103}));
}

TEST_F(UITreeCtrlTest, RightClickSelectsTheItemUnderThePointerBeforeTheContextMenu) {
  auto& tree = Get<CTreeDrop>(103);
  for (int i = 0; i < 3; ++i) tree.InsertItem("x");
  HTREEITEM selectedAtMenu = nullptr;
  int menus = 0;
  form.onContextMenu = [&] {
    selectedAtMenu = tree.GetSelectedItem();
    ++menus;
  };
  // The onContextMenu hook records the selection at the moment the menu is raised. This shows that
  // the right click on row 2 selects that row before the menu appears.
  input::Click(Item(103), RowPoint(tree, 2), VK_RBUTTON);
  Pump();
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(selectedAtMenu, tree.GetItemAt(2));
}

TEST_F(UITreeCtrlTest, PageDownMovesCaretAndSelectionTogether) {
  auto& tree = Get<CTreeDrop>(103);
  for (int i = 0; i < 40; ++i) tree.SetItemData(tree.InsertItem("x"), static_cast<DWORD_PTR>(i));
  ASSERT_TRUE(tree.SelectItem(tree.GetItemAt(0)));
  const int page = tree.GetVisibleRowCount();
  ::SetFocus(Item(103));
  // Page Down from row 0 lands on the row whose index equals the visible row count. The caret
  // moves with the selection, and the tree scrolls so the top row is past 0.
  input::PressKey(VK_NEXT);
  Pump();
  EXPECT_EQ(tree.GetSelectedItem(), tree.GetItemAt(page));
  EXPECT_EQ(tree.GetCaretItem(), tree.GetSelectedItem());
  EXPECT_GT(tree.GetTopRow(), 0);
}

}  // namespace
}  // namespace qv::test
