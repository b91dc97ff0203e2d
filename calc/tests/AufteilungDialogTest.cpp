// The cost split on a fixture database: the order A-11 with sections 0 (row 11) and 1
// (row 12) and the cost bearers Abel (1) and Berg (2) of section 0 and Claus (3) of
// section 1. Dorn (4) is another kind of address of the order, Ernst (5) a cost bearer of
// another order, Fuchs (6) a cost bearer of section 1 not yet in the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calc/AufteilungDialog.h"
#include "calc/CalcRegistration.h"
#include "calc/tests/RechParFormTest.h"
#include "controls/SelectCombo.h"
#include "controls/UIDBCombo.h"
#include "controls/UITable.h"
#include "data/DataSource.h"
#include "engine/AuftragKontext.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/Kostentraeger.h"
#include "forms/UIInputError.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/Input.h"

namespace qv::test {
namespace {

using Dialog = Scripted<CAufteilungDialog>;
constexpr int kNone = 0;
constexpr int kEqual = 1;
constexpr int kByHand = 2;

class AufteilungDialogTest : public RechParFormTest {
 protected:
  static void SetUpTestSuite() {
    RechParFormTest::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_CALC_AUFTEILUNG_FORMS), 0);
  }

  void SetUp() override {
    RechParFormTest::SetUp();
    const std::string path = folder.Path("office.db");
    CreateOfficeDatabase(path);
    session = OpenSession(path);
    ASSERT_TRUE(session);
    SetDbSessionForTests(session.get());
    Run("INSERT INTO QVAuftrag (ID, Nummer, Abschnitt, Abschnittname, Festpreis) VALUES "
        "(11, 'A-11', 0, 'Haupt', 0), (12, 'A-11', 1, 'Teil', 0), (13, 'B-13', 0, 'Haupt', 0)");
    Run(R"(INSERT INTO QVVorgang ("#Auftrag", "#Vorgangsart", Datum) VALUES (11, 1, '2018-02-01'))");
    Run("INSERT INTO QVAdresse (ID, Nachname, Ort) VALUES (1, 'Abel', 'Bonn'), (2, 'Berg', 'Bonn'), "
        "(3, 'Claus', 'Bonn'), (4, 'Dorn', 'Bonn'), (5, 'Ernst', 'Bonn'), (6, 'Fuchs', 'Bonn')");
    Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES
           (11, 1, 4), (11, 2, 4), (12, 3, 4), (11, 4, 1), (13, 5, 4))");
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    SetAuftragKontext(&kontext);
    // The newest edition's callback, with names and shares a test may give kinds 3 to 6.
    descriptor.parameters.splitCallback = [this](int code, int kind, char* text) {
      if (code == -3) {
        std::strcpy(text, kindNames[kind].c_str());
        return 0;
      }
      if (code == -1) {
        SetAufteilungsart(1);
        SetAlleKostentraegerAnteile(100);
        return 0;
      }
      return editionShares.count(kind) ? editionShares[kind](code) : 0;
    };
    SetFeeOrdinance(&descriptor);
    FreeKostentraeger();
    ASSERT_EQ(LoadKostentraeger(), 3);
    ASSERT_EQ(SaveKostentraeger(), 0);  // kind 1, every share 100
  }
  void TearDown() override {
    FreeKostentraeger();
    SetFeeOrdinance(nullptr);
    SetAuftragKontext(nullptr);
    RechParFormTest::TearDown();
    SetDbSessionForTests(nullptr);
  }

  void Run(std::string_view sql) { ASSERT_TRUE(session->Execute(sql, {})) << session->Errors().front().message; }

