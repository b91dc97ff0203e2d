// Taking over a stored calculation of another edition, for every edition's program and
// every other edition's calculation: what carries over keeps its field values in the
// program's layout, the rest goes, and no invoice text row changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Datum.h"
#include "calc/RechnungstextTable.h"
#include "editions/common/EditionIds.h"
#include "editions/common/tests/EditionsOfTheBuild.h"
#include "editions/e2008/CarryOver.h"
#include "editions/e2008/PositionRecords.h"
#include "editions/e2018/CarryOver.h"
#include "editions/e2018/PositionRecords.h"
#include "editions/e2011/CarryOver.h"
#include "editions/e2011/PositionRecords.h"
#include "editions/e2014/CarryOver.h"
#include "editions/e2014/PositionRecords.h"
#include "engine/tests/EngineTestSupport.h"
#include "shell/AnsatzLoader.h"

namespace qv::test {
namespace takeover {

using Block = std::array<uint8_t, AnsatzBlock::kSize>;
using Key = std::pair<int32_t, int32_t>;

// Order 11 holds one calculation of each edition.
constexpr int32_t kOrder = 11;
// Order 21 owns the foreign text.
constexpr int32_t kOtherOrder = 21;
// The text the blocks name; a text of another order has the id that the 32-bit read of a
// misread block would take.
constexpr int32_t kOwnText = 501;
// Both halves are 0x00C8, that is 200, so two words of 200 read as this id whatever the word
// order.
constexpr int32_t kForeignText = 0x00C800C8;

// A block of a calculation: numbered fields of its edition's record, or (no layout) bytes
// no program may read as its own record.
struct StoredBlock {
  // Block type and serial.
  Key key;
  // Without a layout, the stored bytes come from Foreign().
  std::optional<RecordLayout> layout;
  int32_t textControl = 0;  // the field holding the text id (kOwnText)
};

// One edition's row: its name, its program, its ordinance date, its calculation number and its
// stored blocks.
struct Edition {
  const char* edition;
  const char* program;
  uint16_t date;  // packed, as the calculation's header holds it
  int32_t nummer;  // its calculation of order 11
  // Returns the edition's carry-over sources, installed when running as its program.
  std::span<const CarryOverSource> (*carryOver)();
  std::vector<StoredBlock> blocks;
};

const std::vector<Edition>& Editions() {
  // Each row lists the blocks its calculation stores. The text control is 146 for the 2018
  // building survey, 145 for the older ones, and 1 for boundary, transfer and marking records.
  static const std::vector<Edition> editions = {
      {"e2018", "tarvo4", editions::kEdition2018.ordinanceDate, 1, edition2018::CarryOverSources,
       {{{1, 1}, LayoutOf<edition2018::zerlegungHaupt_t>()},
        {{2, 1}, LayoutOf<edition2018::gebaeudeEinmessung_t>(), 146},
        {{4, 1}, LayoutOf<edition2018::bescheinigung_t>()},
        {{5, 1}, LayoutOf<edition2018::lageplan_t>()},
        {{6, 1}, LayoutOf<edition2018::grenzfeststellung_t>(), 1},
        {{7, 1}, LayoutOf<edition2018::uebertragungGp_t>(), 1},
        {{8, 1}, LayoutOf<edition2018::abmarkung_t>(), 1},
        {{16, 3}, std::nullopt},
        {{18, 1}, LayoutOf<edition2018::antragsruecknahme_t>()}}},
      {"e2014", "tarvo3", editions::kEdition2014.ordinanceDate, 2, edition2014::CarryOverSources,
       {{{1, 1}, LayoutOf<edition2014::zerlegungHaupt_t>()},
        {{1, 16000}, std::nullopt},
        {{2, 1}, edition2014::kGebaeudeLayout.record, 145},
        {{4, 1}, LayoutOf<edition2014::bescheinigung_t>()},
        {{5, 1}, LayoutOf<edition2014::lageplan_t>()},
        {{6, 1}, LayoutOf<edition2014::grenzfeststellung_t>(), 1},
        {{7, 1}, LayoutOf<edition2014::uebertragungGp_t>(), 1},
        {{8, 1}, LayoutOf<edition2014::abmarkung_t>(), 1},
        {{15, 2}, std::nullopt}}},
      {"e2011", "tarvo2", editions::kEdition2011.ordinanceDate, 3, edition2011::CarryOverSources,
       {{{1, 1}, LayoutOf<edition2011::zerlegungHaupt_t>()},
        {{2, 1}, LayoutOf<edition2011::gebaeudeEinmessung_t>(), 145},
        {{4, 1}, LayoutOf<edition2011::bescheinigung_t>()},
        {{5, 1}, LayoutOf<edition2011::lageplan_t>()},
        {{6, 1}, LayoutOf<edition2011::grenzfeststellung_t>(), 1},
        {{7, 1}, std::nullopt}}},
      {"e2008", "tarvo1", editions::kEdition2008.ordinanceDate, 4, edition2008::CarryOverSources,
       {{{1, 1}, LayoutOf<edition2008::zerlegungHaupt_t>()},
        {{2, 1}, LayoutOf<edition2008::gebaeudeEinmessung_t>(), 145},
        {{4, 1}, LayoutOf<edition2008::bescheinigung_t>()},
        {{5, 1}, LayoutOf<edition2008::lageplan_t>()},
        {{6, 1}, LayoutOf<edition2008::grenzfeststellung_t>(), 1},
        {{7, 1}, std::nullopt},
        {{7, 2}, std::nullopt}}},
  };
  return editions;
}

// The row of an edition of the table.
const Edition& RowOf(std::string_view edition) {
  // The name must be in the table; the iterator is dereferenced unchecked.
  return *std::find_if(Editions().begin(), Editions().end(), [&](const Edition& row) { return edition == row.edition; });
}

// Every field gets 100 + its index, the text field kOwnText.
Block Numbered(const StoredBlock& stored) {
  // Field i gets 100 + i and the text field gets 501. The zeroed Block leaves any bytes past the
  // record's size at 0.
  CPositionRecord record(*stored.layout);
  for (size_t field = 0; field < stored.layout->fields.size(); ++field) {
    const bool text = stored.textControl != 0 && stored.layout->fields[field].control == stored.textControl;
    record.SetNumber(field, text ? kOwnText : 100 + static_cast<int>(field));
  }
  Block block{};
  std::copy(record.Bytes().begin(), record.Bytes().end(), block.begin());
  return block;
}

// Every 16-bit word is 200: read as a 32-bit text id, the other order's text.
Block Foreign() {
  Block block{};
  // Fills every 16-bit word of the block with 200.
  for (size_t at = 0; at < block.size(); at += 2) StoreU16(block, at, 200);
  return block;
}

// Returns null when the edition does not store that key.
const StoredBlock* FindBlock(const Edition& edition, const Key& key) {
  const auto found = std::find_if(edition.blocks.begin(), edition.blocks.end(),
                                  [&key](const StoredBlock& block) { return block.key == key; });
  return found == edition.blocks.end() ? nullptr : &*found;
}

// The target's program and a source edition's calculation, with the position blocks the
// program keeps of it.
struct TakeOverCase {
  // Indices into Editions().
  size_t target;
  size_t source;
  std::vector<Key> kept;
};

// Names a case like "tarvo3_from_e2018".
std::string CaseName(const ::testing::TestParamInfo<TakeOverCase>& info) {
  return std::string(Editions()[info.param.target].program) + "_from_" + Editions()[info.param.source].edition;
}

// Lets gtest print a case readably in failure messages.
void PrintTo(const TakeOverCase& c, std::ostream* out) {
  *out << Editions()[c.target].program << " from the " << Editions()[c.source].edition << " edition";
}

// What a program keeps of another edition's calculation, where it keeps anything.
struct Carried {
  const char* target;
  const char* source;
  std::vector<Key> kept;
};
const std::vector<Key> kSameRecordsOf2011And2008 = {{1, 1}, {2, 1}, {4, 1}, {5, 1}, {6, 1}};
// Pairs missing here keep nothing. The 2014 program keeps only the certificates (4, 1) of a 2018
// calculation.
const Carried kCarried[] = {
    {"e2018", "e2014", {{1, 1}, {1, 16000}, {2, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}},
    {"e2014", "e2018", {{4, 1}}},
    {"e2011", "e2008", kSameRecordsOf2011And2008},
    {"e2008", "e2011", kSameRecordsOf2011And2008},
};

// Every program with every other edition's calculation.
std::vector<TakeOverCase> EveryProgramAndSource() {
  // Every ordered pair of distinct editions: with four rows, twelve cases.
  std::vector<TakeOverCase> cases;
  for (size_t target = 0; target < Editions().size(); ++target)
    for (size_t source = 0; source < Editions().size(); ++source) {
      if (source == target) continue;
      const auto carried = std::find_if(std::begin(kCarried), std::end(kCarried), [&](const Carried& c) {
        return std::string_view(c.target) == Editions()[target].edition &&
               std::string_view(c.source) == Editions()[source].edition;
      });
      // Pairs missing from kCarried get an empty kept list.
      cases.push_back({target, source, carried == std::end(kCarried) ? std::vector<Key>{} : carried->kept});
    }
  return cases;
}

TEST(TakeOverTable, EveryEditionOfTheBuildHasACalculation) {
  // Fails by listing each edition of the build that has no row here.
  EXPECT_EQ(qv::test::EditionsWithoutRow(Editions(), &Edition::edition,
                                          "Editions() (editions/e2014/tests/TakeOverTest.cpp)"),
            std::vector<std::string>{});
}

// Order 11 with a calculation of each edition, its own text and a text of another order.
class TakeOverFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // AddOrder supplies order 11; order 21 is added for the foreign text.
    AddOrder();
    Run("INSERT INTO QVAuftrag (ID, Nummer, Abschnitt) VALUES (" + std::to_string(kOtherOrder) + ", 'B-21', 0)");
    Run("INSERT INTO QVRechnungstext (ID, \"#Auftrag\", Text) VALUES (" + std::to_string(kOwnText) + ", " +
        std::to_string(kOrder) + ", 'eigener Text'), (" + std::to_string(kForeignText) + ", " +
        std::to_string(kOtherOrder) + ", 'Text eines anderen Auftrags')");
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    InstallRechnungstextTable();
    // Only kind 9 is named "Bremen", which the status texts rely on.
    SetOrdinanceKindName([](int16_t kind) { return kind == 9 ? CString("Bremen") : CString("?"); });
    // Each edition's calculation is stored under its own number in order 11.
    for (const Edition& edition : Editions()) Store(edition);
  }
  void TearDown() override {
    // Clears the carry-over sources so no test leaves another program's sources installed.
    SetCarryOverSources({});
    SetOrdinanceKindName(nullptr);
    EngineTest::TearDown();
  }

