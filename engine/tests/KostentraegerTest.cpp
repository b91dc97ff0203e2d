// The cost-bearer table and the block lists it is stored in.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "engine/tests/EngineTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv::test {
namespace {

class KostentraegerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AddOrder();
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    ansatz.Load(11, 1);
  }

  void Link(std::initializer_list<int> addresses) {
    for (const int address : addresses)
      Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES (12, )" +
          std::to_string(address) + ", 4)");
  }

  // The order links the addresses first, first + 1, ... as bearers, in one statement.
  void LinkRange(int first, int count) {
    std::string values;
    for (int address = first; address < first + count; ++address)
      values += (values.empty() ? "(12, " : ", (12, ") + std::to_string(address) + ", 4)";
    Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES )" + values);
  }

  // A type-11 block with the split kind and these (address, share) entries.
  void PutBearerBlock(int32_t serial, int16_t kind, std::vector<std::pair<int32_t, int32_t>> entries) {
    std::array<uint8_t, 480> block{};
    StoreI16(block, 0, kind);
    for (size_t i = 0; i < entries.size(); ++i) {
      StoreI32(block, 2 + i * 8, entries[i].first);
      StoreI32(block, 6 + i * 8, entries[i].second);
    }
    ansatz.PutBlock(11, serial, block.data(), block.size());
  }
};

TEST_F(KostentraegerTest, DroppedBearerKeepsItsPlaceAndNewOnesAreAppended) {
  Link({501, 503});
  PutBearerBlock(1, 1, {{502, 50}, {501, 100}});
  EXPECT_EQ(LoadKostentraeger(), 3);
  EXPECT_EQ(GetKostentraegerAdresse(1), 0);
  EXPECT_EQ(GetKostentraegerAdresse(2), 501);
  EXPECT_EQ(GetKostentraegerAnteil(2), 100);
  EXPECT_EQ(GetKostentraegerAdresse(3), 503);
  EXPECT_EQ(GetKostentraegerAnteil(3), 0);
  EXPECT_EQ(GetKostentraegerAnteil(1), 0);  // dropped: its share no longer counts
  EXPECT_EQ(SumKostentraegerAnteile(), 100);
  EXPECT_EQ(GetEinzigerKostentraeger(), 2);
}

// Where each bearer's part of a split begins follows every change of a share or an address.
TEST_F(KostentraegerTest, SharesBeforeABearerFollowEveryChange) {
  Link({501, 502, 503});
  PutBearerBlock(1, 1, {{501, 5}, {502, 3}, {503, 2}});
  LoadKostentraeger();
  EXPECT_EQ(SumKostentraegerAnteileVor(1), 0);
  EXPECT_EQ(SumKostentraegerAnteileVor(3), 8);
  EXPECT_EQ(SumKostentraegerAnteile(), 10);
  SetKostentraegerAnteil(1, 7);
  EXPECT_EQ(SumKostentraegerAnteileVor(3), 10);
  SetKostentraeger(2, 0, 0);
  EXPECT_EQ(SumKostentraegerAnteileVor(3), 7);
  EXPECT_EQ(SumKostentraegerAnteile(), 9);
}

TEST_F(KostentraegerTest, WithoutBlocksTheEditionFillsANewTable) {
  Link({501, 502});
  SetKopfKostentraeger(0);
  EXPECT_EQ(LoadKostentraeger(), 2);
  EXPECT_EQ(GetAufteilungsart(), 1);
  EXPECT_EQ(GetKostentraegerAnteil(1), 100);
  EXPECT_EQ(GetKostentraegerAnteil(2), 100);
  EXPECT_EQ(GetKopfKostentraeger(), -1);
}

TEST_F(KostentraegerTest, SingleBearerAsksBeforeASplitIsLost) {
  Link({501, 502});
  LoadKostentraeger();
  box.reply = 1;
  EXPECT_TRUE(SetEinzigerKostentraeger(1, 100));
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text,
            "Achtung! Die Aufteilungsart wird auf <keine Aufteilung> gesetzt,        \n"
            "d.h die im Menüpunkt <Aufteilung> eventuell eingetragenen Anteile werden gelöscht!        \n"
            "Wirklich Kostenträger und Aufteilung ändern?"_cp);
  EXPECT_EQ(GetAufteilungsart(), 1);
  EXPECT_EQ(GetKostentraegerAnteil(2), 100);

  box.reply = 0;
  EXPECT_TRUE(SetEinzigerKostentraeger(1, 100));
  EXPECT_EQ(GetAufteilungsart(), 0);
  EXPECT_EQ(GetEinzigerKostentraeger(), 1);
  // One share left: no question.
  EXPECT_TRUE(SetEinzigerKostentraeger(2, 100));
  EXPECT_EQ(box.shown.size(), 2u);
  EXPECT_FALSE(SetEinzigerKostentraeger(3, 100));
}

