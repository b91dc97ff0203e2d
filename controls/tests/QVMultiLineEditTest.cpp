/*
 * Tests the multi-line field's context menu, which offers text modules from the textbau folder
 * under the program folder, else under the data folder, and tests its focus behavior. SetUp points
 * both folders into the test's temp directory. Tests write module files, open the MultiLine form
 * and answer the menus through MenuScript, whose Labels show each item as its path and id.
 */
#include "controls/QVMultiLineEdit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/UIEdit.h"
#include "controls/tests/FieldFormTest.h"
#include "platform/win32/Caret.h"

namespace {

using qv::test::FieldFormTest;
using qv::test::MenuScript;
using Labels = std::vector<std::string>;

// A field whose text never fits.
class TooSmallEdit : public CQVMultiLineEdit {
 public:
  static CUIWnd* Create() { return new TooSmallEdit; }
  UICreateFunction GetCreateFunction() const override { return &TooSmallEdit::Create; }
  // Sets the text to cut and returns true for every input, which the field takes as text that does
  // not fit: the test below keeps the old value and shows Text zu lang.
  bool FitText(CString& text) override {
    text = "cut";
    return true;
  }
};

class QVMultiLineEditTest : public FieldFormTest {
 protected:
  void SetUp() override {
    FieldFormTest::SetUp();
    SetProgramDir(dir.Path("P").c_str());
    SetDataPath(dir.Path("D").c_str());
    std::filesystem::create_directories(dir.Path("P"));
    std::filesystem::create_directories(dir.Path("D"));
  }
  void TearDown() override {
    FieldFormTest::TearDown();
    // Clears the data path so later tests do not read this test's folder.
    SetDataPath("");
  }
  void ShowMenu(int id = 101) {
    ::SendMessage(Item(id), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(id)), MAKELPARAM(20, 30));
    // Pumping lets the menus and any chosen command run.
    PumpDialog();
  }
  std::string FieldText(int id = 101) {
    CFeldInhalt value;
    Get<CUIWnd>(id).GetFieldValue(value);
    return value.GetText().GetString();
  }
};

TEST_F(QVMultiLineEditTest, TheMenuOffersTheModuleTreeOfTheProgramFolderElseOfTheDataFolder) {
  Write("P/textbau/Briefe/Gruss.txt", "Gr\xFC\xDF" "e");
  Write("P/textbau/Dank.txt", "Danke");
  Write("D/textbau/Anders.txt", "anders");
  Open("MultiLine");
  MenuScript menus;
  ShowMenu();
  // Folders become submenus and files become items without .txt, numbered from 1; Textbearbeitung
  // has id 5000, and the data folder's Anders is absent while the program folder has modules.
  EXPECT_EQ(menus.Labels(), (Labels{"Textbausteine > Briefe > Gruss=1", "Textbausteine > Dank=2", "Textbearbeitung=5000"}));
  EXPECT_EQ(menus.offered.size(), 1u);  // nothing chosen: no edit menu either

  // Once the program folder's modules are gone, the data folder's tree is offered.
  std::filesystem::remove_all(dir.Path("P/textbau"));
  ShowMenu();
  EXPECT_EQ(menus.Labels(1), (Labels{"Textbausteine > Anders=1", "Textbearbeitung=5000"}));
}

TEST_F(QVMultiLineEditTest, AModuleIsAppendedAtTheEndOnANewLineAndJoinsBackslashLines) {
  struct Case {
    const char* field;
    const char* module;
    const char* result;
  };
  // An empty field takes the module as is, a filled one gets a newline before it, and a backslash
  // ending a line joins that line to the next, so a, backslash, CR LF, b gives ab.
  const Case cases[] = {
      {"", "abc", "abc"},
      {"x", "abc", "x\nabc"},
      {"", "a\\\r\nb", "ab"},
  };
  Open("MultiLine");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    Write("P/textbau/M.txt", c.module);
    Get<CUIWnd>(101).SetFieldValue(CFeldInhalt(CString(c.field)));
    ::SendMessage(Item(101), EM_SETSEL, 0, 0);  // the caret at the start does not matter
    dialog.notifications.clear();
    MenuScript menus({1});
    ShowMenu();
    EXPECT_EQ(FieldText(), c.result);
    // Exactly one kNotifyModify per insertion.
    EXPECT_EQ(dialog.CodesFor(Item(101)), std::vector<int32_t>{kNotifyModify});
  }
}

TEST_F(QVMultiLineEditTest, AModuleThatDoesNotFitShowsTextZuLangAndKeepsTheText) {
  Write("P/textbau/M.txt", "abc");
  // Re-registering the class name makes the form build TooSmallEdit.
  GetUIClassFactory().RegisterClass(&TooSmallEdit::Create, "CQVMultiLineEdit");
  Open("MultiLine");
  Get<CUIWnd>(101).SetFieldValue(CFeldInhalt(CString("alt")));
  MenuScript menus({1});
  ShowMenu();
  EXPECT_EQ(FieldText(), "alt");
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text, "Text zu lang");
}

TEST_F(QVMultiLineEditTest, AReadOnlyOrDisabledFieldShowsNoMenu) {
  Write("P/textbau/M.txt", "abc");
  Open("MultiLine");
  MenuScript menus({1});
  // Neither 102 nor 103 shows a menu, so no module is inserted into 102.
  ShowMenu(102);
  ShowMenu(103);
  EXPECT_TRUE(menus.offered.empty());
  EXPECT_EQ(Text(Item(102)), "");
}

TEST_F(QVMultiLineEditTest, WithoutModulesTheSubmenuIsEmptyAndTextbearbeitungShowsTheEditMenu) {
  Open("MultiLine");
  // Choosing the edit menu command opens a second menu, the edit menu.
  MenuScript menus({static_cast<int>(CQVMultiLineEdit::kEditMenuCommand)});
  ShowMenu();
  ASSERT_EQ(menus.offered.size(), 2u);
  EXPECT_EQ(menus.Labels(0), (Labels{"Textbearbeitung=5000"}));
  bool offersSelectAll = false;
  for (const qv::BlockingChoice& choice : menus.offered[1]) offersSelectAll |= choice.id == kEditSelectAll;
  EXPECT_TRUE(offersSelectAll);
}

TEST_F(QVMultiLineEditTest, FocusPutsTheCaretAtTheEndWithNothingSelected) {
  Open("MultiLine");
  ::SetWindowText(Item(101), "Zeile 1\r\nZeile 2");
  ::SendMessage(Item(101), EM_SETSEL, 0, 3);
  ::SetFocus(Item(104));
  ::SetFocus(Item(101));
  PumpDialog();
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessage(Item(101), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // Zeile 1, CR LF, Zeile 2 is 7 + 2 + 7 = 16 characters, so the caret sits at 16 and the earlier
  // selection 0 to 3 is gone.
  EXPECT_EQ(start, 16u);
  EXPECT_EQ(end, 16u);
}

}  // namespace
