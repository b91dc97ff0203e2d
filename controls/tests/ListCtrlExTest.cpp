/*
 * Tests CListCtrlEx through TestList, a subclass that logs cell changes and image-change requests
 * and can supply column defaults, shown as a two-column report list inside a popup parent. The
 * parent NotifyLog records the notifications that still reach it after reflection, so tests can
 * tell which ones the list handled itself. SetUp wires error boxes through the message pipe
 * handler into a recording sink, and TearDown unwinds that in reverse. EditingListTest switches
 * the list to cell editing. Keys travel through pre-translation as in a real message loop, and
 * Pump runs anything posted meanwhile.
 */
#include "controls/ListCtrlEx.h"
#include "controls/ListControlsRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "forms/tests/FormMetrics.h"
#include "platform/comctl/CommonControlRegistration.h"
#include "platform/comctl/ListViewControl.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Message.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowCreation.h"

namespace qv::test {
namespace {

// A parent that logs the list's notifications as its own handlers would see them, after
// the list had them reflected.
class NotifyLog : public CWnd {
 public:
  // Code and item lParam of each logged notification, in arrival order.
  std::vector<std::pair<UINT, LPARAM>> seen;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    // CWnd::OnNotify first offers the notification to the child's reflection handlers; when it
    // reports it handled, the parent logs nothing, which is how tests see what the list consumed.
    if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    switch (header->code) {
      case LVN_ITEMCHANGING:
      case LVN_ITEMCHANGED:
      case LVN_INSERTITEM:
      // Item notifications carry the row's lParam in NMLISTVIEW and clicks carry it in
      // NMITEMACTIVATE, so tests can check which item data the parent is shown.
      case LVN_DELETEITEM: seen.emplace_back(header->code, reinterpret_cast<const NMLISTVIEW*>(header)->lParam); break;
      case NM_CLICK: seen.emplace_back(header->code, reinterpret_cast<const NMITEMACTIVATE*>(header)->lParam); break;
      default: break;
    }
    return FALSE;
  }
};

class TestList : public CListCtrlEx {
 public:
  // Records each requested image change; allowImageChanges decides whether the list applies it.
  bool OnCellImageChanging(int, int, int oldImage, int newImage) override {
    imageChanges.emplace_back(oldImage, newImage);
    return allowImageChanges;
  }
  void GetCellDefaults(CCellDesc& descriptor) override {
    // Only column 1, and only while amountDefaults is set, gets defaults: the text 1.5 with type
    // code 12, which the list then shows as 1.50.
    if (descriptor.column != 1 || !amountDefaults) return;
    descriptor.text = "1.5";
    descriptor.typeCode = 12;
  }
  void OnCellChanged(int row, int column, const CString& text) override {
    changes.emplace_back(row, column, text.GetString());
  }
  std::vector<std::tuple<int, int, std::string>> changes;
  std::vector<std::pair<int, int>> imageChanges;
  bool allowImageChanges = false;
  bool amountDefaults = false;
};

class ListCtrlExTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qv::RegisterCommonControls();
    // Made current so message boxes raised by the list land in the recording sink box.
    CTMsgPipeHandler::SetCurrent(&handler);
    handler.AddPipe(&box, 92, 100, 0);
    // A visible 400 by 300 popup parent; the list fills 300 by 200 of it as child id 7 in
    // single-selection report mode.
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "P", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                            CRect(0, 0, 300, 200), &parent, 7));
    // The initial column widths come from these headings alone.
    list.AddColumn(0, "Name");
    list.AddColumn(1, "Betrag");
  }
  void TearDown() override {
    // The list goes before its parent, and the pipe handler is reset so no later test writes into
    // this fixture's sink.
    list.DestroyWindow();
    parent.DestroyWindow();
    CTMsgPipeHandler::SetCurrent(nullptr);
    WindowTest::TearDown();
  }

  // Appends at the current count, so rows keep creation order; data becomes the item data by which
  // Order identifies the row.
  void AddRow(const char* name, const char* amount, LPARAM data, int image = -1) {
    const int row = list.GetItemCount();
    ASSERT_TRUE(list.SetCellText(row, 0, name, image));
    ASSERT_TRUE(list.SetCellText(row, 1, amount));
    list.SetItemData(row, static_cast<DWORD_PTR>(data));
  }
  // Item data of each row, top to bottom.
  std::vector<LPARAM> Order() {
    std::vector<LPARAM> order;
    for (int row = 0; row < list.GetItemCount(); ++row) order.push_back(static_cast<LPARAM>(list.GetItemData(row)));
    return order;
  }
  // A key goes through the pre-translation of the window with the focus and its parents.
  void PressInEditor(UINT key) {
    MSG msg{};
    msg.hwnd = ::GetFocus();
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    // Offers the key to the focused window and each parent up to the popup; only if none consumes
    // it is it translated and dispatched, as a message loop would do.
    if (!CWnd::WalkPreTranslateTree(parent.m_hWnd, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    // Runs messages posted while handling the key, such as deferred commits.
    Pump();
  }
  // Writes straight into the open editor, so a cell edit must be open.
  void TypeInEditor(const char* text) { list.GetOpenEdit()->SetWindowText(text); }

  ScopedFormMetrics metrics;
  RecordingSink box{"box", MSGCHANNEL_BOX};
  CMsgPipeHandler handler;
  NotifyLog parent;
  TestList list;
};

TEST_F(ListCtrlExTest, SortTableOrdersByCheckStateThenValuesThenImagesThenCreation) {
  struct Row {
    const char* text;
    int image;
    bool checked;
    LPARAM data;
  };
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::vector<LPARAM> ascending;
    std::vector<LPARAM> descending;
  };
  // Each case gives rows and the expected data order: equal texts b(1), a(2), a(3) sort ascending
  // to 2, 3, 1 and descending to 1, 3, 2, so ties reverse creation order too; with check boxes,
  // unchecked b and d precede checked a and c ascending, and c, a precede d, b descending.
  const Case cases[] = {
      {"equal texts keep creation order ascending, reverse it descending",
       {{"b", -1, false, 1}, {"a", -1, false, 2}, {"a", -1, false, 3}}, {2, 3, 1}, {1, 3, 2}},
      {"numbers compare as numbers", {{"10", -1, false, 1}, {"9", -1, false, 2}}, {2, 1}, {1, 2}},
      {"empty texts sort by image", {{"", 2, false, 1}, {"", 1, false, 2}, {"", 3, false, 3}}, {2, 1, 3}, {3, 1, 2}},
      {"unchecked first ascending, checked first descending",
       {{"a", -1, true, 1}, {"b", -1, false, 2}, {"c", -1, true, 3}, {"d", -1, false, 4}}, {2, 4, 1, 3}, {3, 1, 4, 2}},
  };
  // Check boxes are needed for the checked state to take part in sorting.
  list.SetExtendedStyle(LVS_EX_CHECKBOXES);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.DeleteAllItems();
    for (const Row& row : c.rows) {
      AddRow(row.text, "", row.data, row.image);
      list.SetCheck(list.GetItemCount() - 1, row.checked);
    }
    // Sorts on column 0, first ascending, then descending over the same rows.
    list.Sort(0, TRUE);
    EXPECT_EQ(Order(), c.ascending);
    list.Sort(0, FALSE);
    EXPECT_EQ(Order(), c.descending);
  }
}

