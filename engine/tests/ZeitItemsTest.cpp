#include "engine/ZeitItems.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "base/ByteOrder.h"
#include "engine/AnsatzBlocks.h"
#include "engine/FibuKonten.h"
#include "engine/ScriptVariable.h"
#include "engine/ZeitDaten.h"
#include "engine/tests/EngineTestSupport.h"

namespace {

using qv::test::EngineTest;

struct Row {
  std::string name;
  uint16_t flags;
  int32_t stunden;  // hundredths of an hour
  int32_t satz;
};

class ZeitItemsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InitScriptVariables();
    ResetMitarbeitergruppen();
  }
  void TearDown() override {
    FreeZeitItems();
    FreeScriptVariables();
    EngineTest::TearDown();
  }

  // A time block with its text block (the name in line 0, then the text lines).
  void PutZeitBlock(int32_t serial, const std::vector<Row>& rows, std::vector<std::string> lines,
                    std::array<int32_t, 10> header = {}, int16_t konto = 0) {
    std::array<uint8_t, 442> block{};
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::span<uint8_t> entry = std::span(block).subspan(i * 20, 20);
      std::memcpy(entry.data(), rows[i].name.data(), std::min<size_t>(rows[i].name.size(), 10));
      qv::StoreU16(entry, 10, rows[i].flags);
      qv::StoreI32(entry, 12, rows[i].stunden);
      qv::StoreI32(entry, 16, rows[i].satz);
    }
    for (size_t i = 0; i < header.size(); ++i) qv::StoreI32(block, 400 + 4 * i, header[i]);
    qv::StoreI16(block, 440, konto);
    ASSERT_EQ(PutAnsatzBlock(9, serial, block.data(), block.size()), 0);
    std::array<uint8_t, 480> text{};
    for (size_t i = 0; i < lines.size(); ++i) std::memcpy(text.data() + i * 80, lines[i].data(), lines[i].size());
    ASSERT_EQ(PutAnsatzBlock(109, serial, text.data(), text.size()), 0);
  }
};

