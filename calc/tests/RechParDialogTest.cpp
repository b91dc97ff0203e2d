/*
 * Drives a position dialog built on CRechParDialog through a script that runs inside its own modal
 * loop. PositionDialog maps a 16-byte record onto the header controls and control 1. The fixture's
 * sink logs every message and answers questions from the answers deque. Each step loads its
 * answers, acts, then compares the log, requires every answer to be used, compares the State
 * string and runs its check. The other tests cover the title suffix when paging, a one-block
 * dialog and the acknowledgement of an input error.
 */
#include "calc/RechParDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/tests/RechParFormTest.h"
#include "calc/WRechDialog.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"

namespace qv::test {
namespace {

// Header group 1 with number, amount and switch, group 2 with its number, and the value
// of control 1.
struct position_t : CPositionRecord {
  static constexpr size_t kSize = 16;
  // Each enumerator is an index into kLayout, in the same order.
  enum Field : size_t { kNumber1, kAmount1, kSwitch1, kNumber2, kValue };
  // Each entry gives offset and width in bytes: number1 at 0 (2), amount1 at 2 (4), switch1 at 6
  // (2), number2 at 8 (2) and value at 10 (4), ending at byte 14 of the 16.
  static constexpr RecordField kLayout[] = {
      {0, 2, FieldCoding::kSigned, 0}, {2, 4, FieldCoding::kSigned, 0}, {6, 2, FieldCoding::kSigned, 0},
      {8, 2, FieldCoding::kSigned, 0}, {10, 4, FieldCoding::kSigned, 1},
  };
  // Rejects at compile time a layout that does not fit kSize.
  static_assert(IsValidLayout(kLayout, kSize));
  position_t() : CPositionRecord(kSize, kLayout) {}
};

constexpr int kPositionType = 30;

class PositionDialog : public CRechParDialog<position_t> {
 public:
  // first is the block shown at start and max is the last one; the header fields are bound here so
  // the base class can read and show them.
  PositionDialog(int first, int max) : CRechParDialog(kPositionType, first, max) {
    BindHeader1(position_t::kNumber1, position_t::kAmount1, position_t::kSwitch1);
    BindHeader2(position_t::kNumber2);
  }
  int ReadRecord() override {
    // A non-zero readAnswer is returned unchanged; the script sets 5 and then expects the focus on
    // control 105.
    if (readAnswer != 0) return readAnswer;
    int32_t value = 0;
    // A positive result from GetChildLong means control 1 could not be read, so 1 is returned and
    // the record is left untouched.
    if (GetChildLong(1, value) > 0) return 1;
    GetRecord().SetNumber(position_t::kValue, value);
    return 0;
  }
  void WriteRecord() override { SetChildLong(1, static_cast<int32_t>(GetRecord().GetNumber(position_t::kValue))); }

  int readAnswer = 0;
};

using ScriptedPosition = Scripted<PositionDialog>;

class RechParDialogTest : public RechParFormTest {
 protected:
  // Joins the current block, the window title, the modify flag and whether commands 203 and 204
  // are enabled into one string that the scripts compare.
  static std::string State(ScriptedPosition& dialog) {
    CString title;
    dialog.GetWindowText(title);
    const auto enabled = [&](int id) { return std::to_string(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, id)) ? 1 : 0); };
    return "block " + std::to_string(dialog.GetCurrent()) + " '" + title.GetString() + "' modified " +
           std::to_string(dialog.GetModifyFlag(true)) + " prev " + enabled(203) + " next " + enabled(204);
  }
  // Stores a record whose only non-zero field is the value; the rest keep the record's default
  // bytes.
  void StoreValue(int32_t serial, int32_t value) {
    position_t record;
    record.SetNumber(position_t::kValue, value);
    ASSERT_EQ(store.PutBlock(kPositionType, serial, record.Bytes().data(), position_t::kSize), 0);
  }
  // The result of GetBlock is ignored, so a missing block comes back as a default record.
  position_t Stored(int32_t serial) const {
    position_t record;
    store.GetBlock(kPositionType, serial, record.Bytes().data(), position_t::kSize);
    return record;
  }
  // Focuses the control before typing, then pumps the queue so the keys pass through the dialog's
  // navigation.
  static void Type(CWnd& dialog, int id, const char* text) {
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, id));
    qv::input::TypeText(text);
    PumpDialog(dialog.m_hWnd);
  }
  static void Press(CWnd& dialog, UINT key) {
    qv::input::PressKey(key);
    PumpDialog(dialog.m_hWnd);
  }
};

// One step of the script: what is done, the answers to the questions it asks, the
// messages it shows and the dialog's state afterwards (empty: the form has ended).
struct Step {
  std::string name;
  std::function<void()> act;
  std::vector<int32_t> answers;
  std::vector<std::string> messages;
  // An empty state means the form has ended and State is not read.
  std::string state;
  // Defaults to a check that does nothing.
  std::function<void()> check = [] {};
};

