/*
 * Tests the common position dialogs over the 2018 records together with the 2018 edition's own
 * dialogs, using the PositionDialogTest fixture and its office database. A table of cases checks
 * what OK on a new block shows and which control gets the focus. Other tests check four things:
 * that clearing a flag empties and disables its controls, the presets of new blocks, that a loaded
 * block is stored back byte for byte, and that a text row changes only together with a stored
 * block. Control numbers name the inputs; their windows are the number plus 100, as HasFocus and
 * the TextOf calls use them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"
#include "editions/common/AbmarkungDialog.h"
#include "editions/common/BescheinigungsDialog.h"
#include "editions/common/GrenzDialog.h"
#include "editions/common/LageplanDialog.h"
#include "editions/common/UebertragungGpDialog.h"
#include "editions/e2018/AntragsruecknahmeDialog.h"
#include "editions/e2018/DigitaleGeobasisdatenDialog.h"
#include "editions/e2018/PraesentationsausgabenDialog.h"
#include "editions/e2018/tests/PositionDialogTestSupport.h"
#include "engine/ZeitDaten.h"
#include "platform/win32/Input.h"

namespace qv::test {
namespace {

using namespace edition2018;
using Rows = std::vector<std::vector<std::string>>;
using editions::kTextControl;

// A common dialog over the 2018 edition's record.
template <class Dialog, class Record>
struct Newest : Dialog {
  // Passes the 2018 layout of Record to the common dialog's constructor, so one alias per dialog
  // is enough.
  Newest() : Dialog(LayoutOf<Record>()) {}
};
using CGrenzDialog = Newest<editions::CGrenzDialog, grenzfeststellung_t>;
using CUebertragungGpDialog = Newest<editions::CUebertragungGpDialog, uebertragungGp_t>;
using CAbmarkungDialog = Newest<editions::CAbmarkungDialog, abmarkung_t>;
using CLageplanDialog = Newest<editions::CLageplanDialog, lageplan_t>;
using CBescheinigungsDialog = Newest<editions::CBescheinigungsDialog, bescheinigung_t>;

class PositionDialogsTest : public PositionDialogTest {
 protected:
  // Defined further down, before the test that calls it for each dialog.
  template <class Dialog, class Record>
  void ExpectStoredBackUnchanged(const char* form, bool hasText);
  // Takes a window id, such as 101 for control 1. It sends the text as keystrokes to that window
  // and pumps the dialog so they are handled before the next step.
  static void Type(CWnd& dialog, int id, const char* text) {
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, id));
    qv::input::TypeText(text);
    PumpDialog(dialog.m_hWnd);
  }
  // Inserts an invoice text for the fixture's order and expects a positive id, which a block's
  // text field can then name.
  int32_t StoredText(const char* text) {
    const int32_t id = InsertRechnungstext(text, OfficeDatabase::kAuftragId);
    EXPECT_GT(id, 0);
    return id;
  }
};

TEST_F(PositionDialogsTest, EveryCheckShowsItsMessageAndReturnsItsControl) {
  // Each call builds a Runner that opens the named form with a new dialog of that class and hands
  // the script the dialog as CRechParDialogBase.
  const auto grenz = [this] { return RunnerFor<CGrenzDialog>("GrenzDialog"); };
  const auto uebertragung = [this] { return RunnerFor<CUebertragungGpDialog>("UebertragungGPDialog"); };
  const auto abmarkung = [this] { return RunnerFor<CAbmarkungDialog>("AbmarkungDialog"); };
  const auto lageplan = [this] { return RunnerFor<CLageplanDialog>("LageplanDialog"); };
  const auto bescheinigung = [this] { return RunnerFor<CBescheinigungsDialog>("BescheinigungsDialog"); };
  const auto praesentation = [this] {
    return RunnerFor<CPraesentationsausgabenDialog>("PraesentationsausgabenDialog");
  };
  const auto geobasis = [this] { return RunnerFor<CDigitaleGeobasisdatenDialog>("DigitaleGeobasisdatenDialog"); };
  const auto ruecknahme = [this] { return RunnerFor<CAntragsruecknahmeDialog>("AntragsruecknahmeDialog"); };
  const std::string stored = "status: Daten gespeichert";
  const std::string empty = "ack: Feld darf nicht leer sein";
  const std::string noNumber = "ack: Keine ganze Zahl";
  // Has no prefix, because the cases put it after the field name and their own "ack: ".
  const std::string outOfRange = "Zahl ausserhalb des Wertebereichs";
  // The OK of a new block after the inputs: the messages it shows and the control that
  // gets the focus (0: the block is stored and the form ends). The header has UE 1, UN 0.
  struct Case {
    const char* name;
    PositionDialogTest::Runner run;
    std::vector<std::pair<int, const char*>> inputs;
    std::vector<std::string> messages;
    int returned;
  };
  // Empty and 0 differ: an empty point count is refused with its control focused, while 0 stores
  // the block. In the withdrawal dialog unreadable hours still store the block, whereas -1.50 is
  // out of range.
  const std::vector<Case> cases = {
      {"boundary points empty", grenz(), {}, {"error: Grenzpunkte fehlen!"}, 2},
      {"boundary points 0", grenz(), {{2, "0"}}, {stored}, 0},
      {"boundary value 51 unreadable", grenz(), {{2, "3"}, {51, "x"}}, {noNumber}, 51},
      {"boundary points -3", grenz(), {{2, "-3"}}, {"ack: Anzahl Grenzpunkte: " + outOfRange}, 2},
      {"transfer points empty", uebertragung(), {}, {"error: Grenzpunkte fehlen!"}, 2},
      {"transfer points 0", uebertragung(), {{2, "0"}}, {stored}, 0},
      {"marking count empty", abmarkung(), {{2, "1"}, {3, "1"}, {5, "1"}}, {empty}, 4},
      {"marking counts 0", abmarkung(), {{2, "0"}, {3, "0"}, {4, "0"}, {5, "0"}}, {stored}, 0},
      {"marking amount unreadable", abmarkung(), {{2, "0"}, {3, "0"}, {4, "0"}, {5, "0"}, {6, "x"}},
       {"ack: Keine Festkommazahl"}, 6},
      {"site plan costs empty", lageplan(), {{1, ""}, {2, "0"}}, {empty}, 1},
      {"site plan 0 plans 0 costs", lageplan(), {{1, "0"}, {2, "0"}}, {stored}, 0},
      {"site plan without costs", lageplan(), {{1, "0"}, {2, "1"}}, {"error: vorraussichtliche Baukosten fehlen"}, 1},
      {"site plan costs without plan", lageplan(), {{1, "5000"}, {2, "0"}}, {"error: mindestens ein Lageplan!"}, 2},
      {"certificate count -1", bescheinigung(), {{4, "-1"}}, {"error: Anzahl mu\xDF gr\xF6\xDF" "er 0 sein"}, 4},
      {"certificate count 0", bescheinigung(), {{2, "0"}}, {stored}, 0},
      {"presentation count unreadable", praesentation(), {{3, "x"}}, {noNumber}, 3},
      {"base data value unreadable", geobasis(), {{7, "x"}}, {noNumber}, 7},
      {"22.1.1 object area missing", geobasis(), {{10, "2"}},
       {"error: 22.1.1 Digitale Topografische Karten: Objektartenbereich fehlt!"}, 12},
      {"22.1.2 kind missing", geobasis(), {{10, "2"}, {12, "1"}},
       {"error: 22.1.2 Digitale topographische Karten: Art fehlt!"}, 11},
      {"22.2.1 object area missing", geobasis(), {{13, "1"}},
       {"error: 22.2.1 Digitale Landschaftsmodelle: Objektartenbereich fehlt!"}, 14},
      {"22.2.3 object area missing", geobasis(), {{15, "1"}},
       {"error: 22.2.3 Digitale Landschaftsmodelle: Objektartenbereich fehlt!"}, 16},
      {"22.3 kind missing", geobasis(), {{18, "1"}}, {"error: 22.3 Digitale Gel\xE4ndemodelle: Art fehlt!"}, 17},
      {"22.5 kind missing", geobasis(), {{23, "1"}}, {"error: 22.5 3D-Geb\xE4udemodelle: Art fehlt!"}, 22},
      {"base data complete", geobasis(),
       {{10, "2"}, {11, "1"}, {12, "1"}, {13, "1"}, {14, "1"}, {15, "1"}, {16, "1"}, {17, "1"}, {18, "1"}, {22, "1"},
        {23, "1"}},
       {stored}, 0},
      {"withdrawal hours unreadable", ruecknahme(), {{60, "x"}}, {stored}, 0},
      {"withdrawal hours -1.50", ruecknahme(), {{60, "-1.50"}}, {"ack: 11.1.1 Stunden Au\xDF" "endienst: " + outOfRange}, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens its form on a new block and enters its inputs in order before OK.
    c.run([&](CRechParDialogBase& dialog) {
      for (const auto& [control, text] : c.inputs) Enter(dialog, control, text);
      Command(dialog, CRechParDialogBase::kCmdOK);
      EXPECT_EQ(TakeLog(), c.messages);
      // A returned control of 0 means the form ended; otherwise it stays open with the focus on
      // that control's window.
      if (c.returned == 0) {
        EXPECT_FALSE(dialog.ContinueModal());
      } else {
        EXPECT_TRUE(dialog.ContinueModal());
        EXPECT_TRUE(HasFocus(dialog, c.returned));
      }
    });
  }
}


TEST_F(PositionDialogsTest, FieldHandlersEmptyAndDisableTheControlsOfAClearedFlag) {
  Run<CGrenzDialog>("GrenzDialog", [&](CGrenzDialog& dialog) {
    Click(dialog, 20004);  // UN on; UE is on
    EXPECT_TRUE(IsEnabled(dialog, 200));
    for (int control : {53, 200, 201}) Enter(dialog, control, "7");
    Click(dialog, 20004);  // UN off: 200 and 201 belong to it
    EXPECT_EQ(TextOf(dialog, 300), "");
    EXPECT_EQ(TextOf(dialog, 301), "");
    EXPECT_FALSE(IsEnabled(dialog, 200));
    // In the boundary dialog control 53 keeps its 7 while UE stays on.
    EXPECT_EQ(TextOf(dialog, 153), "7");
    EXPECT_TRUE(IsEnabled(dialog, 53));
    Click(dialog, 20001);  // UE off too: 53 belongs to either
    EXPECT_EQ(TextOf(dialog, 153), "");
    EXPECT_FALSE(IsEnabled(dialog, 53));
  });
  Run<CAbmarkungDialog>("AbmarkungDialog", [&](CAbmarkungDialog& dialog) {
    Click(dialog, 20004);  // UN on
    // In the marking dialog control 53 goes off with UN as well, unlike in the boundary dialog.
    for (int control : {53, 200, 201}) {
      EXPECT_TRUE(IsEnabled(dialog, control));
      Enter(dialog, control, "7");
    }
    Enter(dialog, 6, "12.50");
    Click(dialog, 20004);  // UN off
    for (int control : {53, 200, 201}) {
      EXPECT_EQ(TextOf(dialog, control + 100), "");
      EXPECT_FALSE(IsEnabled(dialog, control));
    }
    // The amount in control 6 survives UN off.
    EXPECT_EQ(TextOf(dialog, 106), "12.50");
    Click(dialog, 20001);  // UE off: the amount belongs to it
    EXPECT_EQ(TextOf(dialog, 106), "");
    EXPECT_FALSE(IsEnabled(dialog, 6));
  });
}

TEST_F(PositionDialogsTest, NewBlocksStartWithTheirPresets) {
  // The site plan: one plan and the order's building value, empty while that is 0.
  Run<CLageplanDialog>("LageplanDialog", [&](CLageplanDialog& dialog) {
    // Window 102 shows one plan; window 101, the costs, stays empty while the order's building
    // value is 0.
    EXPECT_EQ(TextOf(dialog, 102), "1");
    EXPECT_EQ(TextOf(dialog, 101), "");
  });
  db->Run("UPDATE QVAuftrag SET \"Geb\xE4udewert\" = 250000 WHERE ID = 11");
  ASSERT_EQ(db->kontext.SetAuftrag("A-11"), 0);
  Run<CLageplanDialog>("LageplanDialog", [&](CLageplanDialog& dialog) {
    // With order 11's building value of 250000 current, a new site plan starts with it as costs
    // and stores it on OK.
    EXPECT_EQ(TextOf(dialog, 101), "250000");
    Command(dialog, CRechParDialogBase::kCmdOK);
  });
  lageplan_t plan;
  store.GetBlock(CLageplanDialog::kBlockType, 1, plan.Bytes().data(), lageplan_t::kSize);
  EXPECT_EQ(plan.GetNumber(lageplan_t::kBaukosten), 250000);
  EXPECT_EQ(plan.GetNumber(lageplan_t::kAnzahl), 1);

  // The withdrawal: each group's hours, kind 0 (inside) first in its pair.
  ASSERT_NO_FATAL_FAILURE(dialogs::SetStaffGroupHours());
  Run<CAntragsruecknahmeDialog>("AntragsruecknahmeDialog", [&](CAntragsruecknahmeDialog& dialog) {
    EXPECT_EQ(TextOf(dialog, 161), "1.10");
    EXPECT_EQ(TextOf(dialog, 160), "1.20");
    Command(dialog, CRechParDialogBase::kCmdOK);
  });
  FreeZeitDaten();
  const std::vector<uint8_t> hours = Block(CAntragsruecknahmeDialog::kBlockType, antragsruecknahme_t::kSize);
  const int32_t expected[] = {110, 120, 210, 220, 310, 320};  // kind 0 at +0, +8, +16; kind 1 at +4, +12, +20
  // Pair 3, for example, is read at +12 and must be 220.
  for (size_t pair = 0; pair < 6; ++pair) EXPECT_EQ(LoadI32(hours, 4 * pair), expected[pair]) << "at +" << 4 * pair;
}


// A loaded block: reserved bytes 0xA5, flags 1, the text a stored one, every other field
// 1000 + its control. OK stores it back as it was loaded.
template <class Dialog, class Record>
void PositionDialogsTest::ExpectStoredBackUnchanged(const char* form, bool hasText) {
  // With hasText, LoadedBlock calls the function, which inserts the text "T" and returns its id
  // for the block's text field.
  const Record record =
      dialogs::LoadedBlock<Record>(hasText ? std::function<int32_t()>([this] { return StoredText("T"); }) : nullptr);
  ASSERT_EQ(store.PutBlock(Dialog::kBlockType, 1, record.Bytes().data(), Record::kSize), 0);
  // A snapshot of the text table: OK on an unchanged block must not touch it.
  const Rows texts = db->Texts();
  Run<Dialog>(form, [&](Dialog& dialog) {
    if (hasText) {
      EXPECT_EQ(TextOf(dialog, 101), "T");
    }
    Command(dialog, CRechParDialogBase::kCmdOK);
    EXPECT_FALSE(dialog.ContinueModal());
  });
  EXPECT_EQ(db->Texts(), texts);
  const std::vector<uint8_t> stored = Block(Dialog::kBlockType, Record::kSize);
  std::vector<uint8_t> loaded(record.Bytes().begin(), record.Bytes().end());
  // Only the site plan comes back with a difference, so its expected bytes get the zero at +14.
  if constexpr (std::is_same_v<Record, lageplan_t>) {
    StoreI16(loaded, 14, 0);  // zeroed by every valid read; +16 stays
    EXPECT_EQ(LoadI16(stored, 16), static_cast<int16_t>(0xA5A5));
  }
  // Every block must come back byte for byte, reserved bytes included.
  EXPECT_EQ(stored, loaded);
}

TEST_F(PositionDialogsTest, ALoadedBlockIsShownAndStoredBackAsItWasLoaded) {
  ExpectStoredBackUnchanged<CGrenzDialog, grenzfeststellung_t>("GrenzDialog", true);
  ExpectStoredBackUnchanged<CUebertragungGpDialog, uebertragungGp_t>("UebertragungGPDialog", true);
  ExpectStoredBackUnchanged<CAbmarkungDialog, abmarkung_t>("AbmarkungDialog", true);
  ExpectStoredBackUnchanged<CLageplanDialog, lageplan_t>("LageplanDialog", false);
  ExpectStoredBackUnchanged<CBescheinigungsDialog, bescheinigung_t>("BescheinigungsDialog", false);
  ExpectStoredBackUnchanged<CPraesentationsausgabenDialog, praesentationsausgaben_t>(
      "PraesentationsausgabenDialog", false);
  ExpectStoredBackUnchanged<CDigitaleGeobasisdatenDialog, digitaleGeobasisdaten_t>(
      "DigitaleGeobasisdatenDialog", false);
  ExpectStoredBackUnchanged<CAntragsruecknahmeDialog, antragsruecknahme_t>("AntragsruecknahmeDialog", true);
}

TEST_F(PositionDialogsTest, TextsChangeOnlyWhenTheirBlockIsStored) {
  grenzfeststellung_t record;
  record.SetNumber(grenzfeststellung_t::kPunkte, 3);
  const int32_t id = StoredText("alt");
  record.SetNumber(grenzfeststellung_t::kText, id);
  ASSERT_EQ(store.PutBlock(CGrenzDialog::kBlockType, 1, record.Bytes().data(), grenzfeststellung_t::kSize), 0);
  const Rows stored = {{std::to_string(id), "11", "alt"}};
  // Reads the text id of the stored boundary block, which sits at byte 4.
  const auto textId = [&] { return LoadI32(Block(CGrenzDialog::kBlockType, grenzfeststellung_t::kSize), 4); };

  // A changed text that is discarded leaves the table alone.
  Run<CGrenzDialog>("GrenzDialog", [&](CGrenzDialog& dialog) {
    // Types into window 101, which is control 1, then answers Yes to the discard question that
    // Close asks.
    Type(dialog, 101, "neu");
    answers = {kAnswerYes};
    Command(dialog, CRechParDialogBase::kCmdClose);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"question: Ge\xE4nderte Daten verwerfen"});
    EXPECT_FALSE(dialog.ContinueModal());
  });
  EXPECT_EQ(db->Texts(), stored);

  // Stored, it replaces the text under its id.
  Run<CGrenzDialog>("GrenzDialog", [&](CGrenzDialog& dialog) {
    Enter(dialog, 1, "neu");
    Command(dialog, CRechParDialogBase::kCmdOK);
  });
  // The same id keeps the new text; no new row is inserted.
  EXPECT_EQ(db->Texts(), (Rows{{std::to_string(id), "11", "neu"}}));
  EXPECT_EQ(textId(), id);

  // Emptied, its row goes and the record names no text.
  Run<CGrenzDialog>("GrenzDialog", [&](CGrenzDialog& dialog) {
    Enter(dialog, 1, "");
    Command(dialog, CRechParDialogBase::kCmdOK);
  });
  // Emptying deletes the row and writes 0 as the block's text id.
  EXPECT_EQ(db->Texts(), Rows{});
  EXPECT_EQ(textId(), 0);

  // A new text becomes a row of the current order.
  Run<CGrenzDialog>("GrenzDialog", [&](CGrenzDialog& dialog) {
    Enter(dialog, 1, "O'Brien");
    Command(dialog, CRechParDialogBase::kCmdOK);
  });
  const Rows inserted = db->Texts();
  ASSERT_EQ(inserted.size(), 1u);
  // The new row belongs to order 11, the fixture's current order, and its id is written into the
  // block.
  EXPECT_EQ(inserted[0][1], "11");
  EXPECT_EQ(inserted[0][2], "O'Brien");
  EXPECT_EQ(std::to_string(textId()), inserted[0][0]);
}

TEST_F(PositionDialogsTest, ANewTextIsDiscardedWithItsBlockAndNeverOutlivesAFailedStore) {
  // Discarded with its new block.
  Run<CAntragsruecknahmeDialog>("AntragsruecknahmeDialog", [&](CAntragsruecknahmeDialog& dialog) {
    // A text typed into a new block and then discarded with Close never reaches the table.
    Type(dialog, 101, "neu");
    answers = {kAnswerYes};
    Command(dialog, CRechParDialogBase::kCmdClose);
    EXPECT_FALSE(dialog.ContinueModal());
  });
  EXPECT_EQ(db->Texts(), Rows{});

  // In a full calculation the block is not stored, and neither is its text.
  FillStore();
  Run<CGrenzDialog>("GrenzDialog", [&](CGrenzDialog& dialog) {
    Enter(dialog, 2, "3");
    Enter(dialog, 1, "neu");
    Command(dialog, CRechParDialogBase::kCmdOK);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"error: Der Ansatz ist voll: der Block wurde nicht gespeichert"});
    EXPECT_TRUE(dialog.ContinueModal());
  });
  EXPECT_FALSE(store.HasBlock(CGrenzDialog::kBlockType, 1));
  EXPECT_EQ(db->Texts(), Rows{});
}

TEST_F(PositionDialogsTest, AFailedTextStatementLeavesTheBlockUnstoredWithTheFocusInTheText) {
  const int32_t id = StoredText("alt");
  // From here on text inserts fail, so the new marking block's text cannot be written.
  db->RefuseTextInserts();
  Run<CAbmarkungDialog>("AbmarkungDialog", [&](CAbmarkungDialog& dialog) {
    for (int control : {2, 3, 4, 5}) Enter(dialog, control, "1");
    Enter(dialog, 1, "neu");
    Command(dialog, CRechParDialogBase::kCmdOK);
    const std::vector<std::string> shown = TakeLog();
    ASSERT_FALSE(shown.empty());
    for (const std::string& message : shown) EXPECT_EQ(message.rfind("error: ", 0), 0u) << message;
    EXPECT_TRUE(dialog.ContinueModal());
    // The focus goes to the text control, where the failed text is.
    EXPECT_TRUE(HasFocus(dialog, kTextControl));
  });
  // The block is not stored either.
  EXPECT_FALSE(store.HasBlock(CAbmarkungDialog::kBlockType, 1));

  // A replaced text that fails keeps the stored block as it was.
  abmarkung_t record;
  // A stored block whose text field names the existing text alt.
  record.SetNumber(abmarkung_t::kText, id);
  ASSERT_EQ(store.PutBlock(CAbmarkungDialog::kBlockType, 1, record.Bytes().data(), abmarkung_t::kSize), 0);
  // Now changes to existing texts fail too.
  db->RefuseTextChanges();
  Run<CAbmarkungDialog>("AbmarkungDialog", [&](CAbmarkungDialog& dialog) {
    Enter(dialog, 2, "9");
    Enter(dialog, 1, "neu");
    // Here kCmdStore is used instead of OK; the failed text change keeps the focus on the text
    // control.
    Command(dialog, CRechParDialogBase::kCmdStore);
    EXPECT_TRUE(HasFocus(dialog, kTextControl));
  });
  // The stored block keeps its old bytes, without the count 9, and the text row keeps alt.
  EXPECT_EQ(Block(CAbmarkungDialog::kBlockType, abmarkung_t::kSize),
            std::vector<uint8_t>(record.Bytes().begin(), record.Bytes().end()));
  EXPECT_EQ(db->Texts(), (Rows{{std::to_string(id), "11", "alt"}}));
}

}  // namespace
}  // namespace qv::test