  // The edition's calculation: its header, the common block (9, 1) and its position blocks.
  void Store(const Edition& edition) {
    ansatz.Load(kOrder, edition.nummer);
    Block kopf{};
    // Kind 9 with the edition's date makes the calculation belong to that edition.
    StoreI16(kopf, kopf::kOrdinanceKind, 9);
    StoreU16(kopf, kopf::kOrdinanceDate, edition.date);
    ASSERT_EQ(ansatz.PutBlock(0, 0, kopf.data(), kopf::kSize), 0);
    Block common{};
    // The common block (9, 1) with first byte 7; every take-over must keep it.
    common[0] = 7;
    ASSERT_EQ(ansatz.PutBlock(9, 1, common.data(), common.size()), 0);
    for (const StoredBlock& stored : edition.blocks) {
      // Blocks with a layout get numbered fields, the others all-200 words.
      const Block data = stored.layout ? Numbered(stored) : Foreign();
      ASSERT_EQ(ansatz.PutBlock(stored.key.first, stored.key.second, data.data(), data.size()), 0);
    }
    ASSERT_TRUE(ansatz.Save());
    // Clears so the next edition's calculation starts empty.
    ansatz.Clear();
  }

  void RunAs(const Edition& program) {
    // The descriptor's date and the carry-over sources together make the engine act as that
    // program.
    descriptor.ordinanceDate = program.date;
    SetCarryOverSources(program.carryOver());
  }
  std::vector<std::string> StatusTexts() const {
    std::vector<std::string> shown;
    for (const CMSGPacket& packet : status.calls) shown.emplace_back(packet.text);
    return shown;
  }
  std::vector<std::vector<std::string>> TextRows() {
    // Ordered by ID, so two snapshots compare row by row.
    std::optional<DbResult> result = real->Execute(R"(SELECT ID, "#Auftrag", Text FROM QVRechnungstext ORDER BY ID)");
    EXPECT_TRUE(result);
    return result ? result->rows : std::vector<std::vector<std::string>>{};
  }
};

class TakeOverTest : public TakeOverFixture, public ::testing::WithParamInterface<TakeOverCase> {
 protected:
  const Edition& Target() const { return Editions()[GetParam().target]; }
  const Edition& Source() const { return Editions()[GetParam().source]; }
  void RunAsTarget() { RunAs(Target()); }
  // How the status bar names the source: its date with a two-digit year (17.12.14 below).
  std::string Description() const {
    return "Ansatz f\xFCr KO Bremen " + std::string(std::string_view(CDatum(Source().date).Format("%d.%m.%y")));
  }