  // Runs the dialog with the script, then ends it with the result unless the script did.
  void RunDialog(const std::function<void(Dialog&)>& script, int end = 2) {
    Dialog dialog;
    dialog.whenShown = [&] {
      script(dialog);
      PumpDialog(dialog.m_hWnd);
      if (dialog.m_hWnd && ::IsWindowVisible(dialog.m_hWnd)) dialog.EndForm(end);
    };
    RunAufteilungForm(dialog);
  }
  // The split kind chosen in control 1 and the field left.
  static void Choose(Dialog& dialog, int kind) {
    dialog.SetChildLong(CAufteilungDialog::kSplitKindControl, kind);
    EXPECT_EQ(dialog.OnReturnField(CAufteilungDialog::kSplitKindControl), 0);
  }
  // The first rows as the table reads them: address key and share text.
  static std::vector<std::string> Rows(Dialog& dialog, int count = 4) {
    CAufteilungRecordBuffer& buffer = dialog.GetRecordBuffer();
    std::vector<std::string> rows;
    for (int row = 0; row < count; ++row) {
      buffer.ReadRecord(row);
      CFeldInhalt address;
      CFeldInhalt share;
      buffer.GetFieldValue(CAufteilungRecordBuffer::kFieldAdresse, address);
      buffer.GetFieldValue(CAufteilungRecordBuffer::kFieldAnteil, share);
      rows.push_back(std::to_string(address.GetKey()) + ":" + share.GetText().GetString());
    }
    return rows;
  }
  // Types a value into a cell of the row, as the table stores it.
  static void EditCell(Dialog& dialog, int row, int32_t fieldId, const CFeldInhalt& value) {
    CAufteilungRecordBuffer& buffer = dialog.GetRecordBuffer();
    buffer.SetCurrentRecord(row);
    ASSERT_EQ(buffer.BeginEdit(row), 0);
    buffer.SetValue(fieldId, value);
    buffer.CommitEdit(row, 1);
  }
  static CFeldInhalt Share(int32_t hundredths) {
    CFeldInhalt value;
    value.SetFixpunkt(hundredths);
    return value;
  }
  static CFeldInhalt Address(int32_t id) {
    CFeldInhalt value;
    value.SetKey(id);
    return value;
  }

  TempDir folder;
  std::unique_ptr<DbSession> session;
  CAuftragKontext kontext;
  FeeOrdinanceDescriptor descriptor;
  std::map<int, std::string> kindNames;
  std::map<int, std::function<int(int)>> editionShares;
};

TEST_F(AufteilungDialogTest, KindOneSharesEquallyAndReadOnlyKindTwoKeepsAndKindZeroClears) {
  RunDialog([&](Dialog& dialog) {
    CAufteilungRecordBuffer& buffer = dialog.GetRecordBuffer();
    EXPECT_EQ(TextOf(dialog, 101), "gleiche Anteile");
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"1:1.00", "2:1.00", "3:1.00", "-1:"}));
    EXPECT_EQ(buffer.GetFieldAccess(CAufteilungRecordBuffer::kFieldAnteil), 1);
    EXPECT_EQ(TextOf(dialog, 102), "3.00");

    Choose(dialog, kByHand);
    EXPECT_EQ(buffer.GetFieldAccess(CAufteilungRecordBuffer::kFieldAnteil), -1);
    EditCell(dialog, 1, CAufteilungRecordBuffer::kFieldAnteil, Share(250));
    PumpDialog(dialog.m_hWnd);
    EXPECT_EQ(TextOf(dialog, 102), "4.50");
    Choose(dialog, kByHand);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"1:1.00", "2:2.50", "3:1.00", "-1:"}));
    EXPECT_EQ(GetAufteilungsart(), kByHand);

    Choose(dialog, kNone);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"1:0.00", "2:0.00", "3:0.00", "-1:"}));
    EXPECT_EQ(TextOf(dialog, 102), "");
    Choose(dialog, kEqual);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"1:1.00", "2:1.00", "3:1.00", "-1:"}));
    EXPECT_EQ(GetAufteilungsart(), kEqual);
  });
}

TEST_F(AufteilungDialogTest, LeavingTheSplitKindFieldAppliesTheChosenKind) {
  RunDialog([&](Dialog& dialog) {
    auto* kinds = dynamic_cast<CSelectCombo*>(dialog.FindChild(101));
    ASSERT_NE(kinds, nullptr);
    ::SetFocus(kinds->m_hWnd);
    PumpDialog(dialog.m_hWnd);
    kinds->SetCurSel(kNone);
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, CRechParDialogBase::kCmdStore));
    PumpDialog(dialog.m_hWnd);
    EXPECT_EQ(GetAufteilungsart(), kNone);
    EXPECT_EQ(GetKostentraegerAnteil(1), 0);
  });
}