TEST_F(ListCtrlExTest, MultipleSortKeepsEachColumnInItsOwnDirection) {
  list.EnableMultipleSort();
  AddRow("a", "1", 1);
  AddRow("b", "2", 2);
  AddRow("a", "2", 3);
  list.Sort(0, TRUE);
  // The third argument adds column 1, descending, as a further key under column 0 ascending: the a
  // rows come first with amount 2 before 1, then b, giving 3, 1, 2.
  list.Sort(1, FALSE, TRUE);
  EXPECT_EQ(Order(), (std::vector<LPARAM>{3, 1, 2}));
}

TEST_F(ListCtrlExTest, ColumnWidthsFitHeadingsAndTextsAndOnlyGrow) {
  EXPECT_EQ(list.GetColumnWidth(0), 43);  // "Name": 4 x 7 + 15
  EXPECT_EQ(list.GetColumnWidth(1), 57);
  list.SetExtendedStyle(LVS_EX_CHECKBOXES);
  ASSERT_TRUE(list.SetCellText(0, 0, "Anna", 0));
  EXPECT_EQ(list.GetColumnWidth(0), 72);  // 28 + 12 + image 16 + check box 16
  // Al is narrower than Anna, so the width stays 72: widths only grow.
  ASSERT_TRUE(list.SetCellText(1, 0, "Al", 0));
  EXPECT_EQ(list.GetColumnWidth(0), 72);
  ASSERT_TRUE(list.SetCellText(0, 1, "x"));
  // One character gives 7 + 12 = 19, below the heading's 57, so the width stays.
  EXPECT_EQ(list.GetColumnWidth(1), 57);
  // Ten characters give 10 x 7 + 12 = 82.
  ASSERT_TRUE(list.SetCellText(0, 1, "1234567890"));
  EXPECT_EQ(list.GetColumnWidth(1), 82);  // no image: sub-item images are off
}