  // Every field of the source's record reads the same value through the target's field at
  // its offset.
  void ExpectSameFields(const Key& key) {
    // Each source field is looked up among the target's fields at the same offset and width, and
    // both must read the same value. The target's layout is the one it stores under serial 1 of
    // that type.
    SCOPED_TRACE(std::to_string(key.first) + "/" + std::to_string(key.second));
    const StoredBlock* from = FindBlock(Source(), key);
    const StoredBlock* to = FindBlock(Target(), {key.first, 1});
    ASSERT_TRUE(from && from->layout && to && to->layout);
    CPositionRecord source(*from->layout), target(*to->layout);
    const Block stored = Numbered(*from);
    std::copy_n(stored.begin(), source.GetSize(), source.Bytes().begin());
    // Reads the taken-over block at the target's size.
    ASSERT_NE(ansatz.GetBlock(key.first, key.second, target.Bytes().data(), target.GetSize()), nullptr);
    for (size_t field = 0; field < from->layout->fields.size(); ++field) {
      const RecordField& place = from->layout->fields[field];
      const auto same = std::find_if(to->layout->fields.begin(), to->layout->fields.end(), [&place](const RecordField& f) {
        return f.offset == place.offset && f.width == place.width;
      });
      ASSERT_NE(same, to->layout->fields.end()) << "offset " << place.offset;
      EXPECT_EQ(target.GetNumber(static_cast<size_t>(same - to->layout->fields.begin())), source.GetNumber(field))
          << "offset " << place.offset;
    }
  }
};

TEST_P(TakeOverTest, WithoutTheSettingTheCalculationIsRefusedNamedAndTheStoreEmptied) {
  RunAsTarget();
  // Without the setting, the load is refused, the status names the source, no question is asked,
  // and the store holds no blocks.
  EXPECT_EQ(LoadAnsatz(Source().nummer, true), AnsatzLoadResult::kRefused);
  EXPECT_EQ(StatusTexts(), std::vector<std::string>{Description()});
  EXPECT_TRUE(box.calls.empty()) << "no question";
  EXPECT_EQ(ansatz.GetBlockCount(), 0u);
}

TEST_P(TakeOverTest, YesKeepsWhatCarriesOverInTheProgramsLayoutAndNoTextRowChanges) {
  // "J" enables taking over; box.reply 0 is the answer that accepts it.
  settings["ANSATZUEBERNAHME"] = "J";
  RunAsTarget();
  const auto textsBefore = TextRows();
  box.reply = 0;
  ASSERT_EQ(LoadAnsatz(Source().nummer, true), AnsatzLoadResult::kLoaded);

  // A 2018 program taking a 2014 calculation removes 9 − 8 = 1 block, and the reverse 9 − 1 = 8.
  const auto removed = static_cast<int>(Source().blocks.size() - GetParam().kept.size());
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(std::string(box.calls[0].text), Description() + ", \xFC" "bernehmen\n" + std::to_string(removed) +
                                                " Positionsbl\xF6" "cke k\xF6nnen nicht \xFC" "bernommen werden und werden entfernt.");
  // The header (0, 0) and common block (9, 1) always stay; the keys come back sorted.
  std::vector<Key> expected = GetParam().kept;
  expected.emplace_back(0, 0);
  expected.emplace_back(9, 1);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ansatz.GetBlockKeys(), expected);
  EXPECT_EQ(LoadU16(GetAnsatzKopf(), kopf::kOrdinanceDate), Target().date) << "the header is the program's";
  for (const Key& key : GetParam().kept)
    if (FindBlock(Source(), key)->layout) ExpectSameFields(key);