// The split-kind field is left by a click on the drop button of the bearer cell: the list
// that click opened stays open and takes the keys of a drop-down list.
TEST_F(AufteilungDialogTest, ABearerListOpenedFromTheSplitKindFieldStaysOpenForReturnAndEscape) {
  RunDialog([&](Dialog& dialog) {
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, 101));
    PumpDialog(dialog.m_hWnd);
    auto* bearers = dynamic_cast<CComboBox*>(dialog.FindChild(CAufteilungRecordBuffer::kFieldAdresse));
    ASSERT_NE(bearers, nullptr);
    ASSERT_TRUE(::IsWindowVisible(bearers->m_hWnd));
    const auto clickDropButton = [&] {
      RECT rect;
      ::GetWindowRect(bearers->m_hWnd, &rect);
      const POINT button{rect.right - 4, (rect.top + rect.bottom) / 2};
      qv::input::MouseButton(VK_LBUTTON, true, button);
      qv::input::MouseButton(VK_LBUTTON, false, button);
      PumpDialog(dialog.m_hWnd);
      ASSERT_TRUE(bearers->GetDroppedState());
    };
    const auto press = [&](UINT key) {
      qv::input::PressKey(key);
      PumpDialog(dialog.m_hWnd);
    };

    const std::string first = GetWindowTextString(bearers->m_hWnd);
    clickDropButton();
    press(VK_DOWN);
    press(VK_RETURN);
    EXPECT_FALSE(bearers->GetDroppedState());
    const std::string chosen = GetWindowTextString(bearers->m_hWnd);
    EXPECT_NE(chosen, first);
    EXPECT_EQ(::GetFocus(), bearers->m_hWnd);

    clickDropButton();
    press(VK_DOWN);
    press(VK_ESCAPE);
    EXPECT_FALSE(bearers->GetDroppedState());
    EXPECT_EQ(GetWindowTextString(bearers->m_hWnd), chosen);
    EXPECT_EQ(::GetFocus(), bearers->m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
  });
}

// A double click on the second row's bearer drops the bearers' list right under its cell, and
// the entry clicked there is the row's bearer.
TEST_F(AufteilungDialogTest, ABearerCellsListDropsUnderItsCellAndTheEntryClickedIsTheRowsBearer) {
  Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES (12, 6, 4))");
  RunDialog(
      [&](Dialog& dialog) {
        auto& table = *dynamic_cast<CUITable*>(dialog.FindChild(140));
        auto* bearers = dynamic_cast<CComboBox*>(dialog.FindChild(CAufteilungRecordBuffer::kFieldAdresse));
        ASSERT_NE(bearers, nullptr);
        RECT cell = table.CalcRectFromRowCol(2, 1);
        ::MapWindowPoints(table.m_hWnd, nullptr, reinterpret_cast<POINT*>(&cell), 2);
        const auto click = [&](POINT at) {
          qv::input::MouseButton(VK_LBUTTON, true, at);
          qv::input::MouseButton(VK_LBUTTON, false, at);
        };
        click({cell.left + 4, cell.top + 4});
        click({cell.left + 4, cell.top + 4});
        PumpAsProgram();
        ASSERT_TRUE(bearers->GetDroppedState());
        // The one list shown is the bearers'.
        HWND shown = nullptr;
        ::EnumWindows(
            [](HWND window, LPARAM found) -> BOOL {
              char name[16] = {};
              ::GetClassName(window, name, sizeof name);
              if (std::string_view(name) == WC_COMBOLBOX && ::IsWindowVisible(window))
                *reinterpret_cast<HWND*>(found) = window;
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&shown));
        ASSERT_NE(shown, nullptr);
        RECT list;
        ::GetWindowRect(shown, &list);
        EXPECT_EQ(list.left, cell.left);
        EXPECT_GE(list.top, cell.bottom - 1);
        EXPECT_LE(list.top, cell.bottom + 4);
        // Fuchs (6), the fourth entry of the order's bearers and in no row yet.
        RECT item;
        ASSERT_NE(::SendMessage(shown, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item)), LB_ERR);
        ::MapWindowPoints(shown, nullptr, reinterpret_cast<POINT*>(&item), 2);
        click({item.left + 4, item.top + 2});
        PumpAsProgram();
        EXPECT_FALSE(bearers->GetDroppedState());
        Command(dialog, CRechParDialogBase::kCmdOK);
      },
      1);
  EXPECT_EQ(GetKostentraegerAdresse(2), 6);
}

