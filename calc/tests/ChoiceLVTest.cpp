/*
 * Drives a catalogue chooser (CChoiceLV) inside the catalogue editor form through its context
 * menu: new, rename and delete, plus the refusal of drops. SetUp registers ScriptedChoiceLV under
 * "CChoiceLV" before the form is attached, so the name prompts answer from a static queue.
 * TearDown restores the real create function. NotedEditor records the notification codes of
 * control 101, and MenuChoice answers the blocking TrackPopupMenu call with a chosen id. The
 * outcome of each step is read from the list items, the table via Catalogues(), the editor's
 * codes, the editor's record buffer, frame.posted and the error log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "calc/ChoiceLV.h"
#include "calc/LVBearbeitenDialog.h"
#include "calc/tests/OfficeFormTest.h"
#include "forms/UIClassFactory.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Menu.h"

namespace qv::test {
namespace {

// A chooser whose name input answers from the test's script (nothing: cancelled).
class ScriptedChoiceLV : public CChoiceLV {
 public:
  // The factory builds objects through this function, so GetCreateFunction must name it for a
  // re-created chooser to stay scripted.
  static CUIWnd* Create() { return new ScriptedChoiceLV; }
  UICreateFunction GetCreateFunction() const override { return &ScriptedChoiceLV::Create; }

  // These are static because the factory, not the test, makes the instance; SetUp empties both.
  // Each entry answers one prompt in order, and nullopt cancels that prompt.
  static inline std::deque<std::optional<std::string>> names;
  static inline std::vector<std::string> asked;  // "prompt: initial text"

 protected:
  // Every prompt is recorded, with its initial text. An empty queue, or a nullopt at its front,
  // answers "cancelled"; the nullopt is popped so that the next prompt reads the next answer.
  bool AskName(const char* prompt, const CString& initial, CString& name) override {
    asked.push_back(std::string(prompt) + ": " + initial.GetString());
    if (names.empty() || !names.front()) {
      if (!names.empty()) names.pop_front();
      return false;
    }
    name = names.front()->c_str();
    names.pop_front();
    return true;
  }
};

// The catalogue editor, keeping the notification codes its chooser sends it.
class NotedEditor : public CLVBearbeitenDialog {
 public:
  // 101 is the chooser's id, as in Chooser(), and the high word holds the notification code. The
  // message still goes on to the editor's own handling.
  void PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) override {
    if (message == WM_COMMAND && LOWORD(wParam) == 101) codes.push_back(HIWORD(wParam));
    CLVBearbeitenDialog::PreWindowProc(message, wParam, lParam, result, handled);
  }
  std::vector<UINT> codes;
};

// Chooses the menu item with the id and keeps the items offered (enabled ones only).
class MenuChoice : public Responder {
 public:
  explicit MenuChoice(int id) : id_(id) {}
  // Other blocking calls get nullopt and so are left to other handling. `offered` keeps only the
  // latest menu's labels. The tests pass id 0 when they only want those labels.
  std::optional<BlockingAnswer> Answer(const BlockingCall& call) override {
    if (call.kind != "TrackPopupMenu") return std::nullopt;
    offered.clear();
    for (const BlockingChoice& choice : call.choices) offered.push_back(choice.label);
    return BlockingAnswer{id_, {}};
  }
  std::vector<std::string> offered;

 private:
  int id_;
};

class ChoiceLVTest : public OfficeFormTest {
 protected:
  // The class must be registered before Open attaches the form, or the chooser would be a plain
  // CChoiceLV.
  void SetUp() override {
    OfficeFormTest::SetUp();
    GetUIClassFactory().RegisterClass(&ScriptedChoiceLV::Create, "CChoiceLV");
    ScriptedChoiceLV::names.clear();
    ScriptedChoiceLV::asked.clear();
  }
  void TearDown() override {
    SetResponder(nullptr);
    if (editor.m_hWnd) editor.DestroyWindow();
    // Puts back the real create function, so later suites build CChoiceLV.
    GetUIClassFactory().RegisterClass(&CChoiceLV::CreateUIObject, "CChoiceLV");
    OfficeFormTest::TearDown();
  }

  // Opens the editor on the catalogues and lists them all in the chooser.
  void Open() {
    ASSERT_EQ(editor.AttachDescription("LVBearbeiten", nullptr), 0);
    editor.ShowWindow(SW_SHOW);
    PumpDialog(editor.m_hWnd);
    // Fills the list with every catalogue. The codes heard while opening are dropped so that they
    // don't count as a selection.
    Chooser().Search(true, false);
    editor.codes.clear();
  }
  ScriptedChoiceLV& Chooser() { return *dynamic_cast<ScriptedChoiceLV*>(CUIWndFromHwnd(::GetDlgItem(editor.m_hWnd, 101))); }
  // Opens the context menu and chooses the item.
  std::vector<std::string> Choose(UINT item) {
    // The responder lives on this stack frame, so it is removed again before returning.
    MenuChoice choice(static_cast<int>(item));
    SetResponder(&choice);
    Chooser().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Chooser().m_hWnd), MAKELPARAM(10, 10));
    PumpDialog(editor.m_hWnd);
    SetResponder(nullptr);
    return choice.offered;
  }
  // The items as "text=id".
  std::vector<std::string> Items() {
    std::vector<std::string> items;
    for (int i = 0; i < Chooser().GetCount(); ++i) {
      CString text;
      Chooser().GetLBText(i, text);
      items.push_back(std::string(text.GetString()) + "=" + std::to_string(Chooser().GetItemData(i)));
    }
    return items;
  }
  // The first notifications the editor heard since the last check (the form's own refresh
  // of the chooser may follow them).
  std::vector<UINT> FirstCodes() {
    // Keeps at most four codes, the length of kSelectionChanged, because the form's refresh may
    // add more after them.
    std::vector<UINT> codes(editor.codes.begin(), editor.codes.begin() + std::min<size_t>(4, editor.codes.size()));
    editor.codes.clear();
    return codes;
  }
  std::string Selected() {
    const int selection = Chooser().GetCurSel();
    return selection < 0 ? "" : Items()[static_cast<size_t>(selection)];
  }
  static std::vector<std::string> Catalogues() {
    return Column("SELECT lvID || '=' || lvName || '=' || bEuro FROM QVLeistungsverzeichnisse ORDER BY lvID");
  }

  NotedEditor editor;
};

// The codes, in order, that a selection made by the chooser produces.
const std::vector<UINT> kSelectionChanged{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_SELCHANGE, CBN_SELENDOK};

// An item whose data is 0 counts as no catalogue. Data 1, the id of "Bau", adds renaming and
// deleting to the menu.
TEST_F(ChoiceLVTest, WithoutARealCatalogueOnlyNeuIsOffered) {
  Open();
  ASSERT_EQ(Chooser().GetCount(), 0);
  EXPECT_EQ(Choose(0), std::vector<std::string>{"Neu"});

  Sql("INSERT INTO QVLeistungsverzeichnisse (lvName) VALUES ('Bau')");
  Chooser().Search(true, false);
  Chooser().SetItemData(0, 0);  // an item that names no catalogue
  EXPECT_EQ(Choose(0), std::vector<std::string>{"Neu"});
  Chooser().SetItemData(0, 1);
  EXPECT_EQ(Choose(0), (std::vector<std::string>{"Neu", "Umbenennen", "L\xF6schen"}));
}

// The name with quotes is stored and shown exactly as typed. The prompt starts empty. The new row
// gets id 2 and bEuro 1, while the row inserted here keeps 0. Creating a catalogue posts nothing
// to the frame.
TEST_F(ChoiceLVTest, NeuStoresTheNameAsTypedSelectsTheNewCatalogueAndTellsTheParent) {
  Sql("INSERT INTO QVLeistungsverzeichnisse (lvName) VALUES ('Bau')");
  Open();
  ScriptedChoiceLV::names = {"x' OR '1'='1", "Bau"};
  Choose(CChoiceLV::kNeu);
  EXPECT_EQ(ScriptedChoiceLV::asked, std::vector<std::string>{"Neu: "});
  EXPECT_EQ(Selected(), "x' OR '1'='1=2");
  EXPECT_EQ(FirstCodes(), kSelectionChanged);
  EXPECT_EQ(editor.GetRecordBuffer().GetLvId(), 2);  // the editor lists the new catalogue
  // A second "Bau": the new one is selected by its id, not by its name.
  Choose(CChoiceLV::kNeu);
  EXPECT_EQ(Selected(), "Bau=3");
  // The program works in euro only.
  EXPECT_EQ(Catalogues(), (std::vector<std::string>{"1=Bau=0", "2=x' OR '1'='1=1", "3=Bau=1"}));
  EXPECT_EQ(frame.posted, 0);
}

// Two nullopt answers cancel both prompts: no row, no item and no notification.
TEST_F(ChoiceLVTest, CancellingTheNameChangesNothing) {
  Sql("INSERT INTO QVLeistungsverzeichnisse (lvName) VALUES ('Bau')");
  Open();
  ScriptedChoiceLV::names = {std::nullopt, std::nullopt};
  Choose(CChoiceLV::kNeu);
  Choose(CChoiceLV::kUmbenennen);
  EXPECT_EQ(Items(), std::vector<std::string>{"Bau=1"});
  EXPECT_EQ(Catalogues(), std::vector<std::string>{"1=Bau=0"});
  EXPECT_TRUE(editor.codes.empty());
}

// Index 1 is id 2. The rename prompt starts with its current name, and only that row changes.
TEST_F(ChoiceLVTest, RenamingOneOfTwoCataloguesOfTheSameNameKeepsItsIdAndLeavesTheOther) {
  Sql("INSERT INTO QVLeistungsverzeichnisse (lvName) VALUES ('Bau'), ('Bau'), ('Tief')");
  Open();
  ASSERT_EQ(Items(), (std::vector<std::string>{"Bau=1", "Bau=2", "Tief=3"}));
  Chooser().SetCurSel(1);
  ScriptedChoiceLV::names = {"Aal"};
  Choose(CChoiceLV::kUmbenennen);
  EXPECT_EQ(ScriptedChoiceLV::asked, std::vector<std::string>{"Umbenennen: Bau"});
  EXPECT_EQ(Catalogues(), (std::vector<std::string>{"1=Bau=0", "2=Aal=0", "3=Tief=0"}));
  EXPECT_EQ(Selected(), "Aal=2");
  EXPECT_EQ(FirstCodes(), kSelectionChanged);
}

// Removing id 2 selects the remaining first item, moves the editor to catalogue 1 and posts once
// to the frame.
TEST_F(ChoiceLVTest, DeletingOneOfTwoCataloguesOfTheSameNameSelectsTheFirstItemAndRefreshesTheCalculation) {
  Sql("INSERT INTO QVLeistungsverzeichnisse (lvName) VALUES ('Bau'), ('Bau')");
  Open();
  Chooser().SetCurSel(1);
  Choose(CChoiceLV::kLoeschen);
  EXPECT_EQ(Catalogues(), std::vector<std::string>{"1=Bau=0"});
  EXPECT_EQ(Items(), std::vector<std::string>{"Bau=1"});
  EXPECT_EQ(Selected(), "Bau=1");
  EXPECT_EQ(FirstCodes(), kSelectionChanged);
  EXPECT_EQ(editor.GetRecordBuffer().GetLvId(), 1);
  EXPECT_EQ(frame.posted, 1);
}

// With the table dropped, both statements fail. Each logs one "error: " line, and the list, the
// frame and the codes stay untouched. The new name is queued because the prompt is answered before
// the statement runs.
TEST_F(ChoiceLVTest, ARefusedStatementIsShownAndLeavesTheListAndTheFrameAlone) {
  Sql("INSERT INTO QVLeistungsverzeichnisse (lvName) VALUES ('Bau')");
  Open();
  Sql("DROP TABLE QVLeistungsverzeichnisse");
  Choose(CChoiceLV::kLoeschen);
  ScriptedChoiceLV::names = {"Neu"};
  Choose(CChoiceLV::kNeu);
  EXPECT_EQ(Items(), std::vector<std::string>{"Bau=1"});
  EXPECT_EQ(frame.posted, 0);
  EXPECT_TRUE(editor.codes.empty());
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("error: ", 0) == 0; }),
            2);
}

// DragEnter and Drop both answer DROPEFFECT_NONE even though a copy is offered.
TEST_F(ChoiceLVTest, TheChooserTakesNoDrop) {
  Open();
  CZANDropInfo info(nullptr, 0, CPoint(1, 1), Chooser().m_hWnd);
  info.effect = DROPEFFECT_COPY;
  EXPECT_EQ(Chooser().DragEnter(&info), DROPEFFECT_NONE);
  EXPECT_EQ(Chooser().Drop(&info), DROPEFFECT_NONE);
}

}  // namespace
}  // namespace qv::test