TEST_F(ZeitItemsTest, GroupsOfBothKindsGiveTwoItemsAndZeroBlocksJoinTheNextText) {
  ParseMitarbeitergruppe("MA/IA=Meister;;60.00;0");
  ParseMitarbeitergruppe("MB/I=Helfer;;40.00;0");
  PutZeitBlock(1, {{"MA", 1, 0, 6000}}, {"ERSTER", "Vermessung \\", "im Feld"});
  PutZeitBlock(2, {{"MA", 1, 1000, 6000}, {"MA", 2, 500, 6500}}, {"ZWEITER", "Auswertung"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
               42);
  PrepareZeitItems();

  ASSERT_TRUE(ZA_BLOCK(0));
  EXPECT_EQ(GetScriptNumber('n'), 2);
  EXPECT_EQ(GetScriptValue('t').text, "Vermessung im Feld\nAuswertung\n");
  EXPECT_EQ(GetScriptValue('p').text, "ERSTER");
  EXPECT_EQ(GetScriptNumber('q'), 42);
  EXPECT_EQ(GetScriptNumber('b'), 1);
  EXPECT_EQ(GetScriptNumber('k'), 10);
  EXPECT_EQ(GetScriptNumber('l'), 'V');
  EXPECT_FALSE(ZA_BLOCK(1));
  EXPECT_FALSE(ZA_BLOCK(0));  // once per run

  EXPECT_EQ(GetZeitSatz("MA", 1), 6500);
  EXPECT_EQ(TakeZeitBetrag("MA", 0), 60000);  // 10.00 h at 60.00
  EXPECT_EQ(TakeZeitBetrag("MA", 0), 0);

  FibuKonten konten(1, 1, false);
  SetCurrentFibuKonten(&konten);
  // Name, kind, hours, rate and amount of each item; MA office work was taken above.
  std::vector<std::tuple<std::string, int, double, double, double>> items;
  for (int index = 0; ZEITPOSTEN(index); ++index)
    items.emplace_back(GetScriptValue('p').text, static_cast<int>(GetScriptNumber('a')), GetScriptNumber('h'),
                       GetScriptNumber('s'), GetScriptNumber('z'));
  EXPECT_EQ(items, (std::vector<std::tuple<std::string, int, double, double, double>>{
                       {"MA", 0, 0, 60.00, 0}, {"MA", 1, 5.00, 65.00, 325.00}, {"MB", 0, 0, 40.00, 0}}));
  konten.Buche(10, 100, false);
  EXPECT_EQ(konten.Konto(42).betrag, 100);  // the block's account took the booking
  SetCurrentFibuKonten(nullptr);

  EXPECT_EQ(TakeZeitBetrag("XY", 0), 0);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Zeitabrechnung: Pos. XY existiert nicht!"}));
}

// A block is skipped when its amounts add up to 0, not its hours; the next block's rows add
// to what the skipped block collected.
TEST_F(ZeitItemsTest, ABlockIsSkippedOnlyWhenItsAmountsAddUpToZeroAndNoRowOverwritesAnother) {
  ParseMitarbeitergruppe("DIPL/IA=Diplomingenieur;;96.00;0");
  ParseMitarbeitergruppe("TECH/A=Techniker;;74.00;0");
  // +1 h at 96.00 and -1 h at 74.00: no hours, 22.00.
  PutZeitBlock(1, {{"DIPL", 2, 100, 9600}, {"TECH", 2, -100, 7400}}, {"NETTO", "Ausgleich"});
  // +1 h office and -1 h field at 96.00: 0.00, skipped.
  PutZeitBlock(2, {{"DIPL", 1, 100, 9600}, {"DIPL", 2, -100, 9600}}, {"NULL", "Umbuchung"});
  // 2 h field at 96.00 and 0.50 h at 74.00: 192.00 + 37.00.
  PutZeitBlock(3, {{"DIPL", 2, 200, 9600}, {"TECH", 2, 50, 7400}}, {"DRITTER", "Aufmessung"});
  PrepareZeitItems();

  FibuKonten konten(1, 1, false);
  SetCurrentFibuKonten(&konten);
  // Per block offered: its serial, text and the amounts of its items in cents.
  struct Offer {
    int32_t serial;
    std::string text;
    std::vector<int64_t> amounts;  // DIPL office, DIPL field, TECH field
    bool operator==(const Offer&) const = default;
  };
  std::vector<Offer> offers;
  for (int index = 0; ZA_BLOCK(index); ++index) {
    Offer offer{static_cast<int32_t>(GetScriptNumber('n')), GetScriptValue('t').text, {}};
    for (int item = 0; ZEITPOSTEN(item); ++item) offer.amounts.push_back(std::llround(GetScriptNumber('z') * 100));
    offers.push_back(offer);
  }
  SetCurrentFibuKonten(nullptr);
  EXPECT_EQ(offers, (std::vector<Offer>{
                        {1, "Ausgleich\n", {0, 9600, -7400}},                      // 96.00 - 74.00 = 22.00
                        {3, "Umbuchung\nAufmessung\n", {9600, -9600 + 19200, 3700}},  // 96.00, -96.00 + 192.00, 37.00
                    }));
}

// 18 groups of both kinds (the group table holds 20 with the two catch-all groups): more
// items than the block has rows.
TEST_F(ZeitItemsTest, WithMoreItemsThanRowsABlockIsReadOverItsTwentyRowsOnly) {
  std::vector<Row> rows;
  for (int i = 0; i < 18; ++i) {
    const std::string name = "G" + std::to_string(10 + i);
    ASSERT_EQ(ParseMitarbeitergruppe(name + "/IA=Gruppe;;10.00;0"), 0);
    rows.push_back({name, 1, 100 + i, 1000});
  }
  rows.push_back({"G10", 2, 200, 1000});
  rows.push_back({"G11", 2, 201, 1000});
  // Header numbers that would read as rows of a group.
  PutZeitBlock(1, rows, {"VOLL", "Text"}, {0x3147, 0x20000, 7, 0, 0x3147, 0x10000, 9, 0, 0, 0});
  PrepareZeitItems();
  ASSERT_TRUE(ZA_BLOCK(0));
  EXPECT_EQ(TakeZeitBetrag("G10", 0), 1000);  // 1.00 h at 10.00
  EXPECT_EQ(TakeZeitBetrag("G27", 0), 1170);
  EXPECT_EQ(TakeZeitBetrag("G11", 1), 2010);
  EXPECT_EQ(TakeZeitBetrag("G12", 1), 0);
  EXPECT_EQ(GetScriptNumber('b'), 0x3147);
}

TEST_F(ZeitItemsTest, WithoutTimeBlocksTheItemsAreOfferedWithAmountZero) {
  ParseMitarbeitergruppe("MA/I=Meister;;60.00;0");
  PrepareZeitItems();
  EXPECT_FALSE(ZA_BLOCK(0));
  ASSERT_TRUE(ZEITPOSTEN(0));
  EXPECT_EQ(GetScriptNumber('z'), 0);
  EXPECT_FALSE(ZEITPOSTEN(1));
}

}  // namespace