// Typed as a hurried clerk types shares: 3, Down, 2, Down, 2. Down takes the share being
// edited and moves to the bearer below, whose share the next digit replaces.
TEST_F(AufteilungDialogTest, DownInAnEditedShareTakesItAndMovesToTheNextBearersShare) {
  RunDialog(
      [&](Dialog& dialog) {
        Choose(dialog, kByHand);
        auto& table = *dynamic_cast<CUITable*>(dialog.FindChild(140));
        const RECT cell = table.CalcRectFromRowCol(1, 2);
        qv::input::Click(table.m_hWnd, {cell.left + 4, cell.top + 4});
        PumpAsProgram();
        const auto type = [&](const char* text) {
          qv::input::TypeText(text);
          PumpAsProgram();
        };
        const auto down = [&] {
          qv::input::PressKey(VK_DOWN);
          PumpAsProgram();
        };
        type("3");
        down();
        type("2");
        down();
        type("2");
        EXPECT_EQ(GetWindowTextString(::GetFocus()), "2");
        ROWCOL row, col;
        table.GetCurrentCell(row, col);
        EXPECT_EQ(row, 3);
        // OK as the clerk presses it, the cursor still in the last share.
        RECT ok;
        ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, CRechParDialogBase::kCmdOK), &ok);
        const POINT at{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2};
        qv::input::MouseButton(VK_LBUTTON, true, at);
        qv::input::MouseButton(VK_LBUTTON, false, at);
        PumpAsProgram();
      },
      1);
  EXPECT_EQ(GetAufteilungsart(), kByHand);
  EXPECT_EQ(GetKostentraegerAnteil(1), 300);
  EXPECT_EQ(GetKostentraegerAnteil(2), 200);
  EXPECT_EQ(GetKostentraegerAnteil(3), 200);
}

// "2", Down, Return, Return in the first share: Return is Down in the table, so the focus
// stays in the shares and never reaches "Speichern"; OK then stores the share typed.
TEST_F(AufteilungDialogTest, ReturnInAnEditedShareIsDownAndNeverReachesTheButtons) {
  RunDialog(
      [&](Dialog& dialog) {
        Choose(dialog, kByHand);
        auto& table = *dynamic_cast<CUITable*>(dialog.FindChild(140));
        const HWND share = ::GetDlgItem(table.m_hWnd, CAufteilungRecordBuffer::kFieldAnteil);
        const RECT cell = table.CalcRectFromRowCol(1, 2);
        qv::input::Click(table.m_hWnd, {cell.left + 4, cell.top + 4});
        PumpAsProgram();
        ASSERT_EQ(::GetFocus(), share);
        qv::input::TypeText("2");
        for (const UINT key : {VK_DOWN, VK_RETURN, VK_RETURN}) {
          qv::input::PressKey(key);
          PumpAsProgram();
        }
        EXPECT_EQ(::GetFocus(), share);
        ROWCOL row, col;
        table.GetCurrentCell(row, col);
        EXPECT_EQ(row, 4);
        Command(dialog, CRechParDialogBase::kCmdOK);
      },
      1);
  EXPECT_EQ(GetKostentraegerAnteil(1), 200);
  EXPECT_EQ(GetKostentraegerAnteil(2), 100);
  EXPECT_EQ(GetKostentraegerAnteil(3), 100);
}

TEST_F(AufteilungDialogTest, StoringWithAllSharesZeroWarnsAndStillWritesTheBlocks) {
  RunDialog([&](Dialog& dialog) {
    Choose(dialog, kNone);
    Command(dialog, CRechParDialogBase::kCmdOK);
  });
  EXPECT_NE(std::find(log.begin(), log.end(), "error: Keine Anteile angegeben"), log.end());
  EXPECT_TRUE(store.HasBlock(kKostentraegerBlockType, 1));
  FreeKostentraeger();
  LoadKostentraeger();
  EXPECT_EQ(GetAufteilungsart(), kNone);
  EXPECT_EQ(SumKostentraegerAnteile(), 0);
}