TEST_F(ListCtrlExTest, TheParentSeesOnlyItsOwnItemData) {
  // Rows are inserted with the caller's lParam 88 and 77; the list keeps a row key of its own, yet
  // item data, GetItem and every logged notification must show only 88 or 77.
  ASSERT_EQ(list.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, "Erste", 0, 0, 0, 88), 0);
  ASSERT_EQ(list.InsertItem(LVIF_TEXT | LVIF_PARAM, 1, "Anna", 0, 0, 0, 77), 1);  // row key 1
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  CRect label;
  list.GetSubItemRect(1, 0, LVIR_LABEL, label);
  // A click on row 1's label raises NM_CLICK and the selection notifications.
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(label.left + 2, label.top + 2));
  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(label.left + 2, label.top + 2));
  EXPECT_EQ(list.GetItemData(1), 77u);
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = 1;
  ASSERT_TRUE(list.GetItem(&item));
  EXPECT_EQ(item.lParam, 77);
  ASSERT_TRUE(list.DeleteRow(1));

  std::vector<UINT> codes;
  for (const auto& [code, data] : parent.seen) {
    codes.push_back(code);
    EXPECT_TRUE(data == 77 || data == 88) << code << ": " << data;
  }
  // Each of these codes must have reached the parent at least once.
  for (const UINT code : {LVN_INSERTITEM, LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK, LVN_DELETEITEM})
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
}

class EditingListTest : public ListCtrlExTest {
 protected:
  void SetUp() override {
    ListCtrlExTest::SetUp();
    // kEditCells lets cells open editors.
    list.SetEditMode(CListCtrlEx::kEditCells);
  }
};

TEST_F(EditingListTest, TabFromTheLastCellOfTheLastRowOpensTheFirstUnlockedCellOfRowZero) {
  AddRow("a", "1", 1);
  AddRow("b", "2", 2);
  CCellDesc textOnly;
  textOnly.typeCode = 0;  // no edit field: the cell is locked
  list.ApplyCellDesc(textOnly);
  ASSERT_TRUE(list.IsCellLocked(0, 0));
  // Opens cell (1,1), the last cell of the last row.
  ASSERT_TRUE(list.BeginCellEdit(1, 1));
  PressInEditor(VK_TAB);
  ASSERT_NE(list.GetOpenEdit(), nullptr);
  // Tab wraps to row 0, skips the locked column 0 and lands on column 1 with the focus in the new
  // editor.
  EXPECT_EQ(list.GetOpenEdit()->row, 0);
  EXPECT_EQ(list.GetOpenEdit()->column, 1);
  EXPECT_EQ(::GetFocus(), list.GetOpenEdit()->m_hWnd);
}

