// Copying a calculation in the 2014 edition's program: the copy owns its texts, and a
// calculation of another edition is not copied.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/tests/PipeTestSupport.h"
#include "calc/tests/OfficeDatabase.h"
#include "editions/common/EditionIds.h"
#include "editions/e2014/Descriptor.h"
#include "editions/e2014/PositionRecords.h"
#include "engine/AnsatzKopf.h"
#include "engine/RechAnsatz.h"
#include "engine/RechnungstextStore.h"

namespace qv::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Installs the 2014 descriptor as the fee ordinance for each test, so copyRechAnsatz judges every
// calculation against this edition. The descriptor is removed again before the base teardown.
class Edition2014CopyTest : public PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    SetFeeOrdinance(&edition2014::Descriptor());
  }
  void TearDown() override {
    SetFeeOrdinance(nullptr);
    PipeTest::TearDown();
  }

  // Calculation 1 of order 11 made by the edition of that date, with a marking whose text
  // is stored.
  int32_t StoreWithMarking(uint16_t date) {
    // Builds the header block (type 0, serial 0) with ordinance kind 9 and the given date; the
    // date decides which edition the calculation belongs to.
    CRechAnsatz source;
    source.Load(OfficeDatabase::kAuftragId, 1);
    std::array<uint8_t, kopf::kSize> kopfBytes{};
    StoreI16(kopfBytes, kopf::kOrdinanceKind, 9);
    StoreU16(kopfBytes, kopf::kOrdinanceDate, date);
    EXPECT_EQ(source.PutBlock(0, 0, kopfBytes.data(), kopfBytes.size()), 0);
    // The text row belongs to the source order; its id is written into the marking's text field,
    // so the copy has a text to duplicate.
    const int32_t textId = InsertRechnungstext("Abmarkungstext", OfficeDatabase::kAuftragId);
    edition2014::abmarkung_t marking;
    marking.SetNumber(edition2014::abmarkung_t::kText, textId);
    // A count of 4 shows that fields other than the text id reach the copy unchanged.
    marking.SetNumber(edition2014::abmarkung_t::kAnzahl2, 4);
    EXPECT_EQ(source.PutBlock(marking.kType, 1, marking.Bytes().data(), marking.kSize), 0);
    EXPECT_TRUE(source.Save());
    return textId;
  }

  OfficeDatabase db;
};

TEST_F(Edition2014CopyTest, ACopyWithAMarkingOwnsANewText) {
  const int32_t sourceId = StoreWithMarking(edition2014::Descriptor().ordinanceDate);
  // A return of 0 means copied, and -1 means refused, as the second test expects.
  ASSERT_EQ(copyRechAnsatz(OfficeDatabase::kAuftragId, 1, OfficeDatabase::kOtherAuftragId, 1, 1), 0);
  CRechAnsatz copy;
  ASSERT_TRUE(copy.Load(OfficeDatabase::kOtherAuftragId, 1));
  edition2014::abmarkung_t marking;
  ASSERT_NE(copy.GetBlock(marking.kType, 1, marking.Bytes().data(), marking.kSize), nullptr);
  const auto copyId = static_cast<int32_t>(marking.GetNumber(edition2014::abmarkung_t::kText));
  // A different id shows the copy got a text row of its own instead of sharing the source's.
  EXPECT_NE(copyId, sourceId);
  EXPECT_EQ(LoadRechnungstext(copyId), "Abmarkungstext");
  // The new text row is tied to order 21, the order of the copy.
  EXPECT_EQ(db.Rows("SELECT \"#Auftrag\" FROM QVRechnungstext WHERE ID = " + std::to_string(copyId)), (Rows{{"21"}}));
  EXPECT_EQ(marking.GetNumber(edition2014::abmarkung_t::kAnzahl2), 4);
}

TEST_F(Edition2014CopyTest, AnotherEditionsCalculationIsRefusedAndNothingIsWritten) {
  StoreWithMarking(editions::kEdition2018.ordinanceDate);
  // A snapshot of every text row, used to prove the refused copy wrote none.
  const Rows texts = db.Texts();
  EXPECT_EQ(copyRechAnsatz(OfficeDatabase::kAuftragId, 1, OfficeDatabase::kOtherAuftragId, 1, 1), -1);
  std::vector<std::string> errors;
  // Collects each message-box text; exactly one error naming calculation 1 is expected.
  for (const CMSGPacket& packet : box.calls) errors.emplace_back(packet.text);
  EXPECT_EQ(errors, std::vector<std::string>{"Ansatz 1 geh\xF6rt zu einer anderen Kostenordnung und kann nicht kopiert werden"});
  CRechAnsatz copy;
  // The target calculation was never created.
  EXPECT_FALSE(copy.Load(OfficeDatabase::kOtherAuftragId, 1));
  EXPECT_EQ(db.Texts(), texts);
}

}  // namespace
}  // namespace qv::test
