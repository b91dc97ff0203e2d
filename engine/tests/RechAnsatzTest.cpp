// The calculation store: blocks in memory, their rows in QVRechnungsansatz, the numbers
// of an order's calculations per edition, and copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "engine/RechAnsatz.h"
#include "engine/tests/EngineTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv::test {
namespace {

using Block = std::array<uint8_t, AnsatzBlock::kSize>;

// Fills a block with the bytes seed + 7 × i, wrapping at 256, so seed 1 gives 1, 8, 15 and so on;
// different seeds give blocks the assertions can tell apart.
Block Pattern(uint8_t seed) {
  Block block;
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(seed + i * 7);
  return block;
}

// A header block carrying an edition identity.
Block Header(int16_t kind, uint16_t date) {
  // All zero apart from the kind, as a 16-bit value at offset 16, and the date, as an unsigned
  // 16-bit value at offset 18; these tests treat kind 9 with date 0xED92 as the running edition.
  Block block{};
  StoreI16(block, 16, kind);
  StoreU16(block, 18, date);
  return block;
}

class RechAnsatzTest : public EngineTest {
 protected:
  // Stores a calculation of order 11 with a header of that identity.
  void StoreAnsatz(int32_t nummer, int16_t kind, uint16_t date) {
    // A store of its own rather than the fixture's ansatz, so a test can fill the table without
    // touching the calculation it checks; only the header block, type 0 and serial 0, is put.
    CRechAnsatz store;
    store.Load(11, nummer);
    const Block header = Header(kind, date);
    store.PutBlock(0, 0, header.data(), header.size());
    ASSERT_TRUE(store.Save());
  }
};

TEST_F(RechAnsatzTest, RoundTripWritesOneRowPerBlockAndReadsTheSameBytes) {
  // No rows exist yet, so Load answers false; the blocks are then put out of type order and must
  // still come back each under its own type and serial.
  ASSERT_FALSE(ansatz.Load(11, 2));
  ansatz.SetName("O'Neill 2");
  const Block header = Pattern(1), line = Pattern(2), text = Pattern(3);
  ansatz.PutBlock(109, 1, text.data(), text.size());
  ansatz.PutBlock(0, 0, header.data(), header.size());
  ansatz.PutBlock(9, 1, line.data(), line.size());
  ASSERT_TRUE(ansatz.Save());

  // The columns follow the INSERT of the next test: ID, typ, Ansatznr, lfdNummer, #Auftrag,
  // Ansatzname, Daten. Each Daten value is "0x" plus two lowercase hex digits per byte, which
  // gives 2 + 2 × 480 = 962 characters for a 480-byte block.
  const auto rows = StoredRows();
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) {
    EXPECT_EQ(row[2], "2");
    EXPECT_EQ(row[4], "11");
    EXPECT_EQ(row[5], "O'Neill 2");
    EXPECT_EQ(row[6].size(), 962u);
    EXPECT_EQ(row[6].substr(0, 2), "0x");
    EXPECT_EQ(row[6].find_first_not_of("0123456789abcdef", 2), std::string::npos);
  }

  CRechAnsatz loaded;
  ASSERT_TRUE(loaded.Load(11, 2));
  // A freshly loaded store counts as unmodified, and GetBlock with a null buffer and zero length
  // answers a pointer to the stored bytes.
  EXPECT_FALSE(loaded.IsModified());
  EXPECT_EQ(loaded.GetName(), "O'Neill 2");
  EXPECT_EQ(loaded.GetBlockCount(), 3u);
  for (const auto& [type, serial, bytes] : {std::tuple{0, 0, header}, {9, 1, line}, {109, 1, text}}) {
    const uint8_t* data = loaded.GetBlock(type, serial, nullptr, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), data)) << type;
  }
}