TEST_F(EditingListTest, OnlyAChangedNonEmptyTextChangesTheCellAndCallsOnCellChanged) {
  AddRow("a", "1", 1);
  ASSERT_TRUE(list.BeginCellEdit(0, 1));
  EXPECT_EQ(qv::GetWindowTextString(list.GetOpenEdit()->m_hWnd), "1");
  PressInEditor(VK_RETURN);  // unchanged
  ASSERT_TRUE(list.BeginCellEdit(0, 1));
  // An emptied text is not written either: the cell keeps 1, stays unmodified and OnCellChanged is
  // not called.
  TypeInEditor("");
  PressInEditor(VK_RETURN);
  EXPECT_TRUE(list.changes.empty());
  EXPECT_EQ(list.GetItemText(0, 1), "1");
  EXPECT_FALSE(list.GetRowInfo(0)->cells[1].modified);

  ASSERT_TRUE(list.BeginCellEdit(0, 1));
  TypeInEditor("5");
  PressInEditor(VK_ESCAPE);  // cancelled
  EXPECT_TRUE(list.changes.empty());
  ASSERT_TRUE(list.BeginCellEdit(0, 1));
  TypeInEditor("5");
  // A changed non-empty text is written, reported once to OnCellChanged with row, column and text,
  // marks the cell modified and closes the editor.
  PressInEditor(VK_RETURN);
  EXPECT_EQ(list.changes, (std::vector<std::tuple<int, int, std::string>>{{0, 1, "5"}}));
  EXPECT_EQ(list.GetItemText(0, 1), "5");
  EXPECT_TRUE(list.GetRowInfo(0)->cells[1].modified);
  EXPECT_NE(list.OnGetCellFont(0, 1), nullptr);  // modified cells show bold
  EXPECT_EQ(list.OnGetCellFont(0, 0), nullptr);
  EXPECT_FALSE(list.IsEditing());
}

TEST_F(EditingListTest, OneEmptyLastRowRemains) {
  // Turning the rule on for an empty list adds one empty row.
  list.SetEmptyLastRow(true);
  ASSERT_EQ(list.GetItemCount(), 1);
  for (const char* text : {"x", "y"}) {
    ASSERT_TRUE(list.BeginCellEdit(0, 0));
    TypeInEditor(text);
    PressInEditor(VK_RETURN);
    EXPECT_EQ(list.GetItemCount(), 2) << text;  // the edited row got an empty one after it
  }
  // Deleting the empty row lets the rule add a fresh empty one.
  ASSERT_TRUE(list.DeleteRow(1));  // the empty row comes back
  EXPECT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItemText(1, 0), "");
  ASSERT_TRUE(list.DeleteRow(0));
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemText(0, 0), "");
}

TEST_F(EditingListTest, AnEditorLosingTheFocusIsCommittedOnceTheDeferredMessageArrives) {
  AddRow("a", "1", 1);
  ASSERT_TRUE(list.BeginCellEdit(0, 1));
  TypeInEditor("7");
  // Moving the focus away posts the commit instead of committing at once.
  parent.SetFocus();
  EXPECT_TRUE(list.IsEditing());  // the commit waits for the posted message
  Pump();
  EXPECT_FALSE(list.IsEditing());
  EXPECT_EQ(list.GetItemText(0, 1), "7");
  EXPECT_EQ(list.changes.size(), 1u);
}

// A new row whose defaults show differently once applied ("1.5" as "1.50") never counts
// as empty: each run of the rule still adds one row only.
TEST_F(EditingListTest, TheEmptyLastRowRuleAddsOneRowPerRunEvenWhenNewRowsNeverCountAsEmpty) {
  list.amountDefaults = true;
  list.SetEmptyLastRow(true);
  // Only one row is added, although its shown defaults never match an empty row.
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemText(0, 1), "1.50");
}