  // Saved and loaded again, it is the program's own calculation.
  ASSERT_TRUE(ansatz.Save());
  box.calls.clear();
  EXPECT_EQ(LoadAnsatz(Source().nummer, true), AnsatzLoadResult::kLoaded);
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(ansatz.GetBlockKeys(), expected);
  // Taking over must neither add, change nor delete any text row, the foreign one included.
  EXPECT_EQ(TextRows(), textsBefore);
}

INSTANTIATE_TEST_SUITE_P(EveryProgramAndSource, TakeOverTest, ::testing::ValuesIn(EveryProgramAndSource()), CaseName);

TEST_F(TakeOverFixture, EveryProgramRefusesACatalogueOrUnknownEditionEvenWithTheSetting) {
  settings["ANSATZUEBERNAHME"] = "J";
  // Calculation 9 has kind 4 and a catalogue name instead of an edition date.
  ansatz.Load(kOrder, 9);
  Block kopf{};
  StoreI16(kopf, kopf::kOrdinanceKind, 4);
  std::copy_n("LV-BREM", 7, kopf.begin() + kopf::kKatalog);
  ASSERT_EQ(ansatz.PutBlock(0, 0, kopf.data(), kopf::kSize), 0);
  ASSERT_TRUE(ansatz.Save());
  ansatz.Clear();
  // Calculation 8 has a date that matches no edition row, no carry-over sources and one foreign
  // certificate block.
  Store({"unknown", "", 0xE591, 8, nullptr, {{{4, 1}, std::nullopt}}});
  for (const Edition& program : Editions()) {
    SCOPED_TRACE(program.program);
    RunAs(program);
    // Cleared for each program, so each one must show both refusals itself.
    status.calls.clear();
    EXPECT_EQ(LoadAnsatz(9, true), AnsatzLoadResult::kRefused);
    EXPECT_EQ(LoadAnsatz(8, true), AnsatzLoadResult::kRefused);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"Ansatz f\xFCr Leistungsverzeichnis \"LV-BREM\"",
                                                       "Ansatz f\xFCr KO Bremen 17.12.14"}));
    EXPECT_TRUE(box.calls.empty()) << "no question";
    EXPECT_EQ(ansatz.GetBlockCount(), 0u);
  }
}