TEST_F(RechAnsatzTest, NewRowsTakeTheirIdsFromTheInsertAndNeverTouchAForeignRow) {
  // The first Save stores only the empty header; a row of order 99 with the explicit ID 5000 then
  // enters the table before the line block is inserted and later rewritten.
  ansatz.Load(11, 2);
  ASSERT_TRUE(ansatz.Save());
  Run(R"(INSERT INTO QVRechnungsansatz (ID, typ, Ansatznr, lfdNummer, "#Auftrag", Ansatzname, Daten)
         VALUES (5000, 0, 1, 0, 99, 'fremd', '0x00'))");
  const Block line = Pattern(4);
  ansatz.PutBlock(9, 1, line.data(), line.size());
  ASSERT_TRUE(ansatz.Save());
  // Only 10 bytes this time, so the existing row must be updated; that is why order 11 ends with
  // exactly two rows, the header and the line.
  ansatz.PutBlock(9, 1, line.data(), 10);
  ASSERT_TRUE(ansatz.Save());

  const auto rows = StoredRows();
  const auto foreign = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row[0] == "5000"; });
  ASSERT_NE(foreign, rows.end());
  EXPECT_EQ(*foreign, (std::vector<std::string>{"5000", "0", "1", "0", "99", "fremd", "0x00"}));
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row[4] == "11"; }), 2);
}

TEST_F(RechAnsatzTest, LoadWithoutRowsHoldsAnEmptyHeaderAndANumberBelowOneLoadsNothing) {
  Run(R"(INSERT INTO QVRechnungsansatz (typ, Ansatznr, lfdNummer, "#Auftrag", Daten) VALUES
         (0, 1, 0, 11, '0x01'), (0, 2, 0, 11, '0x02'))");
  // Rows 1 and 2 exist but 3 does not: Load answers false, yet keeps the number 3 and holds one
  // all-zero header block.
  EXPECT_FALSE(ansatz.Load(11, 3));
  EXPECT_EQ(ansatz.GetBlockCount(), 1u);
  EXPECT_EQ(ansatz.GetNummer(), 3);
  Block header;
  ASSERT_NE(ansatz.GetBlock(0, 0, header.data(), header.size()), nullptr);
  EXPECT_TRUE(std::all_of(header.begin(), header.end(), [](uint8_t b) { return b == 0; }));

  // Not every calculation of the order merged under one number.
  EXPECT_FALSE(ansatz.Load(11, 0));
  EXPECT_EQ(ansatz.GetBlockCount(), 0u);
}

TEST_F(RechAnsatzTest, TheEditionSeesEveryCalculationThatWasRead) {
  StoreAnsatz(1, 9, 0xED92);
  std::vector<std::pair<CRechAnsatz*, size_t>> seen;
  // Called once for each Load that read rows, with the store and its block count; resetting it
  // before the test returns keeps the descriptor from holding a lambda that refers to the
  // destroyed local seen.
  descriptor.parameters.loadedAnsatzHook = [&seen](CRechAnsatz& loaded) {
    seen.emplace_back(&loaded, loaded.GetBlockCount());
  };
  ASSERT_TRUE(ansatz.Load(11, 1));
  EXPECT_FALSE(ansatz.Load(11, 2));  // nothing read, nothing seen
  descriptor.parameters.loadedAnsatzHook = nullptr;
  EXPECT_EQ(seen, (std::vector<std::pair<CRechAnsatz*, size_t>>{{&ansatz, 1u}}));
}

TEST_F(RechAnsatzTest, PutBlockChangesOnlyItsBytesAndRefusesA501stBlock) {
  const Block first = Pattern(5);
  ansatz.PutBlock(2, 1, first.data(), first.size());
  const Block second = Pattern(9);
  // Writing 10 bytes over an existing block replaces only those bytes and leaves the rest of the
  // first pattern in place.
  ansatz.PutBlock(2, 1, second.data(), 10);
  Block read;
  ansatz.GetBlock(2, 1, read.data(), read.size());
  EXPECT_TRUE(std::equal(read.begin(), read.begin() + 10, second.begin()));
  EXPECT_TRUE(std::equal(read.begin() + 10, read.end(), first.begin() + 10));

  // Serials 2 to 500 add 499 blocks to the one above, 500 in all; a new key is then refused with
  // -1 and not added, while overwriting an existing block still answers 0.
  for (int32_t serial = 2; serial <= 500; ++serial) ASSERT_EQ(ansatz.PutBlock(2, serial, first.data(), 4), 0);
  EXPECT_EQ(ansatz.PutBlock(3, 1, first.data(), 4), -1);
  EXPECT_FALSE(ansatz.HasBlock(3, 1));
  EXPECT_EQ(ansatz.PutBlock(2, 250, second.data(), 4), 0);
}