TEST_F(ListCtrlExTest, AClickOnACellImageStepsThroughItsRangeWhenTheOwnerAgrees) {
  // An empty 16 by 16 image list; LVS_EX_SUBITEMIMAGES lets column 1 carry an image.
  const HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR, 0, 0);
  list.SetImageList(images, LVSIL_SMALL);
  list.SetExtendedStyle(LVS_EX_SUBITEMIMAGES);
  AddRow("a", "1", 1);
  // Sub-item 1 starts with image 2.
  list.SetItem(0, 1, LVIF_IMAGE, nullptr, 2, 0, 0, 0);
  CCellDesc range;
  range.column = 1;
  range.kind = 2;  // text only
  // Clicks step the image within 1 to 2.
  range.imageMin = 1;
  range.imageMax = 2;
  list.ApplyCellDesc(range);
  CRect icon;
  list.GetSubItemRect(0, 1, LVIR_ICON, icon);
  // Clicks the image of cell (0,1) and returns that cell's image afterwards.
  const auto click = [&] {
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(icon.left + 2, icon.top + 2));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(icon.left + 2, icon.top + 2));
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iSubItem = 1;
    list.GetItem(&item);
    return item.iImage;
  };
  EXPECT_EQ(click(), 2);  // refused
  list.allowImageChanges = true;
  parent.seen.clear();
  EXPECT_EQ(click(), 1);  // past the maximum back to the minimum
  EXPECT_EQ(click(), 2);
  // Each click asks the owner first: the refused 2 to 1, then 2 to 1 where 3 is past the maximum
  // and wraps to 1, then 1 to 2.
  EXPECT_EQ(list.imageChanges, (std::vector<std::pair<int, int>>{{2, 1}, {2, 1}, {1, 2}}));
  const bool clickReachedParent = std::any_of(parent.seen.begin(), parent.seen.end(),
                                              [](const auto& note) { return note.first == NM_CLICK; });
  EXPECT_FALSE(clickReachedParent);  // the list handled the clicks it took
}

// Answers the row menu with one command and keeps the commands and texts it offered.
class MenuChoice : public qv::Responder {
 public:
  // Installs itself as the responder for blocking calls while it lives and removes itself in the
  // destructor, so it answers only menus shown within its scope.
  explicit MenuChoice(int id) : id_(id) { qv::SetResponder(this); }
  ~MenuChoice() override { qv::SetResponder(nullptr); }
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    // Each answer replaces the record of offered items with the ids and labels of the current
    // menu.
    offered.clear();
    for (const qv::BlockingChoice& choice : call.choices) offered.emplace_back(choice.id, choice.label);
    // Always picks the command given to the constructor.
    return qv::BlockingAnswer{id_, ""};
  }
  std::vector<std::pair<int, std::string>> offered;

 private:
  int id_;
};

