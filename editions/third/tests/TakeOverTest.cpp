// Taking over a stored calculation of another edition, for the programs of the editions
// built here: what carries over keeps its field values in the program's layout, the rest
// goes, and no invoice text is touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Datum.h"
#include "calc/edition/CarryOver.h"
#include "calc/edition/PositionRecords.h"
#include "editions/third/CarryOver.h"
#include "editions/third/PositionRecords.h"
#include "engine/tests/EngineTestSupport.h"
#include "shell/AnsatzLoader.h"

namespace qv::test {
namespace {

// A program is identified by its ordinance date and carries over from the sources in its list.
struct Program {
  const char* name;
  uint16_t date;
  std::span<const CarryOverSource> carryOver;
};

// Each program's date equals the date of one entry in kSources; the refusal test skips that entry
// as the program's own calculation.
const Program kPrograms[] = {
    {"tarvo4", 0xED92, edition4::CarryOverSources()},
    {"tarvo3", 0xE592, edition3::CarryOverSources()},
};

// The calculation of each edition in order 11, by number.
struct Source {
  uint16_t date;
  int32_t nummer;
};
// The first two dates belong to the two programs and the last two to neither of them; nummer is
// the calculation number under order 11.
const Source kSources[] = {{0xED92, 1}, {0xE592, 2}, {0xDEB9, 3}, {0xD931, 4}};

// A text id the blocks hold; a text of another order has the id that the bytes of a
// misread block would give.
constexpr int32_t kOwnText = 501;
// The value is two 16-bit words of 200, so a Foreign() block read as a 32-bit text id yields this
// id.
constexpr int32_t kForeignText = 0x00C800C8;

using Block = std::array<uint8_t, 480>;

// Every field of the layout gets 100 + its index (text ids kOwnText).
Block Numbered(const RecordLayout& layout) {
  // Fields with control 1, 145 or 146 hold text ids and get kOwnText. Every other field gets 100
  // plus its index, for example 103 for field 3, so each value shows which field it came from.
  CPositionRecord record(layout);
  for (size_t field = 0; field < layout.fields.size(); ++field) {
    const int32_t control = layout.fields[field].control;
    record.SetNumber(field, control == 1 || control == 145 || control == 146 ? kOwnText : 100 + static_cast<int>(field));
  }
  // The record bytes are copied to the front of a zeroed 480-byte block, and the bytes after the
  // record stay 0.
  Block block{};
  std::copy(record.Bytes().begin(), record.Bytes().end(), block.begin());
  return block;
}

// A block whose every 16-bit word is 200: the foreign text id when read as 32 bits.
Block Foreign() {
  Block block{};
  for (size_t at = 0; at < block.size(); at += 2) StoreU16(block, at, 200);
  return block;
}

class TakeOverTest : public EngineTest {
 protected:
  // The setup selects order "A-11" and gives kind 9 a name. It registers both text ids so that
  // later tests can check the texts were untouched, then stores the four source calculations.
  void SetUp() override {
    EngineTest::SetUp();
    AddOrder();
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    SetOrdinanceKindName([](int16_t kind) { return kind == 9 ? CString("Bremen") : CString("?"); });
    texts.texts[kOwnText] = "eigener Text";
    texts.texts[kForeignText] = "Text eines anderen Auftrags";
    StoreAll();
  }
  void TearDown() override {
    // The carry-over sources and the name callback are cleared so they do not leak into other
    // tests.
    SetCarryOverSources({});
    SetOrdinanceKindName(nullptr);
    EngineTest::TearDown();
  }

