/*
 * Tests copying a stored calculation through the copy dialog. SetUp stores calculation 1 of order
 * 11 under the 2018 descriptor: a header, a text id at every place in kTextPlaces and one block of
 * another type. Copy drives the dialog by script: it checks the prefilled fields, enters the
 * target order and number, confirms, and then records the target the dialog reports. The tests
 * check three cases: a copy into another order gets new text rows owned by that order, an unknown
 * order is refused with nothing written, and a copy within the order shows no message.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"
#include "calc/AnsatzKopierenDialog.h"
#include "editions/e2018/Descriptor.h"
#include "editions/e2018/tests/PositionDialogTestSupport.h"
#include "engine/AnsatzKopf.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/RechAnsatz.h"
#include "engine/RechnungstextStore.h"

namespace qv::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The places of the text ids: (block type, offset).
const std::vector<std::pair<int32_t, size_t>> kTextPlaces = {
    {2, 10}, {2, 10 + 14 * 9}, {6, 4}, {7, 4}, {8, 0}, {18, 24},
};

class AnsatzKopierenTest : public PositionDialogTest {
 protected:
  void SetUp() override {
    PositionDialogTest::SetUp();
    SetFeeOrdinance(&edition2018::Descriptor());
    // Calculation 1 of order 11, of this edition: a text at every place, and a block of
    // another type.
    store.Load(OfficeDatabase::kAuftragId, 1);
    // The header block goes in at type 0, serial 0, carrying the ordinance kind and this edition's
    // ordinance date.
    std::array<uint8_t, kopf::kSize> kopfBytes{};
    StoreI16(kopfBytes, kopf::kOrdinanceKind, 9);
    StoreU16(kopfBytes, kopf::kOrdinanceDate, edition2018::Descriptor().ordinanceDate);
    ASSERT_EQ(store.PutBlock(0, 0, kopfBytes.data(), kopfBytes.size()), 0);
    for (const auto& [type, offset] : kTextPlaces) {
      std::array<uint8_t, AnsatzBlock::kSize> data{};
      // Each block is read before it is written, so earlier entries are kept. Block type 2 has two
      // places, at offsets 10 and 10 + 14 * 9 = 136, and the second pass adds its id to the block
      // the first pass stored.
      store.GetBlock(type, 1, data.data(), data.size());
      // Every text differs (for example "Text 2+10" and "Text 2+136"), so a copy that swapped two
      // places would fail the text comparison.
      const int32_t id = InsertRechnungstext(CString("Text " + std::to_string(type) + "+" + std::to_string(offset)),
                                             OfficeDatabase::kAuftragId);
      StoreI32(data, offset, id);
      ASSERT_EQ(store.PutBlock(type, 1, data.data(), data.size()), 0);
    }
    // This block type is not in kTextPlaces; the first test checks that its first byte, 9,
    // survives the copy.
    const uint8_t other[4] = {9, 0, 0, 0};
    ASSERT_EQ(store.PutBlock(5, 1, other, sizeof other), 0);
    ASSERT_TRUE(store.Save());
    // This snapshot of the text rows before any copy lets the tests tell new rows from the
    // source's own.
    sourceTexts = db->Texts();
  }
  void TearDown() override {
    SetFeeOrdinance(nullptr);
    PositionDialogTest::TearDown();
  }

  int Copy(const char* zielAuftrag, const char* zielNummer) {
    Scripted<CAnsatzKopierenDialog> dialog;
    dialog.whenShown = [&] {
      // The log is emptied here, so the caller's TakeLog returns only what confirming the copy
      // produced.
      TakeLog();
      EXPECT_EQ(TextOf(dialog, 101), "11");
      EXPECT_EQ(TextOf(dialog, 102), "1");
      EXPECT_EQ(TextOf(dialog, 103), "11");
      EXPECT_EQ(dialog.GetModifyFlag(true), 0);
      Enter(dialog, 3, zielAuftrag);
      Enter(dialog, 4, zielNummer);
      Command(dialog, IDOK);
      // If confirming leaves the dialog open, as a refused target does, it is ended with 2 so
      // RunFormModal returns. The refusal test therefore expects 2.
      if (dialog.ContinueModal()) dialog.EndForm(2);
    };
    const int ended = dialog.RunFormModal("AnsatzKopieren", nullptr);
    // The target is read whether or not the copy happened.
    copied = {dialog.GetZielNummer(), dialog.GetZielAuftrag(), dialog.GetZielAuftragNummer()};
    return ended;
  }

  struct Copied {
    int32_t nummer = 0;
    int32_t auftrag = 0;
    CString auftragNummer;
  } copied;
  Rows sourceTexts;
};

TEST_F(AnsatzKopierenTest, ACopyIntoAnotherOrderGetsTextRowsOfThatOrderAndHandsBackItsNumber) {
  EXPECT_EQ(Copy("21", "1"), 1);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"error: Der Ansatz wurde in einen anderen Auftrag kopiert.\nBitte "
                                                "\xFC" "berpr\xFC" "fen Sie die Aufteilung sowie Abschnitt\nund Datum "
                                                "im neuen Rechnungsansatz"});
  EXPECT_EQ(copied.nummer, 1);
  EXPECT_EQ(copied.auftrag, 21);
  EXPECT_EQ(copied.auftragNummer, "B-21");

  CRechAnsatz copy;
  ASSERT_TRUE(copy.Load(OfficeDatabase::kOtherAuftragId, 1));
  for (const auto& [type, offset] : kTextPlaces) {
    SCOPED_TRACE("type " + std::to_string(type) + " +" + std::to_string(offset));
    std::array<uint8_t, AnsatzBlock::kSize> source{};
    std::array<uint8_t, AnsatzBlock::kSize> target{};
    store.GetBlock(type, 1, source.data(), source.size());
    copy.GetBlock(type, 1, target.data(), target.size());
    const int32_t sourceId = LoadI32(source, offset);
    const int32_t copyId = LoadI32(target, offset);
    // Each place holds a new id, not the source's: the text row was duplicated rather than shared.
    EXPECT_NE(copyId, sourceId);
    EXPECT_EQ(LoadRechnungstext(copyId), LoadRechnungstext(sourceId));
    // The duplicated row belongs to the target order 21, not to the source order 11.
    EXPECT_EQ(db->Rows("SELECT \"#Auftrag\" FROM QVRechnungstext WHERE ID = " + std::to_string(copyId)),
              (Rows{{"21"}}));
  }
  uint8_t other[4] = {};
  copy.GetBlock(5, 1, other, sizeof other);
  EXPECT_EQ(other[0], 9);
  // The source's rows are as they were; the copies are new rows.
  const Rows texts = db->Texts();
  // Every source text row was copied exactly once.
  ASSERT_EQ(texts.size(), 2 * sourceTexts.size());
  EXPECT_EQ(Rows(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(sourceTexts.size())), sourceTexts);
}

TEST_F(AnsatzKopierenTest, AnUnknownTargetOrderIsRefusedAndNothingIsCopied) {
  EXPECT_EQ(Copy("99", "1"), 2);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"error: Auftrag nicht vorhanden"});
  CRechAnsatz copy;
  // No calculation exists under order 99, so the refused copy stored nothing.
  EXPECT_FALSE(copy.Load(99, 1));
  EXPECT_EQ(db->Texts(), sourceTexts);
}

TEST_F(AnsatzKopierenTest, ACopyWithinTheOrderShowsNoReminder) {
  EXPECT_EQ(Copy("11", "2"), 1);
  // Copying within order 11 leaves the log empty, and the dialog hands back the entered number 2.
  EXPECT_EQ(TakeLog(), std::vector<std::string>{});
  EXPECT_EQ(copied.nummer, 2);
  EXPECT_EQ(copied.auftragNummer, "A-11");
}

}  // namespace
}  // namespace qv::test