// Shares 0 / -1 / 3 gave one bearer -50 % of the net and another 150 %: a negative share is
// an input error, typed or found in the table when it is stored.
TEST_F(AufteilungDialogTest, ANegativeShareIsAnInputErrorAndIsNeitherTakenNorStored) {
  RunDialog([&](Dialog& dialog) {
    Choose(dialog, kByHand);
    CAufteilungRecordBuffer& buffer = dialog.GetRecordBuffer();
    buffer.SetCurrentRecord(1);
    ASSERT_EQ(buffer.BeginEdit(1), 0);
    SetInputErrorText("");
    EXPECT_EQ(buffer.SetValue(CAufteilungRecordBuffer::kFieldAnteil, CFeldInhalt("-1")), -1);
    EXPECT_EQ(GetInputErrorText(), "Negative Anteile sind nicht erlaubt");
    EXPECT_EQ(GetKostentraegerAnteil(2), 100);

    // One stored before such shares were refused: OK says why and stores nothing.
    ASSERT_TRUE(SetKostentraegerAnteil(2, -100));
    TakeLog();
    Command(dialog, CRechParDialogBase::kCmdOK);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"error: Negative Anteile sind nicht erlaubt"});
    EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
  });
  FreeKostentraeger();
  LoadKostentraeger();
  EXPECT_EQ(GetKostentraegerAnteil(2), 100);
}

TEST_F(AufteilungDialogTest, CancelAfterEditsBringsBackTheStoredShares) {
  RunDialog([&](Dialog& dialog) {
    Choose(dialog, kByHand);
    EditCell(dialog, 0, CAufteilungRecordBuffer::kFieldAnteil, Share(700));
    EXPECT_EQ(GetKostentraegerAnteil(1), 700);
  });
  EXPECT_EQ(GetAufteilungsart(), kEqual);
  EXPECT_EQ(GetKostentraegerAnteil(1), 100);
  EXPECT_EQ(SumKostentraegerAnteile(), 300);
}

TEST_F(AufteilungDialogTest, InsertingWhileBearer1300IsUsedAsksAndNoChangesNothing) {
  ASSERT_TRUE(SetKostentraeger(1300, 6, 100));
  UpdateKostentraegerAnzahl();
  RunDialog([&](Dialog& dialog) {
    CAufteilungRecordBuffer& buffer = dialog.GetRecordBuffer();
    TakeLog();
    answers = {kAnswerNo};
    EXPECT_EQ(buffer.InsertRow(0), -1);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"question: Beim Einf\xFCgen geht Zeile 1300 verloren, weiter"});
    EXPECT_EQ(Rows(dialog, 2), (std::vector<std::string>{"1:1.00", "2:1.00"}));
    EXPECT_EQ(GetKostentraegerAdresse(1300), 6);

    answers = {kAnswerYes};
    EXPECT_EQ(buffer.InsertRow(0), 0);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"-1:", "1:1.00", "2:1.00", "3:1.00"}));
    EXPECT_EQ(GetKostentraegerAdresse(1300), 0);
    EXPECT_EQ(GetKostentraegerAnzahl(), 4);
  });
}

TEST_F(AufteilungDialogTest, DeletingTheFirstRowMovesTheOthersUp) {
  RunDialog([&](Dialog& dialog) {
    ASSERT_EQ(dialog.GetRecordBuffer().DeleteRecord(0), 0);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"2:1.00", "3:1.00", "-1:", "-1:"}));
    EXPECT_EQ(GetKostentraegerAnzahl(), 2);
  });
}

TEST_F(AufteilungDialogTest, UnderKindOneANewBearerGetsAFullShare) {
  RunDialog([&](Dialog& dialog) {
    Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES (12, 6, 4))");
    EditCell(dialog, 3, CAufteilungRecordBuffer::kFieldAdresse, Address(6));
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"1:1.00", "2:1.00", "3:1.00", "6:1.00"}));
    PumpDialog(dialog.m_hWnd);
    EXPECT_EQ(TextOf(dialog, 102), "4.00");
    // A row inserted under kind 1 and given a bearer gets the share too.
    ASSERT_EQ(dialog.GetRecordBuffer().InsertRow(0), 0);
    EditCell(dialog, 0, CAufteilungRecordBuffer::kFieldAdresse, Address(4));
    EXPECT_EQ(Rows(dialog, 2), (std::vector<std::string>{"4:1.00", "1:1.00"}));
    // Under kind 2 a new bearer keeps what it had.
    Choose(dialog, kByHand);
    EditCell(dialog, 5, CAufteilungRecordBuffer::kFieldAdresse, Address(5));
    EXPECT_EQ(GetKostentraegerAnteil(6), 0);
  });
}