TEST_F(RechAnsatzTest, BlocksAreSavedInTypeAndSerialOrderWhateverOrderTheyWerePutIn) {
  const Block data = Pattern(4);
  ASSERT_FALSE(ansatz.Load(11, 1));
  for (const auto& [type, serial] : {std::pair{9, 3}, {9, 1}, {2, 7}, {9, 2}, {0, 0}, {109, 1}})
    ansatz.PutBlock(type, serial, data.data(), 4);
  // Reply 0 confirms the question DeleteBlock shows. The blocks (9, 0) and (2, 1) are put after
  // the delete, and Save must still write the rows sorted by typ, then serial, without (9, 2).
  box.reply = 0;
  ansatz.DeleteBlock(9, 2, true);  // a deleted mark leaves the list out of order
  ansatz.PutBlock(9, 0, data.data(), 4);
  ansatz.PutBlock(2, 1, data.data(), 4);
  ASSERT_TRUE(ansatz.Save());

  std::vector<std::pair<std::string, std::string>> saved;
  for (const auto& row : StoredRows()) saved.emplace_back(row[1], row[3]);
  EXPECT_EQ(saved, (std::vector<std::pair<std::string, std::string>>{
                       {"0", "0"}, {"2", "1"}, {"2", "7"}, {"9", "0"}, {"9", "1"}, {"9", "3"}, {"109", "1"}}));
}

TEST_F(RechAnsatzTest, DeleteBlockAsksOnceAndNoKeepsEveryBlock) {
  const Block data = Pattern(1);
  for (int32_t serial = 1; serial <= 3; ++serial) ansatz.PutBlock(9, serial, data.data(), 4);
  box.reply = 1;  // "Nein"
  // Serial -1 covers every block of type 9 with a single question, and declining keeps all three.
  EXPECT_EQ(ansatz.DeleteBlock(9, -1, true), CRechAnsatz::kDeleteDeclined);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text, "wirklich löschen"_cp);
  for (int32_t serial = 1; serial <= 3; ++serial) EXPECT_TRUE(ansatz.HasBlock(9, serial));

  box.reply = 0;
  EXPECT_EQ(ansatz.DeleteBlock(9, -1, true), CRechAnsatz::kDeleteDone);
  EXPECT_EQ(box.shown.size(), 2u);
  // FindNextBlock answers -1 once no block of the type remains from the start serial on.
  EXPECT_EQ(ansatz.FindNextBlock(9, 0), -1);
}

TEST_F(RechAnsatzTest, BlockLargerThan480BytesEndsTheProgram) {
  Block data{};
  try {
    // 481 is one byte more than a block holds; the store reports one fatal text and ends with exit
    // code 99, which reaches the test as ProcessEnded.
    ansatz.GetBlock(0, 0, data.data(), 481);
    FAIL();
  } catch (const ProcessEnded& end) {
    EXPECT_EQ(end.exitCode, 99);
  }
  ASSERT_EQ(fatalTexts.size(), 1u);
  EXPECT_EQ(fatalTexts[0], "Rechnungsblock zu groß"_cp);
}

TEST_F(RechAnsatzTest, FindNumberForEditionTakesItsOwnNumberOrTheFirstGap) {
  // With no rows the answer is 1. With 1, 2 and 4 held by other editions, the first gap, 3, is
  // chosen; once 4 carries the running edition's header, its own number 4 wins over the gap.
  EXPECT_EQ(CRechAnsatz::FindNumberForEdition(11, RunningEdition()), 1);
  StoreAnsatz(1, 9, 0xE592);
  StoreAnsatz(2, 9, 0xDEB9);
  StoreAnsatz(4, 9, 0xD931);
  EXPECT_EQ(CRechAnsatz::FindNumberForEdition(11, RunningEdition()), 3);
  StoreAnsatz(4, 9, 0xED92);
  EXPECT_EQ(CRechAnsatz::FindNumberForEdition(11, RunningEdition()), 4);
}