  // The stored calculation gets a header with kind 9 and the source's date, then the common block
  // (9, 1) with first byte 7, then the given blocks. Clearing after the save makes the next load
  // read from storage.
  void Store(const Source& source, const std::vector<std::pair<std::pair<int32_t, int32_t>, Block>>& blocks) {
    ansatz.Load(11, source.nummer);
    Block kopf{};
    StoreI16(kopf, kopf::kOrdinanceKind, 9);
    StoreU16(kopf, kopf::kOrdinanceDate, source.date);
    ASSERT_EQ(ansatz.PutBlock(0, 0, kopf.data(), kopf::kSize), 0);
    Block common{};
    common[0] = 7;
    ASSERT_EQ(ansatz.PutBlock(9, 1, common.data(), common.size()), 0);
    for (const auto& [key, data] : blocks) ASSERT_EQ(ansatz.PutBlock(key.first, key.second, data.data(), data.size()), 0);
    ASSERT_TRUE(ansatz.Save());
    ansatz.Clear();
  }

  // Each edition's calculation: the common block (9, 1) and position blocks with text ids.
  void StoreAll() {
    using namespace edition4;
    // The Foreign block is stored at type 1, serial 16000, which is where the parcel division
    // keeps its split texts.
    Block splitText = Foreign();
    Store(kSources[0], {{{4, 1}, Numbered(LayoutOf<edition4::bescheinigung_t>())},
                        {{2, 1}, Numbered(LayoutOf<edition4::gebaeudeEinmessung_t>())},
                        {{18, 1}, Numbered(LayoutOf<edition4::antragsruecknahme_t>())},
                        {{16, 3}, Foreign()}});
    // The third edition's calculation holds one block of each of its position types, with type 15
    // at serial 2.
    Store(kSources[1], {{{1, 1}, Numbered(LayoutOf<edition3::zerlegungHaupt_t>())},
                        {{1, 16000}, splitText},
                        {{2, 1}, Numbered(edition3::kGebaeudeLayout.record)},
                        {{4, 1}, Numbered(LayoutOf<edition3::bescheinigung_t>())},
                        {{5, 1}, Numbered(LayoutOf<edition3::lageplan_t>())},
                        {{6, 1}, Numbered(LayoutOf<edition3::grenzfeststellung_t>())},
                        {{7, 1}, Numbered(LayoutOf<edition3::uebertragungGp_t>())},
                        {{8, 1}, Numbered(LayoutOf<edition3::abmarkung_t>())},
                        {{15, 2}, Numbered(LayoutOf<edition3::gebaeudeEinmessungNachweispflichtig_t>())}});
    // The two older sources hold only Foreign blocks, so none of them match the programs' layouts.
    Store(kSources[2], {{{7, 1}, Foreign()}, {{4, 1}, Foreign()}});
    Store(kSources[3], {{{7, 1}, Foreign()}, {{7, 2}, Foreign()}});
  }

  void RunAs(const Program& program) {
    // Setting the descriptor's date and the carry-over sources makes the engine act as that
    // program.
    descriptor.ordinanceDate = program.date;
    SetCarryOverSources(program.carryOver);
  }