// The split was stored for Abel, Berg and Claus before Fuchs became a bearer of the order:
// the dialog shows him with the equal share, and a cancel, which loads the stored table
// again, leaves him that share, so the documents bill him as the dialog showed.
TEST_F(AufteilungDialogTest, ABearerLinkedSinceTheSplitWasStoredHasTheEqualShareShownAndAfterACancel) {
  Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES (12, 6, 4))");
  ASSERT_EQ(LoadKostentraeger(), 4);
  RunDialog([&](Dialog& dialog) {
    EXPECT_EQ(Rows(dialog, 5), (std::vector<std::string>{"1:1.00", "2:1.00", "3:1.00", "6:1.00", "-1:"}));
    EXPECT_EQ(TextOf(dialog, 102), "4.00");
  });
  EXPECT_EQ(GetKostentraegerAnteil(4), 100);
  EXPECT_EQ(SumKostentraegerAnteile(), 400);
}

// Two rows of one bearer would bill him twice: a bearer chosen while another row holds him
// is refused with his short name and that row, and the row keeps its own bearer.
TEST_F(AufteilungDialogTest, ABearerAnotherRowHoldsIsRefusedAndTheRowKeepsItsBearer) {
  Run("UPDATE QVAdresse SET Kurzname = 'ABEL' WHERE ID = 1");
  RunDialog([&](Dialog& dialog) {
    CAufteilungRecordBuffer& buffer = dialog.GetRecordBuffer();
    buffer.SetCurrentRecord(2);
    ASSERT_EQ(buffer.BeginEdit(2), 0);
    SetInputErrorText("");
    EXPECT_EQ(buffer.SetValue(CAufteilungRecordBuffer::kFieldAdresse, Address(1)), -1);
    EXPECT_EQ(GetInputErrorText(), "ABEL steht schon in Zeile 1");
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"1:1.00", "2:1.00", "3:1.00", "-1:"}));
    // A bearer without a short name is named by the row alone.
    EXPECT_EQ(buffer.SetValue(CAufteilungRecordBuffer::kFieldAdresse, Address(2)), -1);
    EXPECT_EQ(GetInputErrorText(), "Der Kostentr\xE4ger steht schon in Zeile 2");
    // The row's own bearer chosen again is no second row of him.
    EXPECT_EQ(buffer.SetValue(CAufteilungRecordBuffer::kFieldAdresse, Address(3)), 0);
    EXPECT_EQ(GetKostentraegerAdresse(3), 3);
  });
}

// Abel, row 1's bearer, chosen in row 2's list is refused, and the cell shows him until
// Escape: OK meanwhile says so again and stores nothing; after Escape the cell shows Berg,
// whom OK keeps.
TEST_F(AufteilungDialogTest, ARefusedBearerLeftInItsCellIsNotStoredByOK) {
  RunDialog(
      [&](Dialog& dialog) {
        auto& table = *dynamic_cast<CUITable*>(dialog.FindChild(140));
        auto* bearers = dynamic_cast<CComboBox*>(dialog.FindChild(CAufteilungRecordBuffer::kFieldAdresse));
        ASSERT_NE(bearers, nullptr);
        const RECT cell = table.CalcRectFromRowCol(2, 1);
        qv::input::Click(table.m_hWnd, {cell.left + 4, cell.top + 4});
        PumpAsProgram();
        TakeLog();
        qv::input::PressKeyWith({VK_MENU}, VK_DOWN);
        PumpAsProgram();
        ASSERT_TRUE(bearers->GetDroppedState());
        for (const UINT key : {VK_UP, VK_RETURN}) {
          qv::input::PressKey(key);
          PumpAsProgram();
        }
        const std::vector<std::string> refusal{"error: Kostentr\xE4ger: Der Kostentr\xE4ger steht schon in Zeile 1"};
        EXPECT_EQ(TakeLog(), refusal);
        Command(dialog, CRechParDialogBase::kCmdOK);
        EXPECT_EQ(TakeLog(), refusal);
        EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
        EXPECT_EQ(GetKostentraegerAdresse(2), 2);

        qv::input::PressKey(VK_ESCAPE);
        PumpAsProgram();
        EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
        EXPECT_EQ(bearers->GetItemData(bearers->GetCurSel()), 2u);
        Command(dialog, CRechParDialogBase::kCmdOK);
        EXPECT_EQ(TakeLog(), std::vector<std::string>{"status: Daten gespeichert"});
      },
      1);
  FreeKostentraeger();
  LoadKostentraeger();
  EXPECT_EQ(GetKostentraegerAdresse(1), 1);
  EXPECT_EQ(GetKostentraegerAdresse(2), 2);
}