TEST_F(KostentraegerTest, FiftyBearersFillOneBlockAndAHeadOnlyBlock) {
  const std::array<uint8_t, 4> old{9, 9, 9, 9};
  ansatz.PutBlock(11, 3, old.data(), old.size());
  std::vector<uint8_t> list(2 + 50 * 8);
  StoreI16(list, 0, 1);
  for (int i = 0; i < 50; ++i) StoreI32(list, 2 + static_cast<size_t>(i) * 8, 1000 + i);
  EXPECT_EQ(WriteAnsatzBlockList(11, list.data(), 50, 8, 2, 50), 0);
  EXPECT_TRUE(ansatz.HasBlock(11, 1));
  EXPECT_FALSE(ansatz.HasBlock(11, 3));
  std::array<uint8_t, 480> head{};
  ansatz.GetBlock(11, 2, head.data(), head.size());
  EXPECT_EQ(LoadI16(head, 0), 1);
  EXPECT_TRUE(std::all_of(head.begin() + 2, head.end(), [](uint8_t b) { return b == 0; }));

  std::vector<uint8_t> read(list.size());
  EXPECT_EQ(ReadAnsatzBlockList(11, read.data(), 50, 8, 2, 50), 1);
  EXPECT_EQ(read, list);
}

TEST_F(KostentraegerTest, ShorterTableLeavesNoOldBlocks) {
  for (int i = 0; i < 120; i += 50) {
    std::vector<std::pair<int32_t, int32_t>> entries;
    for (int k = i; k < std::min(120, i + 50); ++k) entries.emplace_back(600 + k, 1);
    PutBearerBlock(i / 50 + 1, 1, entries);
  }
  for (int i = 0; i < 20; ++i) Link({600 + i});
  EXPECT_EQ(LoadKostentraeger(), 20);
  EXPECT_EQ(SaveKostentraeger(), 0);
  EXPECT_EQ(ansatz.FindNextBlock(11, 0), 1);
  EXPECT_EQ(ansatz.FindNextBlock(11, 2), -1);
  EXPECT_EQ(LoadKostentraeger(), 20);
}

// The table holds 1300 bearers. The surplus of a stored table and of the order's
// addresses is dropped and said, the first 1300 stay as they were.
TEST_F(KostentraegerTest, MoreThan1300BearersAreDroppedWithTheirMessage) {
  const std::string nichtMehr = "Nicht mehr als 1300 Kostentr\xE4ger m\xF6glich";
  const std::string zuViele = "Zu viele Kostentr\xE4ger";
  const struct {
    const char* place;
    int stored;  // entries in type-11 blocks, for the addresses 10001 and up
    int linked;  // bearer addresses of the order, 10001 and up
    std::string error;
  } cases[] = {
      {"stored table", 1350, 1300, nichtMehr},
      {"order's addresses", 0, 1301, zuViele},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    Run("DELETE FROM QVAuftragAdresse");
    ansatz.DeleteBlock(11, -1, false);
    box.calls.clear();
    for (int first = 0; first < c.stored; first += 50) {
      std::vector<std::pair<int32_t, int32_t>> entries;
      for (int k = first; k < std::min(c.stored, first + 50); ++k) entries.emplace_back(10001 + k, 7);
      PutBearerBlock(first / 50 + 1, 1, entries);
    }
    LinkRange(10001, c.linked);
    EXPECT_EQ(LoadKostentraeger(), 1300);
    EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
    EXPECT_EQ(GetKostentraegerAdresse(1300), 11300);
    EXPECT_EQ(GetKostentraegerAdresse(1301), 0);
    EXPECT_EQ(SumKostentraegerAnteile(), 1300 * (c.stored ? 7 : 100));
  }
  // An entry past the table, set by hand.
  box.calls.clear();
  EXPECT_FALSE(SetKostentraeger(1301, 20000, 1));
  EXPECT_EQ(Errors(), std::vector<std::string>{zuViele});
}

TEST_F(KostentraegerTest, FullStoreFailsTheBearerSave) {
  Link({501});
  LoadKostentraeger();
  const std::array<uint8_t, 4> data{};
  for (int32_t serial = 1; ansatz.GetBlockCount() < CRechAnsatz::kMaxBlocks; ++serial)
    ansatz.PutBlock(9, serial, data.data(), data.size());
  EXPECT_EQ(SaveKostentraeger(), 1);
}

}  // namespace
}  // namespace qv::test