// The steps depend on each other: each one starts from the store and dialog state that the step
// before it left. Block 3 is stored with 77 before the dialog opens.
TEST_F(RechParDialogTest, BlocksArePagedStoredDeletedAndLeftAsScripted) {
  StoreValue(3, 77);
  ScriptedPosition dialog(1, 3);
  const std::string empty1 = "block 1 'Grenze [Block 1]' modified 0 prev 0 next 1";
  const std::vector<Step> steps = {
      {"a missing block opens empty with the header's flags", [] {}, {},
       {"status: Leerer Abrechnungsblock"}, empty1,
       [&] {
         EXPECT_EQ(TextOf(dialog, 20001), "1");
         EXPECT_EQ(TextOf(dialog, 20101), "1");
         EXPECT_EQ(TextOf(dialog, 20004), "0");
         EXPECT_EQ(TextOf(dialog, 20003), "1");  // the switch 0 shown inverted
         // With kPositionType 30 this is 0x1001E.
         EXPECT_EQ(dialog.GetHelpID(), 0x10000 + kPositionType);
       }},
      {"204 onto an empty block marks it modified", [&] { Command(dialog, 204); }, {},
       {"status: Leerer Abrechnungsblock"}, "block 2 'Grenze [Block 2]' modified 1 prev 1 next 1"},
      {"Ja while ReadRecord answers 5 focuses control 5 and stays",
       [&] {
         dialog.readAnswer = 5;
         Command(dialog, 204);
       },
       {kAnswerYes}, {"question: Ge\xE4nderte Daten speichern"}, "block 2 'Grenze [Block 2]' modified 1 prev 1 next 1",
       [&] { EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, 105)); }},
      {"Nein discards and shows the stored block",
       [&] {
         dialog.readAnswer = 0;
         Command(dialog, 204);
       },
       {kAnswerNo}, {"question: Ge\xE4nderte Daten speichern", "status: gespeicherte Daten gelesen"},
       "block 3 'Grenze [Block 3]' modified 0 prev 1 next 0",
       [&] {
         EXPECT_EQ(TextOf(dialog, 101), "77");
         // Answering Nein leaves block 2 unstored.
         EXPECT_FALSE(store.HasBlock(kPositionType, 2));
       }},
      {"208 reads the header, later controls winning, stores and refreshes once",
       [&] {
         SetText(dialog, 101, "78");
         // 20001 and 20101 are both given values here; the check below expects the stored number1
         // to be 1, which is the value of 20101.
         SetText(dialog, 20001, "0");
         SetText(dialog, 20101, "1");
         // The switch is shown inverted, so 0 here is stored as 1.
         SetText(dialog, 20003, "0");
         Command(dialog, 208);
       },
       {}, {"status: Daten gespeichert"}, "block 3 'Grenze [Block 3]' modified 0 prev 1 next 0",
       [&] {
         // The refresh has run once so far, after this save.
         EXPECT_EQ(refresh.count, 1);
         const position_t stored = Stored(3);
         EXPECT_EQ(stored.GetNumber(position_t::kValue), 78);
         EXPECT_EQ(stored.GetNumber(position_t::kNumber1), 1);
         EXPECT_EQ(stored.GetNumber(position_t::kSwitch1), 1);
       }},
      {"202 answered Nein keeps the block", [&] { Command(dialog, 202); }, {kAnswerNo},
       {"question: wirklich l\xF6schen"}, "block 3 'Grenze [Block 3]' modified 0 prev 1 next 0",
       [&] { EXPECT_TRUE(store.HasBlock(kPositionType, 3)); }},
      {"202 answered Ja deletes it", [&] { Command(dialog, 202); }, {kAnswerYes},
       {"question: wirklich l\xF6schen", "status: "}, "block 3 'Grenze [Block 3]' modified 0 prev 1 next 0",
       [&] {
         EXPECT_FALSE(store.HasBlock(kPositionType, 3));
         // The deletion refreshes a second time.
         EXPECT_EQ(refresh.count, 2);
         EXPECT_EQ(TextOf(dialog, 101), "");
         EXPECT_EQ(TextOf(dialog, 20001), "1");
         EXPECT_EQ(TextOf(dialog, 206), "Hilfe");
         EXPECT_EQ(TextOf(dialog, 110), "Grenzpunkte");
       }},
      {"Escape with changes answered Nein stays",
       [&] {
         Type(dialog, 101, "5");
         Press(dialog, VK_ESCAPE);
       },
       {kAnswerNo}, {"question: Ge\xE4nderte Daten verwerfen"}, "block 3 'Grenze [Block 3]' modified 1 prev 1 next 0"},
      {"Enter moves to the next control and never closes the form",
       [&] {
         ::SetFocus(::GetDlgItem(dialog.m_hWnd, 101));
         Press(dialog, VK_RETURN);
       },
       {}, {}, "block 3 'Grenze [Block 3]' modified 1 prev 1 next 0",
       [&] {
         EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, 102));
         EXPECT_TRUE(dialog.ContinueModal());
       }},
      {"the first header number enables the amount",
       [&] {
         SetText(dialog, 20001, "0");
         Command(dialog, 20001);
         EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 20002)));
         SetText(dialog, 20001, "1");
         Command(dialog, 20001);
       },
       {}, {}, "block 3 'Grenze [Block 3]' modified 1 prev 1 next 0",
       [&] { EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 20002))); }},
      {"207 closes like Escape", [&] { Command(dialog, 207); }, {kAnswerNo},
       {"question: Ge\xE4nderte Daten verwerfen"}, "block 3 'Grenze [Block 3]' modified 1 prev 1 next 0"},
      {"201 in a full calculation shows the error and stays open",
       [&] {
         // Fills the store up to kMaxBlocks with blocks of type 99, so block 3 cannot be added.
         FillStore();
         Command(dialog, 201);
       },
       {}, {"error: Der Ansatz ist voll: der Block wurde nicht gespeichert"},
       "block 3 'Grenze [Block 3]' modified 1 prev 1 next 0",
       [&] {
         EXPECT_FALSE(store.HasBlock(kPositionType, 3));
         EXPECT_TRUE(dialog.ContinueModal());
         // A failed save does not refresh.
         EXPECT_EQ(refresh.count, 2);
       }},
      {"203 answered Ja in a full calculation stays on the block", [&] { Command(dialog, 203); }, {kAnswerYes},
       {"question: Ge\xE4nderte Daten speichern", "error: Der Ansatz ist voll: der Block wurde nicht gespeichert"},
       "block 3 'Grenze [Block 3]' modified 1 prev 1 next 0"},
      {"Escape answered Ja ends the form", [&] { Press(dialog, VK_ESCAPE); }, {kAnswerYes},
       {"question: Ge\xE4nderte Daten verwerfen"}, "", [&] { EXPECT_FALSE(dialog.ContinueModal()); }},
  };
  // Scripted posts itself a message when the dialog is shown and runs this once from inside the
  // modal loop.
  dialog.whenShown = [&] {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      // Questions take their answers from this deque in order; the check on the line after the log
      // requires that every answer was used.
      answers.assign(step.answers.begin(), step.answers.end());
      step.act();
      EXPECT_EQ(TakeLog(), step.messages);
      EXPECT_TRUE(answers.empty());
      if (!step.state.empty()) {
        EXPECT_EQ(State(dialog), step.state);
      }
      step.check();
    }
  };
  // The last step ends the form with Escape answered Ja, and RunFormModal is expected to return 2.
  EXPECT_EQ(dialog.RunFormModal("RechPar", nullptr), 2);
}