  std::vector<std::pair<int32_t, int32_t>> Keys() const { return ansatz.GetBlockKeys(); }
  std::vector<std::string> Texts(const RecordingSink& sink) const {
    std::vector<std::string> shown;
    for (const CMSGPacket& packet : sink.calls) shown.emplace_back(packet.text);
    return shown;
  }
};

// Without the ANSATZUEBERNAHME setting, each foreign source is refused with one status text naming
// the ordinance and the source date. No question is asked and the store is left empty.
TEST_F(TakeOverTest, WithoutTheSettingEveryOtherEditionIsRefusedAndTheStoreEmptied) {
  for (const Program& program : kPrograms) {
    RunAs(program);
    for (const Source& source : kSources) {
      if (source.date == program.date) continue;
      SCOPED_TRACE(std::string(program.name) + " " + std::to_string(source.nummer));
      status.calls.clear();
      box.calls.clear();
      EXPECT_EQ(LoadAnsatz(source.nummer, true), AnsatzLoadResult::kRefused);
      const std::string expected =
          "Ansatz f\xFCr KO Bremen " + std::string(CDatum(source.date).Format("%d.%m.%y"));
      EXPECT_EQ(Texts(status), std::vector<std::string>{expected});
      EXPECT_TRUE(box.calls.empty()) << "no question";
      EXPECT_EQ(ansatz.GetBlockCount(), 0u);
    }
  }
}

// Kind 4 with a catalogue name gives the catalogue text. Date 0xE591 matches no program, so it is
// refused even with the setting.
TEST_F(TakeOverTest, ACatalogueOrUnknownEditionIsRefusedEvenWithTheSetting) {
  settings["ANSATZUEBERNAHME"] = "J";
  RunAs(kPrograms[0]);
  ansatz.Load(11, 9);
  Block kopf{};
  StoreI16(kopf, kopf::kOrdinanceKind, 4);
  std::copy_n("LV-BREM", 7, kopf.begin() + kopf::kKatalog);
  ASSERT_EQ(ansatz.PutBlock(0, 0, kopf.data(), kopf::kSize), 0);
  ASSERT_TRUE(ansatz.Save());
  ansatz.Clear();
  Store({0xE591, 8}, {{{4, 1}, Foreign()}});

  EXPECT_EQ(LoadAnsatz(9, true), AnsatzLoadResult::kRefused);
  EXPECT_EQ(LoadAnsatz(8, true), AnsatzLoadResult::kRefused);
  EXPECT_EQ(Texts(status), (std::vector<std::string>{"Ansatz f\xFCr Leistungsverzeichnis \"LV-BREM\"",
                                                     "Ansatz f\xFCr KO Bremen 17.12.14"}));
  EXPECT_TRUE(box.calls.empty()) << "no question";
}

// What each program carries from each source: the blocks that stay, besides the header
// and (9, 1).
struct TakeOverCase {
  size_t program;
  size_t source;
  std::vector<std::pair<int32_t, int32_t>> kept;
  int removed;
};

TEST_F(TakeOverTest, TheQuestionCountsWhatGoesAndYesKeepsOnlyWhatCarriesOver) {
  settings["ANSATZUEBERNAHME"] = "J";
  // The newest program keeps the third edition's eight blocks but loses the type-15 block. The
  // third program keeps only (4, 1) and loses three. Each older source loses both of its blocks.
  const TakeOverCase cases[] = {
      {0, 1, {{1, 1}, {1, 16000}, {2, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}, 1},
      {0, 2, {}, 2},
      {0, 3, {}, 2},
      {1, 0, {{4, 1}}, 3},
      {1, 2, {}, 2},
      {1, 3, {}, 2},
  };
  const std::map<int32_t, CString> textsBefore = texts.texts;
  for (const TakeOverCase& c : cases) {
    const Program& program = kPrograms[c.program];
    const Source& source = kSources[c.source];
    SCOPED_TRACE(std::string(program.name) + " from " + std::to_string(source.nummer));
    RunAs(program);
    box.calls.clear();
    // The reply is set before loading because the carry-over question is answered during
    // LoadAnsatz.
    box.reply = 0;
    ASSERT_EQ(LoadAnsatz(source.nummer, true), AnsatzLoadResult::kLoaded);
    // Exactly one question is asked, and its text states how many position blocks will be removed.
    ASSERT_EQ(box.calls.size(), 1u);
    const std::string description = "Ansatz f\xFCr KO Bremen " + std::string(CDatum(source.date).Format("%d.%m.%y"));
    EXPECT_EQ(std::string(box.calls[0].text),
              description + ", \xFC" "bernehmen\n" + std::to_string(c.removed) +
                  " Positionsbl\xF6" "cke k\xF6nnen nicht \xFC" "bernommen werden und werden entfernt.");
    // The expected keys are the header (0, 0), the kept blocks and the common block (9, 1), sorted
    // so the whole list can be compared.
    std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}};
    expected.insert(expected.end(), c.kept.begin(), c.kept.end());
    expected.emplace_back(9, 1);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Keys(), expected);
    // The header's ordinance date is rewritten to the program's date.
    EXPECT_EQ(LoadU16(GetAnsatzKopf(), kopf::kOrdinanceDate), program.date) << "the header is the program's";