// What the 2018 edition's program changes in the 2014 edition's blocks: control 201 is 0,
// rows with buildings get one main building, and the split texts stay as they are.
TEST_F(TakeOverFixture, The2018ProgramZeroes201AndGivesEveryFilledRowOneMainBuilding) {
  settings["ANSATZUEBERNAHME"] = "J";
  const Edition& program = RowOf("e2018");
  RunAs(program);
  box.reply = 0;
  ASSERT_EQ(LoadAnsatz(RowOf("e2014").nummer, true), AnsatzLoadResult::kLoaded);
  // In the 2018 layout, the field with control 201 reads 0 in each of these types.
  for (const int32_t type : {1, 5, 6, 7, 8}) {
    const StoredBlock* newest = FindBlock(program, {type, 1});
    CPositionRecord record(*newest->layout);
    ASSERT_NE(ansatz.GetBlock(type, 1, record.Bytes().data(), record.GetSize()), nullptr);
    EXPECT_EQ(record.GetNumber(record.FieldOf(201)), 0) << type;
  }
  using G = edition2018::gebaeudeEinmessung_t;
  G building;
  ASSERT_NE(ansatz.GetBlock(2, 1, building.Bytes().data(), G::kSize), nullptr);
  EXPECT_EQ(building.GetNumber(G::kWert201), 0);
  // The 2014 building block had every field numbered, so every row is filled and each gets one
  // main building.
  for (size_t row = 0; row < G::kRows; ++row) EXPECT_EQ(building.GetNumber(G::Row(row, G::kHauptgebaeude)), 1) << row;
  Block splitText{};
  // The split text block (1, 16000) keeps its foreign bytes unchanged.
  ansatz.GetBlock(1, 16000, splitText.data(), splitText.size());
  EXPECT_EQ(splitText, Foreign()) << "split texts are not list blocks";
}

}  // namespace takeover
}  // namespace qv::test