// The RechParTitel form starts at block 3 with title 'X [Block 3]'; after command 204 only the
// block number in the suffix changes.
TEST_F(RechParDialogTest, ATitleWithTheSuffixOfBlock3CarriesThatOfBlock4AfterPaging) {
  ScriptedPosition dialog(3, 5);
  std::vector<std::string> titles;
  dialog.whenShown = [&] {
    // Block 3 is the first one here, so prev is disabled.
    titles.push_back(State(dialog));
    Command(dialog, 204);
    titles.push_back(State(dialog));
    // Ends the modal loop so RunFormModal returns.
    dialog.EndForm(2);
  };
  dialog.RunFormModal("RechParTitel", nullptr);
  EXPECT_EQ(titles, (std::vector<std::string>{"block 3 'X [Block 3]' modified 0 prev 0 next 1",
                                              "block 4 'X [Block 4]' modified 1 prev 1 next 1"}));
}

TEST_F(RechParDialogTest, ADialogWithMaxOneDisablesBothPagingCommands) {
  // first and max are both 1, so there is no block before or after the one shown.
  ScriptedPosition dialog(1, 1);
  std::string state;
  dialog.whenShown = [&] {
    state = State(dialog);
    dialog.EndForm(2);
  };
  dialog.RunFormModal("RechPar", nullptr);
  EXPECT_EQ(state, "block 1 'Grenze [Block 1]' modified 0 prev 0 next 0");
}

TEST_F(RechParDialogTest, InputErrorsAreAcknowledgementsWithOk) {
  CWRechDialog dialog;
  // Goes through the fixture's sink, which keeps every packet, so the kind, text and choices of
  // the single message can be checked.
  dialog.ReportInputError(12);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].kind, MSG_ACK);
  EXPECT_EQ(packets[0].text, "Text zu lang");
  EXPECT_EQ(packets[0].choices, "&OK");
}

}  // namespace
}  // namespace qv::test