TEST_F(AufteilungDialogTest, SplitKindComboOffersTheFormsKindsAndTheEditionsNamedOnes) {
  const auto items = [](Dialog& dialog) {
    auto* kinds = dynamic_cast<CSelectCombo*>(dialog.FindChild(101));
    std::vector<std::string> texts;
    for (int i = 0; kinds && i < kinds->GetCount(); ++i) {
      CString text;
      kinds->GetLBText(i, text);
      texts.push_back(std::to_string(kinds->GetItemData(i)) + " " + text.GetString());
    }
    return texts;
  };
  RunDialog([&](Dialog& dialog) {
    EXPECT_EQ(items(dialog),
              (std::vector<std::string>{"0 keine Aufteilung", "1 gleiche Anteile", "2 Anteile nach Eingabe"}));
  });
  kindNames[4] = "nach Fl\xE4" "che";
  RunDialog([&](Dialog& dialog) { EXPECT_EQ(items(dialog).back(), "4 nach Fl\xE4" "che"); });
}

TEST_F(AufteilungDialogTest, AnEditionKindTakesItsSharesAndAnInvalidOneKeepsTheFocus) {
  kindNames[3] = "nach Wert";
  editionShares[3] = [](int bearer) { return bearer == 3 ? -2 : bearer * 10; };
  kindNames[4] = "kaputt";
  editionShares[4] = [](int bearer) { return bearer == 2 ? -1 : bearer * 10; };
  RunDialog([&](Dialog& dialog) {
    Choose(dialog, 3);
    EXPECT_EQ(Rows(dialog, 3), (std::vector<std::string>{"1:0.10", "2:0.20", "3:1.00"}));
    EXPECT_EQ(dialog.GetRecordBuffer().GetFieldAccess(CAufteilungRecordBuffer::kFieldAnteil), 1);
    dialog.SetChildLong(CAufteilungDialog::kSplitKindControl, 4);
    EXPECT_EQ(dialog.OnReturnField(CAufteilungDialog::kSplitKindControl), CAufteilungDialog::kSplitKindControl);
    EXPECT_EQ(TakeLog().back(), "error: Programmfehler: falsche Aufteilungsart!");
    EXPECT_EQ(GetAufteilungsart(), 3);
  });
}

// A bearer whose address is longer than its cell shows it cut, with "..." at its end.
TEST_F(AufteilungDialogTest, ABearerAddressLongerThanItsCellEndsInDots) {
  const std::string name = "Bergmann-Oberhausen Vermessungs- und Ingenieurgesellschaft mbH & Co. KG, Niederlassung";
  Run("UPDATE QVAdresse SET Nachname = '" + name + "' WHERE ID = 2");
  RunDialog([&](Dialog& dialog) {
    const HWND table = ::GetDlgItem(dialog.m_hWnd, 140);
    qv::WindowRecording(table).Clear();
    ::InvalidateRect(table, nullptr, TRUE);
    ::UpdateWindow(table);
    std::vector<std::string> cut;
    for (const std::string& text : qv::WindowRecording(table).Texts())
      if (text.find("Bergmann") != std::string::npos) cut.push_back(text);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_TRUE(cut[0].ends_with("...")) << cut[0];
    EXPECT_EQ(cut[0].find("Bonn"), std::string::npos) << cut[0];
  });
}

TEST_F(AufteilungDialogTest, AddressColumnListsOnlyTheOrdersCostBearerAddresses) {
  RunDialog([&](Dialog& dialog) {
    auto* addresses = dynamic_cast<CUIDBCombo*>(dialog.FindChild(CAufteilungRecordBuffer::kFieldAdresse));
    ASSERT_NE(addresses, nullptr);
    std::vector<int32_t> keys;
    CString text;
    int32_t key = 0;
    for (bool found = addresses->FetchFirst("*", text, key); found; found = addresses->FetchNext("*", text, key))
      keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int32_t>{1, 2, 3}));
  });
}

}  // namespace
}  // namespace qv::test
