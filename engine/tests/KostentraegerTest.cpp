// The cost-bearer table and the block lists it is stored in.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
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

  // The (address, share) of entries 1..count.
  static std::vector<std::pair<int32_t, int32_t>> Entries(int count) {
    std::vector<std::pair<int32_t, int32_t>> entries;
    for (int i = 1; i <= count; ++i) entries.emplace_back(GetKostentraegerAdresse(i), GetKostentraegerAnteil(i));
    return entries;
  }
};

// A bearer the order links after its split was stored gets at the next load the share his
// split kind gives: kinds 1 and 3 to 6 compute every bearer's share again, the edition's
// kinds through its callback (the bearer, the kind); shares entered (2), and the single
// bearer of "keine Aufteilung" (0), stay as stored, and the new bearer has none yet.
TEST_F(KostentraegerTest, AtLoadASplitKindThatComputesTheSharesGivesANewBearerHisShare) {
  descriptor.parameters.splitCallback = [](int bearer, int kind, char*) {
    switch (kind) {
      case 3:
        return bearer * 10;
      case 4:
        return bearer == 2 ? -2 : 40;  // ends the walk
      case 5:
        return bearer == 3 ? -1 : 50;  // the edition's invalid kind: no share changes
      default:
        return bearer == 1 ? -3 : 60;  // another negative: the bearer keeps his share
    }
  };
  Link({501, 502, 503});
  const struct {
    int16_t kind;
    std::vector<int32_t> shares;  // of 501, 502 (stored 50 and 30) and the new 503
  } cases[] = {
      {0, {50, 30, 0}}, {1, {100, 100, 100}}, {2, {50, 30, 0}}, {3, {10, 20, 30}},
      {4, {40, 30, 0}}, {5, {50, 30, 0}},     {6, {50, 60, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    PutBearerBlock(1, c.kind, {{501, 50}, {502, 30}});
    EXPECT_EQ(LoadKostentraeger(), 3);
    EXPECT_EQ(GetAufteilungsart(), c.kind);
    EXPECT_EQ(Entries(3), (std::vector<std::pair<int32_t, int32_t>>{
                              {501, c.shares[0]}, {502, c.shares[1]}, {503, c.shares[2]}}));
  }
  // A load cannot stop for an invalid kind: the split dialog names it when it is opened.
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The save brings the table in line as well: a bearer linked since the load is stored with
// the share of equal shares.
TEST_F(KostentraegerTest, ASaveStoresABearerLinkedSinceTheLoadWithHisEqualShare) {
  Link({501, 502});
  PutBearerBlock(1, 1, {{501, 100}, {502, 100}});
  LoadKostentraeger();
  Link({503});
  ASSERT_EQ(SaveKostentraeger(), 0);
  std::array<uint8_t, 480> block{};
  ansatz.GetBlock(11, 1, block.data(), block.size());
  EXPECT_EQ(LoadI32(block, 2 + 2 * 8), 503);
  EXPECT_EQ(LoadI32(block, 6 + 2 * 8), 100);
}

// A table stored with one bearer in two entries billed him twice: his first entry keeps
// his whole part (the shares added, at most the largest share), the later one is emptied.
TEST_F(KostentraegerTest, ABearerStoredTwiceIsBilledOnceWithBothShares) {
  Link({501, 502, 503});
  const struct {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> stored;
    std::vector<std::pair<int32_t, int32_t>> loaded;
  } cases[] = {
      {"last entry twice", {{501, 50}, {502, 30}, {501, 20}}, {{501, 70}, {502, 30}, {503, 0}}},
      {"next entry twice", {{501, 50}, {501, 20}, {502, 30}}, {{501, 70}, {0, 0}, {502, 30}, {503, 0}}},
      {"largest shares", {{501, INT32_MAX}, {501, 5}, {502, 1}}, {{501, INT32_MAX}, {0, 0}, {502, 1}, {503, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PutBearerBlock(1, 2, c.stored);
    EXPECT_EQ(LoadKostentraeger(), static_cast<int>(c.loaded.size()));
    EXPECT_EQ(Entries(static_cast<int>(c.loaded.size())), c.loaded);
  }
}

TEST_F(KostentraegerTest, DroppedBearerKeepsItsPlaceAndNewOnesAreAppended) {
  Link({501, 503});
  PutBearerBlock(1, 2, {{502, 50}, {501, 100}});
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
  PutBearerBlock(1, 2, {{501, 5}, {502, 3}, {503, 2}});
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
      PutBearerBlock(first / 50 + 1, 2, entries);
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