    // Saved and loaded again, it is the program's own calculation; no text changed.
    ASSERT_TRUE(ansatz.Save());
    box.calls.clear();
    // After the save the stored date is the program's own, so reloading asks nothing and keeps the
    // same keys.
    EXPECT_EQ(LoadAnsatz(source.nummer, true), AnsatzLoadResult::kLoaded);
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(Keys(), expected);
    EXPECT_EQ(texts.texts, textsBefore);
    box.reply.reset();
    // The save replaced the source calculation, so all four sources are stored again before the
    // next case.
    StoreAll();
  }
}

// The third edition's records taken over by the newest edition's program: every field
// keeps its value under the same control, control 201 is 0 and rows with buildings get one
// main building.
TEST_F(TakeOverTest, TheNewestProgramReadsTheThirdEditionsFieldsUnderTheSameControls) {
  // Source 2 is the third edition's calculation, loaded by the newest program with the question
  // answered by reply 0.
  settings["ANSATZUEBERNAHME"] = "J";
  RunAs(kPrograms[0]);
  box.reply = 0;
  ASSERT_EQ(LoadAnsatz(2, true), AnsatzLoadResult::kLoaded);
  struct Pair {
    int32_t type;
    RecordLayout from, to;
  };
  const Pair pairs[] = {
      {1, LayoutOf<edition3::zerlegungHaupt_t>(), LayoutOf<edition4::zerlegungHaupt_t>()},
      {4, LayoutOf<edition3::bescheinigung_t>(), LayoutOf<edition4::bescheinigung_t>()},
      {5, LayoutOf<edition3::lageplan_t>(), LayoutOf<edition4::lageplan_t>()},
      {6, LayoutOf<edition3::grenzfeststellung_t>(), LayoutOf<edition4::grenzfeststellung_t>()},
      {7, LayoutOf<edition3::uebertragungGp_t>(), LayoutOf<edition4::uebertragungGp_t>()},
      {8, LayoutOf<edition3::abmarkung_t>(), LayoutOf<edition4::abmarkung_t>()},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.type);
    CPositionRecord from(pair.from), to(pair.to);
    const Block source = Numbered(pair.from);
    // The source record is rebuilt with Numbered so that each field can be compared by control
    // against the carried block.
    std::copy_n(source.begin(), pair.from.size, from.Bytes().begin());
    ASSERT_NE(ansatz.GetBlock(pair.type, 1, to.Bytes().data(), pair.to.size), nullptr);
    for (size_t field = 0; field < pair.from.fields.size(); ++field) {
      const int32_t control = pair.from.fields[field].control;
      ASSERT_TRUE(to.HasControl(control)) << control;
      EXPECT_EQ(to.GetNumber(to.FieldOf(control)), from.GetNumber(field)) << control;
    }
    // Where the newest layout has control 201, the carried value must be 0.
    if (to.HasControl(201)) {
      EXPECT_EQ(to.GetNumber(to.FieldOf(201)), 0);
    }
  }

  using G = edition4::gebaeudeEinmessung_t;
  G building;
  ASSERT_NE(ansatz.GetBlock(2, 1, building.Bytes().data(), G::kSize), nullptr);
  EXPECT_EQ(building.GetNumber(G::kWert201), 0);
  // Every building row keeps its text id and gets 1 in its main-building field.
  for (size_t row = 0; row < G::kRows; ++row) {
    EXPECT_EQ(building.GetNumber(G::Row(row, G::kText)), kOwnText) << row;
    EXPECT_EQ(building.GetNumber(G::Row(row, G::kHauptgebaeude)), 1) << row;
  }
  Block splitText{};
  // The split-text block at 16000 must come back byte for byte, because it is not converted.
  ansatz.GetBlock(1, 16000, splitText.data(), splitText.size());
  EXPECT_EQ(splitText, Foreign()) << "split texts are not list blocks";
}

}  // namespace
}  // namespace qv::test