TEST_F(RechAnsatzTest, DeleteAllOfOrderRemovesOnlyTheRunningEditionsCalculations) {
  // Only number 1 has a different date, so deleting the running edition's calculations removes 2
  // and 3 and empties the loaded store.
  StoreAnsatz(1, 9, 0xE592);
  StoreAnsatz(2, 9, 0xED92);
  StoreAnsatz(3, 9, 0xED92);
  ansatz.Load(11, 2);
  ansatz.DeleteAllOfOrder();
  const auto rows = StoredRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][2], "1");
  EXPECT_EQ(ansatz.GetBlockCount(), 0u);
}

TEST_F(RechAnsatzTest, DeleteAllOfOrderWhoseHeadersCannotBeReadDeletesNothingAndSaysSo) {
  StoreAnsatz(2, 9, 0xED92);
  ansatz.Load(11, 2);
  // Without a Daten column the headers cannot be read, so nothing is deleted and the loaded blocks
  // stay; the column is renamed back before StoredRows reads the table.
  Run("ALTER TABLE QVRechnungsansatz RENAME COLUMN Daten TO DatenAlt");
  EXPECT_EQ(ansatz.DeleteAllOfOrder(), CRechAnsatz::DeleteResult::kFailed);
  Run("ALTER TABLE QVRechnungsansatz RENAME COLUMN DatenAlt TO Daten");
  EXPECT_FALSE(Errors().empty());
  EXPECT_EQ(StoredRows().size(), 1u);
  EXPECT_NE(ansatz.GetBlockCount(), 0u);
}

TEST_F(RechAnsatzTest, CopyRefusesItselfAndAnExistingTargetInMode2) {
  StoreAnsatz(1, 9, 0xED92);
  StoreAnsatz(2, 9, 0xE592);
  const auto before = StoredRows();
  // The arguments are source order and number, target order and number, then mode. Copying 1 onto
  // itself fails with a status message, and in mode 2 an existing target 2 is refused, leaving the
  // table unchanged and no copy recorded.
  EXPECT_EQ(copyRechAnsatz(11, 1, 11, 1, 1), -1);
  ASSERT_EQ(status.calls.size(), 1u);
  EXPECT_EQ(status.calls[0].text, "Quell- und Zielansatz sind identisch!");
  EXPECT_EQ(copyRechAnsatz(11, 1, 11, 2, 2), -1);
  EXPECT_EQ(StoredRows(), before);
  EXPECT_TRUE(copies.empty());

  // A missing source number is reported as an error that names the order and the number.
  EXPECT_EQ(copyRechAnsatz(11, 7, 11, 2, 1), -1);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Quellauftrag ID=11: Ansatz 7 existiert nicht"});
}

TEST_F(RechAnsatzTest, CopyHasNoNameAndItsOwnIncidentalCostText) {
  // Text 7 is the one the 32-bit header field at offset 70 points to; the header is put with 74
  // bytes, just enough to end after that field.
  texts.texts[7] = "1|0|0|0|420|Porto||||";
  CRechAnsatz source;
  source.Load(11, 1);
  source.SetName("Quelle");
  Block header = Header(9, 0xED92);
  StoreI32(header, 70, 7);
  source.PutBlock(0, 0, header.data(), 74);
  const Block line = Pattern(3);
  source.PutBlock(9, 1, line.data(), line.size());
  ASSERT_TRUE(source.Save());
  StoreAnsatz(2, 9, 0xED92);

  // Mode 1 overwrites the existing target 2. The copy gets the source's two blocks and an empty
  // name, and its header points to a new text with the same content; the source keeps its name.
  ASSERT_EQ(copyRechAnsatz(11, 1, 11, 2, 1), 0);
  ASSERT_EQ(copies.size(), 1u);

  CRechAnsatz copy;
  ASSERT_TRUE(copy.Load(11, 2));
  EXPECT_EQ(copy.GetName(), "");
  EXPECT_EQ(copy.GetBlockCount(), 2u);
  Block copiedHeader;
  copy.GetBlock(0, 0, copiedHeader.data(), copiedHeader.size());
  const int32_t textId = LoadI32(copiedHeader, 70);
  EXPECT_NE(textId, 7);
  EXPECT_EQ(texts.texts[textId], texts.texts[7]);
  CRechAnsatz original;
  original.Load(11, 1);
  EXPECT_EQ(original.GetName(), "Quelle");
}

}  // namespace
}  // namespace qv::test
