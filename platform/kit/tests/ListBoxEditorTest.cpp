/*
 * Drives SECListBoxFileEditor over a real list box through the same WM_COMMAND messages its
 * buttons send, and through its in-place edit window. CountingEditor logs each hook as a short
 * string, so a test can compare the exact order of hook calls. SetUp creates the list box as child
 * id 100 of a top-level window before Initialize is given that id, then adds "a", "b", "c".
 * Entries reads the list back in order after each step.
 */
#include "platform/kit/ListBoxEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/StandardControls.h"

namespace qv::test {
namespace {

// Counts the hooks as they are called.
class CountingEditor : public SECListBoxFileEditor {
 public:
  // The hook log: a word, followed by an index and text where the hook gives them.
  std::vector<std::string> heard;

 protected:
  void OnItemsChanged() override { heard.push_back("changed"); }
  // Records the index and new text; the unnamed second argument is not logged.
  void OnItemRenamed(int index, int, const CString& text) override {
    heard.push_back("renamed " + std::to_string(index) + " " + text.GetString());
  }
  BOOL OnItemAdded(int index, const CString&) override {
    heard.push_back("added " + std::to_string(index));
    return TRUE;
  }
  void OnBrowse() override { heard.push_back("browse"); }
};

class ListBoxEditorTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    parent.Attach(MakeTopLevel());
    ::CreateWindowEx(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 200, 120, parent.m_hWnd,
                     reinterpret_cast<HMENU>(static_cast<uintptr_t>(100)), nullptr, nullptr);
    ASSERT_TRUE(editor.Initialize(&parent, 100, 0xF3E));
    for (const char* entry : {"a", "b", "c"}) editor.AddString(entry);
  }
  void TearDown() override {
    editor.DestroyWindow();
    // Detach takes the handle out of the CWnd, so destroying parent later does not act on the
    // window again.
    parent.Detach();
    WindowTest::TearDown();
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (int i = 0; i < editor.GetCount(); ++i) {
      CString entry;
      editor.GetText(i, entry);
      entries.emplace_back(entry.GetString());
    }
    return entries;
  }
  // Clicks the list's button with the id (1 New, 2 Delete, 3 Up, 4 Down, 6 browse).
  void Click(int id) {
    ::SendMessage(editor.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(editor.m_hWnd, id)));
  }

  CWnd parent;
  CountingEditor editor;
};

TEST_F(ListBoxEditorTest, ButtonsAddDeleteAndMoveEntriesAndCallTheHooks) {
  // Moves act on the selection. "b" at 1 goes up to 0, stays selected, and goes back down to 1.
  // Delete then removes it.
  editor.SetCurSel(1);
  Click(3);  // up
  EXPECT_EQ(Entries(), (std::vector<std::string>{"b", "a", "c"}));
  Click(4);  // down
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "b", "c"}));
  Click(2);  // delete
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "c"}));
  Click(1);  // new: an entry at the end, edited at once
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "c", ""}));
  EXPECT_NE(editor.GetEditWindow(), nullptr);
  // Up, down and delete each log "changed". New logs only OnItemAdded, with the new last index 2.
  EXPECT_EQ(editor.heard, (std::vector<std::string>{"changed", "changed", "changed", "added 2"}));
}

// Only Enter writes the edit's text into the entry. Every case expects "neu" because the first
// case renames entry 0 and the later ones must leave it unchanged.
TEST_F(ListBoxEditorTest, AnEditCommitsWithEnterCancelsWithEscapeOrTheEndNotificationAndCanBrowse) {
  struct Case {
    const char* name;
    std::function<void(HWND edit)> end;
    std::string first;
  };
  const std::vector<Case> cases{
      {"enter", [](HWND edit) { ::SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0); }, "neu"},
      {"escape", [](HWND edit) { ::SendMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0); }, "neu"},
      {"notification",
       [this](HWND) {
         // Mimics the end notification from the parent: the sender is the parent, the id is the
         // list's 100, and the code is the editor's own end code.
         NMHDR end{parent.m_hWnd, 100, SECListBoxEditor::kEndEditNotification};
         editor.SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&end));
       },
       "neu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor.StartEditing(0);
    const HWND edit = editor.GetEditWindow();
    ASSERT_NE(edit, nullptr);
    ::SetWindowText(edit, c.name == std::string("enter") ? "neu" : "weg");
    c.end(edit);
    // Each way of ending destroys the edit window and clears the editor's handle to it.
    EXPECT_EQ(editor.GetEditWindow(), nullptr);
    EXPECT_FALSE(::IsWindow(edit));
    EXPECT_EQ(Entries().front(), c.first);
  }
  // Escape and the notification call no rename hook.
  EXPECT_EQ(editor.heard, (std::vector<std::string>{"renamed 0 neu"}));

  // The browse button (id 6) is clicked while entry 1 is being edited.
  editor.StartEditing(1);
  Click(6);
  EXPECT_EQ(editor.heard.back(), "browse");
}

}  // namespace
}  // namespace qv::test
