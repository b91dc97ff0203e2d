/*
 * Drives the shared position dialogs and this edition's dialog for structures subject to proof on
 * the 2014 forms, inside a test database. Each test stores a block or presets staff hours, runs
 * the dialog under a script that reads controls and sends commands, then checks the bytes stored
 * or the cell and focus left. The forms and calc classes are loaded once for the whole suite.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "calc/CalcRegistration.h"
#include "calc/tests/OfficeDatabase.h"
#include "calc/tests/RechParFormTest.h"
#include "controls/UITable.h"
#include "editions/common/tests/PositionDialogFixture.h"
#include "editions/common/AbmarkungDialog.h"
#include "editions/common/GebaeudeEinmessungDialog.h"
#include "editions/common/GrenzDialog.h"
#include "editions/common/LageplanDialog.h"
#include "editions/common/UebertragungGpDialog.h"
#include "editions/e2014/GebaeudeeinmessungNachweispflichtigDialog.h"
#include "editions/e2014/PositionRecords.h"
#include "engine/RechnungstextStore.h"
#include "engine/ZeitDaten.h"

namespace qv::test {
namespace {

using namespace edition2014;

class Edition2014DialogsTest : public dialogs::PositionDialogFixture {
 protected:
  // Registration and form loading happen once for every test of the suite; the fatal assertion
  // stops the suite's setup if the forms fail to load.
  static void SetUpTestSuite() {
    PositionDialogFixture::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_EDITION2014_FORMS), 0);
  }

  // A loaded block of this edition (other bytes 0xA5, flags 1, the text a stored one, every
  // other field 1000 + its control) is shown by the newest dialog on this edition's form
  // and layout, and OK stores exactly its bytes back: nothing at the 2018 edition's 201.
  template <class Dialog, class Record>
  void ExpectStoredBackUnchanged(const char* form, bool hasText) {
    SCOPED_TRACE(form);
    // With a text, the generator inserts a stored text "T" whose id becomes the value of the
    // record's text field.
    const Record record = dialogs::LoadedBlock<Record>(
        hasText ? std::function<int32_t()>([] { return InsertRechnungstext("T", OfficeDatabase::kAuftragId); }) : nullptr);
    ASSERT_EQ(store.PutBlock(Record::kType, 1, record.Bytes().data(), Record::kSize), 0);
    // The dialog gets this edition's layout, so it reads and writes the 2014 offsets instead of
    // its own.
    Scripted<Dialog> dialog(LayoutOf<Record>());
    Run(dialog, form, [&] {
      if (hasText) {
        // Control 101 shows the stored text resolved from its id.
        EXPECT_EQ(TextOf(dialog, 101), "T");
      }
      Command(dialog, CRechParDialogBase::kCmdOK);
      // After OK the modal loop must end; on failure the message carries the number of log lines
      // taken.
      EXPECT_FALSE(dialog.ContinueModal()) << TakeLog().size();
    });
    // Reads two bytes past the record, and the expected bytes are padded with zeros, so any write
    // beyond the 2014 size shows up as a difference.
    std::vector<uint8_t> stored(Record::kSize + 2);
    store.GetBlock(Record::kType, 1, stored.data(), stored.size());
    std::vector<uint8_t> expected(record.Bytes().begin(), record.Bytes().end());
    // Bytes 14 and 15 are the site plan's field with the cleared-on-read role, so they are
    // expected as 0.
    if constexpr (std::is_same_v<Record, lageplan_t>) expected[14] = expected[15] = 0;  // zeroed by a valid read
    expected.resize(Record::kSize + 2, 0);
    EXPECT_EQ(stored, expected);
  }

  OfficeDatabase database;
};

TEST_F(Edition2014DialogsTest, TheNewestDialogsOnThisEditionsFormsStoreItsRecordsBackUnchanged) {
  ExpectStoredBackUnchanged<editions::CGrenzDialog, grenzfeststellung_t>("GrenzDialog", true);
  ExpectStoredBackUnchanged<editions::CUebertragungGpDialog, uebertragungGp_t>("UebertragungGPDialog", true);
  ExpectStoredBackUnchanged<editions::CAbmarkungDialog, abmarkung_t>("AbmarkungDialog", true);
  ExpectStoredBackUnchanged<editions::CLageplanDialog, lageplan_t>("LageplanDialog", false);
}

TEST_F(Edition2014DialogsTest, ANewStructureBlockStartsWithCountOneAndTheGroupsHours) {
  // Presets the staff group's hours that the new block must take over.
  ASSERT_NO_FATAL_FAILURE(dialogs::SetStaffGroupHours());
  Scripted<CGebaeudeeinmessungNachweispflichtigDialog> dialog;
  Run(dialog, "GebaeudeEinmessungNachweispflichtigDialog", [&] {
    EXPECT_EQ(TextOf(dialog, 101), "1");
    // Kind 1 (in the field) in 60, 62, 64; kind 0 (in the office) in 61, 63, 65.
    const std::pair<int, const char*> hours[] = {{160, "1.20"}, {161, "1.10"}, {162, "2.20"},
                                                 {163, "2.10"}, {164, "3.20"}, {165, "3.10"}};
    // Kind 1 goes to the even controls 160, 162 and 164, kind 0 to the odd ones.
    for (const auto& [id, text] : hours) EXPECT_EQ(TextOf(dialog, id), text) << id;
    Command(dialog, CRechParDialogBase::kCmdOK);
  });
  // Releases the staff hours loaded for the dialog before the stored block is read.
  FreeZeitDaten();
  using R = gebaeudeEinmessungNachweispflichtig_t;
  R stored;
  ASSERT_NE(store.GetBlock(R::kType, 1, stored.Bytes().data(), R::kSize), nullptr);
  EXPECT_EQ(stored.GetNumber(R::kAnzahl1), 1);
  EXPECT_EQ(stored.GetNumber(R::kUE), 1) << "the header's flags";
  // The hours are stored in hundredths: "1.20" in control 160 becomes 120 at Stunden(0, 1), and
  // "3.10" in 165 becomes 310 at Stunden(2, 0).
  EXPECT_EQ(stored.GetNumber(R::Stunden(0, 1)), 120);
  EXPECT_EQ(stored.GetNumber(R::Stunden(2, 0)), 310);
}

TEST_F(Edition2014DialogsTest, ABuildingRowWithCountAndNoValueSelectsTheValueColumnAndReturnsTheTable) {
  using R = gebaeudeEinmessung_t;
  R block;
  // Row 0 has a count of 3 but no value, which the store command must reject.
  block.SetNumber(R::Row(0, R::RowField::kAnzahl), 3);
  block.SetNumber(R::kWert53, 53);
  block.SetNumber(R::kUN, 1);
  ASSERT_EQ(store.PutBlock(R::kType, 1, block.Bytes().data(), R::kSize), 0);

  Scripted<editions::CGebaeudeEinmessungDialog> dialog(kGebaeudeLayout);
  Run(dialog, "GebaeudeEinmessungDialog", [&] {
    EXPECT_EQ(TextOf(dialog, 153), "53");
    Command(dialog, CRechParDialogBase::kCmdStore);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"error: Feld darf nicht leer sein!"}));
    // The table is control 140. After the error its current cell is row 1, column 2, the value of
    // the row with the count, and it holds the focus.
    auto* table = dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, 140)));
    ASSERT_NE(table, nullptr);
    ROWCOL row = 0, column = 0;
    ASSERT_TRUE(table->GetCurrentCell(row, column));
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(column, 2u);
    const HWND focus = ::GetFocus();
    EXPECT_TRUE(focus == table->m_hWnd || ::IsChild(table->m_hWnd, focus)) << "control 40 returned";
  });
  // The dialog's record keeps the 2014 size after the failed store.
  EXPECT_EQ(dialog.GetRecord().GetSize(), R::kSize);
}

}  // namespace
}  // namespace qv::test
