/*
 * Checks the file list field 700 on the "Dateiliste" form, whose editor is a list box of paths
 * ending in one empty entry. Values are set and read as one text of space-separated paths, quoted
 * where a path holds a space or a quote. FileChoice answers the open-file dialog. The fixture
 * holds one as a member, so every test runs with it registered and Browse() gets its answer. Other
 * tests start an in-place edit on an entry and end it with Enter, Escape or a new value.
 */
#include "controls/UIFileListDlg.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "controls/tests/FieldFormTest.h"
#include "platform/win32/FileDialog.h"
#include "platform/win32/StandardControls.h"

namespace {

using qv::test::FieldFormTest;

// Answers the file dialog with the names given and keeps its calls.
class FileChoice : public qv::Responder {
 public:
  // Registers itself as the responder for its whole lifetime and unregisters on destruction.
  FileChoice() { qv::SetResponder(this); }
  ~FileChoice() override { qv::SetResponder(nullptr); }
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    // Only "FileOpenDialog" calls are answered and recorded; any other call gets std::nullopt.
    if (call.kind != "FileOpenDialog") return std::nullopt;
    calls.push_back(call);
    // Answers with code 1 and the chosen names, which the test gives separated by newlines.
    return qv::BlockingAnswer{1, answer};
  }
  std::string answer;
  std::vector<qv::BlockingCall> calls;
};

class UIFileListDlgTest : public FieldFormTest {
 protected:
  void SetUp() override {
    FieldFormTest::SetUp();
    Open("Dateiliste");
  }

  CUIFileListDlg& Field() { return Get<CUIFileListDlg>(700); }
  HWND List() { return ::GetDlgItem(Item(700), kFileListId); }
  // Wraps the text in a CFeldInhalt and returns the field's SetValue code.
  int Set(const std::string& text) {
    CFeldInhalt value;
    value.SetText(text.c_str());
    return Field().SetValue(value);
  }
  std::pair<int, std::string> Read() {
    CFeldInhalt value;
    const int result = Field().GetValue(value);
    return {result, value.GetText().GetString()};
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    CListBox* list = &Field().GetEditor();
    for (int i = 0; i < list->GetCount(); ++i) {
      CString entry;
      list->GetText(i, entry);
      entries.emplace_back(entry.GetString());
    }
    return entries;
  }

  FileChoice files;
};

TEST_F(UIFileListDlgTest, QuotedPathsBecomeEntriesBeforeOneEmptyEntryAndReadBackByteForByte) {
  const std::string value = R"(/daten/plan.dxf "/home/u/Eigene Dateien/a b.pdf" "/tmp/x\"y.pdf")";
  EXPECT_EQ(Set(value), 0);
  // The backslash-escaped quote comes back as a bare quote in its entry, and the list ends with
  // one empty entry.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"/daten/plan.dxf", "/home/u/Eigene Dateien/a b.pdf", "/tmp/x\"y.pdf", ""}));
  // Reading joins the entries back, quoting where needed, so the text matches the input byte for
  // byte.
  EXPECT_EQ(Read(), std::make_pair(0, value));

  EXPECT_EQ(Set(""), 0);
  EXPECT_EQ(Entries(), (std::vector<std::string>{""}));
  // An empty list reads back with code 1 and an empty text.
  EXPECT_EQ(Read(), std::make_pair(1, std::string()));
}

TEST_F(UIFileListDlgTest, ChosenFilesTakeThePlaceOfTheSelectedEntry) {
  Set("/a /b /c /d");
  Field().GetEditor().SetCurSel(1);
  files.answer = "/x\n/y\n/z";
  Field().GetEditor().Browse();
  // Entry 1 ("/b") is replaced by the three chosen files in order; the entries around it and the
  // trailing empty entry stay.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"/a", "/x", "/y", "/z", "/c", "/d", ""}));
  ASSERT_EQ(files.calls.size(), 1u);
  EXPECT_EQ(files.calls[0].flags & ~OFN_EXPLORER, 516u);  // the dialog's own style bit aside
}

TEST_F(UIFileListDlgTest, SettingAValueEndsAnEditInProgress) {
  Set("/a");
  Field().GetEditor().StartEditing(0);
  const HWND edit = Field().GetEditor().GetEditWindow();
  ASSERT_NE(edit, nullptr);
  // Setting a value while the edit is open must destroy the edit window, not just hide it.
  Set("/b");
  EXPECT_EQ(Field().GetEditor().GetEditWindow(), nullptr);
  EXPECT_FALSE(::IsWindow(edit));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"/b", ""}));
}

TEST_F(UIFileListDlgTest, EditingAnEntryCommitsWithEnterAndMarksTheFieldModified) {
  Set("/a");
  Field().GetEditor().StartEditing(0);
  ::SetWindowText(Field().GetEditor().GetEditWindow(), "/neu");
  // Clearing the flag first makes the later check prove that Enter set it.
  Field().GetEditor().ClearUIFlags(kUIModified);
  Press(VK_RETURN);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"/neu", ""}));
  EXPECT_TRUE(Field().GetEditor().TestUIFlags(kUIModified));

  Field().GetEditor().StartEditing(0);
  ::SetWindowText(Field().GetEditor().GetEditWindow(), "/weg");
  // Escape discards the typed text, so the committed entry stays.
  Press(VK_ESCAPE);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"/neu", ""}));
}

}  // namespace