TEST_F(EditingListTest, TheRowMenuOfModeTwoAddsAndDeletesRowsUnlessReadOnly) {
  RegisterListControls();
  AddRow("a", "1", 1);
  AddRow("b", "2", 2);
  // kEditCellsAndRows adds the row menu on top of cell editing.
  list.SetEditMode(CListCtrlEx::kEditCellsAndRows);
  CRect label;
  list.GetSubItemRect(1, 0, LVIR_LABEL, label);
  // The menu position is in screen coordinates, on row 1's label.
  CPoint onRow(label.left + 2, label.top + 2);
  ::ClientToScreen(list.m_hWnd, &onRow);
  {
    MenuChoice choice(CListCtrlEx::kCmdDeleteRow);
    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(onRow.x, onRow.y));
    // On a row both commands are offered; choosing delete removes row 1, the one with data 2.
    EXPECT_EQ(choice.offered, (std::vector<std::pair<int, std::string>>{{102, "Neue Zeile"}, {103, "Zeile l\xF6schen"}}));
  }
  EXPECT_EQ(Order(), (std::vector<LPARAM>{1}));
  {
    MenuChoice choice(CListCtrlEx::kCmdNewRow);
    // The screen origin is off the rows, so only the new-row item is offered; choosing it adds a
    // row.
    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(0, 0));
    EXPECT_EQ(choice.offered.size(), 1u);  // off the rows: no delete
  }
  EXPECT_EQ(list.GetItemCount(), 2);
  // Once read-only, the commands sent directly change nothing.
  list.SetReadOnly(true);
  list.SendMessage(WM_COMMAND, CListCtrlEx::kCmdNewRow);
  list.SendMessage(WM_COMMAND, CListCtrlEx::kCmdDeleteRow);
  EXPECT_EQ(list.GetItemCount(), 2);
}

TEST_F(ListCtrlExTest, ADoubleClickOnACheckBoxTogglesItAgain) {
  list.SetExtendedStyle(LVS_EX_CHECKBOXES);
  AddRow("a", "1", 1);
  CRect box;
  list.GetSubItemRect(0, 0, LVIR_ICON, box);
  const LPARAM at = MAKELPARAM(box.left + 2, box.top + 2);
  // The single click checks the box; the double click toggles it back, and Pump lets anything
  // posted by it run before the state is read.
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  list.SendMessage(WM_LBUTTONUP, 0, at);
  EXPECT_TRUE(list.GetCheck(0));
  list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  Pump();
  EXPECT_FALSE(list.GetCheck(0));
}

// Hook handle that RefuseComboBoxes passes on to chain to the next hook.
HHOOK g_refuseCombos = nullptr;

LRESULT RefuseComboBoxes(int code, WPARAM wParam, LPARAM lParam) {
  // For HCBT_CREATEWND a nonzero return makes Windows abandon the creation; that happens for each
  // window whose class name equals ComboBox ignoring case, and all else goes down the chain.
  if (code == HCBT_CREATEWND) {
    const CREATESTRUCT* create = reinterpret_cast<const CBT_CREATEWND*>(lParam)->lpcs;
    if (create->lpszClass && qv::EqualNoCase1252(create->lpszClass, "ComboBox")) return 1;
  }
  return CallNextHookEx(g_refuseCombos, code, wParam, lParam);
}

TEST_F(EditingListTest, ACellComboThatCannotBeMadeKeepsItsRowAndLeavesTheCellTextOnly) {
  AddRow("a", "1", 1);
  CCellDesc combo;
  combo.column = 1;
  combo.kind = CCellDesc::kCombo;
  combo.entries = {"A", "B"};
  combo.selected = 1;
  // The hook is in place only around this call, so only this combo fails to be made.
  g_refuseCombos = SetWindowsHookEx(WH_CBT, &RefuseComboBoxes, nullptr, 0);
  list.ApplyCellDesc(combo);
  UnhookWindowsHookEx(g_refuseCombos);
  // The failure keeps the row and its text, locks the cell so no editor opens, and shows one error
  // box.
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemText(0, 1), "1");
  EXPECT_TRUE(list.IsCellLocked(0, 1));
  EXPECT_FALSE(list.BeginCellEdit(0, 1));
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].kind, MSG_ERROR);

  // Made, the combo shows its selected entry and opens on the cell.
  list.ApplyCellDesc(combo);
  // Entry 1 of A, B gives the text B, and opening the cell drops the combo down.
  EXPECT_EQ(list.GetItemText(0, 1), "B");
  ASSERT_TRUE(list.BeginCellEdit(0, 1));
  ASSERT_NE(list.GetOpenCombo(), nullptr);
  EXPECT_TRUE(list.GetOpenCombo()->GetDroppedState());
}

}  // namespace
}  // namespace qv::test
