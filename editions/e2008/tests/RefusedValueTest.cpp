// The first edition's program forms after a refused value: its building grids (12.3 setting-out
// and 12.5 survey) show and bill the value in force once Escape put it back, and the site plan's
// own check gives the focus back to its field with the text selected.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/CalcRegistration.h"
#include "calc/tests/OfficeDatabase.h"
#include "editions/common/GebaeudeEinmessungDialog.h"
#include "editions/common/LageplanDialog.h"
#include "editions/common/tests/PositionDialogFixture.h"
#include "editions/e2008/GebaeudeAbsteckungDialog.h"
#include "editions/e2008/Number2Handler.h"
#include "editions/e2008/PositionRecords.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/Input.h"

namespace qv::test {
namespace {

using namespace qv::literals;
using editions::CGebaeudeEinmessungDialog;
using editions::GebaeudeLayout;

class RefusedValueTest : public dialogs::PositionDialogFixture {
 protected:
  static void SetUpTestSuite() {
    PositionDialogFixture::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_PROGRAM_FORMS), 0);
  }

  static void Press(UINT key) {
    qv::input::PressKey(key);
    PumpAsProgram();
  }
  static void ClickCell(CWnd& dialog, ROWCOL row, ROWCOL col) {
    CUITable& table = Table(dialog);
    const RECT cell = table.CalcRectFromRowCol(row, col);
    qv::input::Click(table.m_hWnd, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    PumpAsProgram();
  }
  // Types the text over the focused field's whole text.
  static void TypeOver(const char* text) {
    ::SendMessage(::GetFocus(), EM_SETSEL, 0, -1);
    qv::input::TypeText(text);
    PumpAsProgram();
  }
  static bool WholeTextSelected(HWND edit) {
    DWORD start = 1;
    DWORD end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == 0 && end == static_cast<DWORD>(::GetWindowTextLength(edit));
  }

  // A new block's first row is one building of the order's value 420000. "-3" typed over the
  // value is refused; Escape shows 420000 again, and after a click on the row below, the value
  // cell shows 420000, which OK stores without a word.
  template <class Dialog, class... Args>
  void ExpectEscapePutsBackTheValueInForce(const char* form, Args... args) {
    SCOPED_TRACE(form);
    store.Clear();
    Run<Dialog>(
        form,
        [&](Dialog& dialog) {
          CUITable& table = Table(dialog);
          const HWND wert = ::GetDlgItem(table.m_hWnd, 142);
          ClickCell(dialog, 1, 2);
          ASSERT_EQ(::GetFocus(), wert);
          TypeOver("-3");
          Press(VK_TAB);
          EXPECT_EQ(TakeLog(), std::vector<std::string>{"error: Wert: Zahl ausserhalb des Wertebereichs"});
          Press(VK_ESCAPE);
          EXPECT_EQ(GetWindowTextString(wert), "420000");
          EXPECT_EQ(::GetFocus(), wert);
          ClickCell(dialog, 2, 1);
          CGXStyle shown;
          table.ComposeStyle(1, 2, shown);
          EXPECT_EQ(shown.GetValue(), "420000");
          Command(dialog, CRechParDialogBase::kCmdOK);
          for (const std::string& line : TakeLog()) EXPECT_FALSE(line.starts_with("error")) << line;
          EXPECT_FALSE(dialog.ContinueModal());
          EXPECT_EQ(dialog.GetRecord().GetNumber(GebaeudeLayout::kWert), 420000);  // the first row's
          EXPECT_TRUE(store.HasBlock(dialog.GetBlockType(), 1));
        },
        args...);
  }

  OfficeDatabase database;
};

TEST_F(RefusedValueTest, EscapeInARefusedBuildingValuePutsBackTheValueInForceWhichIsShownAndStored) {
  database.Run(R"(UPDATE QVAuftrag SET "Gebäudewert" = 420000 WHERE ID = 11)"_cp);
  ASSERT_EQ(database.kontext.SetAuftrag("A-11"), 0);
  ExpectEscapePutsBackTheValueInForce<edition2008::CGebaeudeAbsteckungDialog>("GebaeudeAbsteckungDialog");
  const editions::Number2Handler follow = edition2008::FollowHeaderNumber2;
  ExpectEscapePutsBackTheValueInForce<CGebaeudeEinmessungDialog>("GebaeudeEinmessungDialog",
                                                                  edition2008::kGebaeudeLayout, follow);
}

// "-0" plans with costs: the form's own check refuses them, and the focus goes back to the
// plans with "-0" selected, so "1" typed then is 1 plan, not "-01".
TEST_F(RefusedValueTest, TheSitePlansOwnCheckGivesTheFocusBackWithTheTextSelected) {
  Run<editions::CLageplanDialog>(
      "LageplanDialog",
      [&](editions::CLageplanDialog& dialog) {
        const HWND plans = ::GetDlgItem(dialog.m_hWnd, 102);
        SetText(dialog, 101, "1000");
        ::SetFocus(plans);
        TypeOver("-0");
        Command(dialog, CRechParDialogBase::kCmdOK);
        EXPECT_EQ(TakeLog(), std::vector<std::string>{"error: mindestens ein Lageplan!"});
        EXPECT_EQ(::GetFocus(), plans);
        EXPECT_TRUE(WholeTextSelected(plans));
        qv::input::TypeText("1");
        PumpAsProgram();
        EXPECT_EQ(GetWindowTextString(plans), "1");
      },
      LayoutOf<edition2008::lageplan_t>(), editions::Number2Handler(edition2008::FollowHeaderNumber2));
}

}  // namespace
}  // namespace qv::test
