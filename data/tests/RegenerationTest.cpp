/*
 * Exercises CDBase's index regeneration over record files set up by hand. Each test writes raw
 * records, calls Regenerate with an index number, and then checks the rebuilt index entries, the
 * lines appended to GENIDX.LOG and the error boxes. Broken data is repaired during indexing:
 * duplicate or empty numbers and names are renamed to $$ followed by the link as shown in the log,
 * and invalid entries are deleted. Progress collects the texts a CBlinkText receives while records
 * are read. Further tests cover print-job keys, the reference index, a missing index file and
 * RechnungsWerte::Clear.
 */
#include <gtest/gtest.h>

#include "base/Betrag.h"
#include "base/BlinkText.h"
#include "base/StringFunctions.h"
#include "base/Terminate.h"
#include "data/DBase.h"
#include "data/DruckJobIndex.h"
#include "data/RechnungsWerte.h"
#include "data/tests/OfficeFilesTestSupport.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

// Records each progress text passed to Begin, so a test can count and inspect the steps.
class Progress : public CBlinkText {
 public:
  void Begin(std::string_view text) override { texts.emplace_back(text); }
  void End() override {}
  std::vector<std::string> texts;
};

class RegenerationTest : public qv::test::OfficeFilesTest {
 protected:
  // An order record of 342 bytes with its number at offset 4 and a 16-bit value at offset 268. An
  // order with 1 there is expected in index 256 + 18 but not in index 256 + 1.
  RecordLink AddOrder(std::string_view number, int16_t field268 = 0) {
    std::vector<uint8_t> order(342);
    PutText(order, 4, number);
    qv::StoreI16(order, 268, field268);
    return Add(1, order);
  }
  // GENIDX.LOG is appended to across regenerations, so tests compare its whole content.
  std::string Log() { return qv::test::ReadBytes(DataFile("GENIDX.LOG")); }
  // Only the links of an index, in its stored key order.
  std::vector<uint32_t> Links(int32_t index) {
    std::vector<uint32_t> links;
    for (const auto& entry : Entries(index)) links.push_back(entry.second);
    return links;
  }
};

// Two orders share the number 4711. The second is renamed to $$01000002 both in its record and in
// the log, and it is indexed under that new key, which sorts ahead of 4711.
TEST_F(RegenerationTest, ADuplicateOrderNumberIsRenamedLoggedAndBothOrdersAreIndexed) {
  const RecordLink first = AddOrder("4711"), second = AddOrder("4711"), archived = AddOrder("0815", 1);
  EXPECT_TRUE(CDBase().Regenerate(256 + 1));
  EXPECT_EQ(Log(), "Fehler in Link 01000002: Auftrag 4711 mehrfach vorhanden;Nummer geändert in: $$01000002\r\n"_cp);
  EXPECT_EQ(FieldToString(reinterpret_cast<const char*>(Read(second, 342).data() + 4), 40), std::string("$$01000002"));
  EXPECT_EQ(Links(256 + 18), (std::vector<uint32_t>{second, archived, first}));
  EXPECT_EQ(Links(256 + 1), (std::vector<uint32_t>{second, first}));
  EXPECT_EQ(Entries(256 + 1)[1].first, Key("4711", 40));
  // One box reports the failure, naming the index file and the log.
  EXPECT_EQ(Errors(), std::vector<std::string>{"Beim Generieren von " + DataFile("auftrag.idx") +
                                               " sind Fehler aufgetreten.\nSiehe " + DataFile("GENIDX.LOG")});
}

TEST_F(RegenerationTest, CleanDataLeavesAnEmptyLogAndALaterRegenerationKeepsEarlierLines) {
  AddOrder("a1");
  AddOrder("b2");
  Progress progress;
  // The notifier is swapped in only for this regeneration and then restored, so later code sees
  // the previous one.
  CBlinkText* previous = SetRecordAccessNotifier(&progress);
  EXPECT_TRUE(CDBase().Regenerate(256 + 1));
  SetRecordAccessNotifier(previous);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  // 20 record slots (one growth step): a step of 5 % each, and none past the end.
  ASSERT_EQ(progress.texts.size(), 20u);
  EXPECT_EQ(progress.texts[9], "Lesen der Aufträge (50 %)"_cp);
  EXPECT_EQ(progress.texts.back(), "Lesen der Aufträge (100 %)"_cp);
  EXPECT_EQ(Entries(256 + 1)[0].first, Key("A1", 40));  // text keys are upper-cased

  // An empty number is renamed the same way. The later regeneration of index 256 + 11 adds no
  // line, so the log keeps its first line unchanged.
  AddOrder("");
  EXPECT_TRUE(CDBase().Regenerate(256 + 13));
  const std::string firstRun = Log();
  EXPECT_EQ(firstRun, "Fehler in Link 01000003: Auftragsnummer leer;Nummer geändert in: $$01000003\r\n"_cp);
  EXPECT_TRUE(CDBase().Regenerate(256 + 11));
  EXPECT_EQ(Log(), firstRun);
}

// Records of 72 bytes with the group at offset 2, the short name at offset 4 and the number at
// offset 8. Group 0 is deleted, a repeated number within group 7 is deleted, and a repeated short
// name is renamed to four digits, 0005 for link 0c000005. A deleted record has its first byte
// cleared.
TEST_F(RegenerationTest, KbzEntriesOutOfRangeOrDuplicateAreDeletedOrRenamed) {
  const auto designation = [&](int16_t group, int16_t number, std::string_view name) {
    std::vector<uint8_t> record(72);
    qv::StoreI16(record, 2, group);
    PutText(record, 4, name);
    qv::StoreI16(record, 8, number);
    return Add(12, record);
  };
  designation(7, 1, "UST");
  designation(7, 2, "ABC");
  const RecordLink groupZero = designation(0, 1, "X");
  const RecordLink duplicate = designation(7, 1, "NEU");
  const RecordLink renamed = designation(7, 3, "UST");
  EXPECT_TRUE(CDBase().Regenerate(256 + 5));
  EXPECT_EQ(Log(), "Fehler in Link 0c000003: falsche Gruppennummer 0 oder Nummer zu groß:  Eintrag gelöscht\r\n"
                   "Fehler in Link 0c000004: Gruppe 7:  Nr. 1 mehrfach vorhanden; gelöscht.\r\n"
                   "Fehler in Link 0c000005: Gruppe 7:  Kurzbez UST mehrfach vorhanden\r\n"
                   "Name geändert in: 0005\r\n"_cp);
  EXPECT_EQ(Read(groupZero, 72)[0], 0);
  EXPECT_EQ(Read(duplicate, 72)[0], 0);
  EXPECT_EQ(FieldToString(reinterpret_cast<const char*>(Read(renamed, 72).data() + 4), 4), std::string("0005"));
  // Index 256 + 6 keeps the three surviving entries. Index 256 + 5 keys by the group byte followed
  // by the short name, so the renamed entry sorts first.
  EXPECT_EQ(Entries(256 + 6).size(), 3u);
  EXPECT_EQ(Entries(256 + 5)[0].first, std::string("\x07") + "0005");
}

// A memo text starting with $at$ followed by a date and time counts as an appointment. The remark
// in file 8 links the memo at offset 4 and an order at offset 8, and index 256 + 11 files that
// order link under the appointment.
TEST_F(RegenerationTest, AnAppointmentIsIndexedUnderItsDateAndTime) {
  std::vector<uint8_t> text(256);
  PutText(text, 8, "$at$17.09.08 14:30 Termin");
  const RecordLink memo = Add(22, text);
  std::vector<uint8_t> remark(16);
  qv::StoreU32(remark, 4, memo);
  qv::StoreU32(remark, 8, MakeLink(1, 7));
  Add(8, remark);
  EXPECT_TRUE(CDBase().Regenerate(256 + 11));
  EXPECT_EQ(Entries(256 + 11), (std::vector<std::pair<std::string, uint32_t>>{{"\xD9\x31\x05\x96", MakeLink(1, 7)}}));
}

// The key is the number zero-padded to three digits, a dash, then the value at offset 358 in
// lower-case hex, cut to twelve characters. With 1234 the prefix takes five characters, so only
// seven hex digits remain.
TEST_F(RegenerationTest, PrintJobKeysAreNumberAndTimeCutToTwelveCharacters) {
  std::vector<uint8_t> job(512);
  qv::StoreI16(job, 2, 7);
  qv::StoreU32(job, 358, 0x1234ABCD);
  EXPECT_EQ(DruckJobIndex::Key(job), "007-1234abcd");
  qv::StoreI16(job, 2, 1234);
  EXPECT_EQ(DruckJobIndex::Key(job), "1234-1234abc");

  Add(15, std::vector<uint8_t>(512, 1));  // record 1 is not a job
  qv::StoreI16(job, 2, 7);
  const RecordLink link = Add(15, job);
  EXPECT_TRUE(CDBase().Regenerate(256 + 16));
  EXPECT_EQ(Entries(256 + 16), (std::vector<std::pair<std::string, uint32_t>>{{"007-1234abcd", link}}));
}

// The order links an address at offset 334, and FindReferrer finds it by rebuilding the missing
// reference index. AddReference returns false for a pair already present, and RemoveReference
// returns false for one already gone.
TEST_F(RegenerationTest, ReferencesAreAddedOnceFoundAndRemoved) {
  const RecordLink address = MakeLink(9, 4);
  std::vector<uint8_t> order(342);
  qv::StoreU32(order, 334, address);
  const RecordLink orderLink = Add(1, order);
  CDBase base;
  EXPECT_EQ(base.FindReferrer(address), orderLink);  // the missing index was rebuilt
  EXPECT_FALSE(base.AddReference(orderLink, address, 0));
  const RecordLink other = MakeLink(9, 5);
  EXPECT_TRUE(base.AddReference(orderLink, other, 0));
  EXPECT_FALSE(base.AddReference(orderLink, other, 0));
  EXPECT_EQ(base.FindReferrer(other), orderLink);
  EXPECT_TRUE(base.RemoveReference(orderLink, other));
  EXPECT_FALSE(base.RemoveReference(orderLink, other));
  EXPECT_EQ(base.FindReferrer(other), 0u);
}

// Index 256 + 8 has no rebuild, so Regenerate fails at once without any message. Opening it while
// its file is missing ends the process with code 99. The exit hook prints the box count, so the
// death test can check that no box was shown; the threadsafe style runs the death test in a
// freshly started process.
TEST_F(RegenerationTest, IndexesWithoutARebuildFailAtOnceAndAMissingOneEndsTheProgram) {
  EXPECT_FALSE(CDBase().Regenerate(256 + 8));
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetExitStepHook([this] { std::fprintf(stderr, "messages: %zu\n", box.calls.size()); });
        CDBase().OpenIndexFile(256 + 8);
      },
      ::testing::ExitedWithCode(99),
      "Fataler Fehler: Datei /.*/rechfibu.ida ist nicht vorhanden und kann nicht erstellt werden\nmessages: 0");
}

// District records of 128 bytes with the name at offset 4 and the key at offset 100. The second
// Mitte is renamed and indexed as $$03000002, which sorts first. The second use of key K1 is
// logged and left out of index 256 + 3.
TEST_F(RegenerationTest, DistrictsWithDuplicateNamesAreRenamedAndDuplicateKeysLeftOut) {
  const auto district = [&](std::string_view name, std::string_view key) {
    std::vector<uint8_t> record(128);
    PutText(record, 4, name);
    PutText(record, 100, key);
    return Add(3, record);
  };
  const RecordLink first = district("Mitte", "K1");
  const RecordLink second = district("Mitte", "K2");
  const RecordLink third = district("Nord", "K1");
  EXPECT_TRUE(CDBase().Regenerate(256 + 2));
  EXPECT_EQ(Log(), "Fehler in Link 03000002: Gemarkung Mitte mehrfach vorhanden; Name geändert in $$03000002\r\n"
                   "Fehler in Gemarkung: Nord: Gemarkungsschlüssel K1 mehrfach vorhanden; "_cp);
  EXPECT_EQ(Links(256 + 2), (std::vector<uint32_t>{second, first, third}));
  EXPECT_EQ(Links(256 + 3), (std::vector<uint32_t>{first, second}));
}

// Entries of 1132 bytes: number at offset 2, amount at 88, flags at 120, text at 1050. Index 256 +
// 7 holds every entry in number order. Index 256 + 10 holds the flag-1 entry and the flag-4 entry
// with a nonzero amount, and index 256 + 12 only the entry with text.
TEST_F(RegenerationTest, BookkeepingEntriesAreIndexedByNumberTextAndBookedState) {
  const auto entry = [&](uint32_t number, uint16_t flags, int64_t amount, std::string_view text) {
    std::vector<uint8_t> record(1132);
    qv::StoreU32(record, 2, number);
    qv::StoreI64(record, 88, amount);
    qv::StoreU16(record, 120, flags);
    PutText(record, 1050, text);
    return Add(17, record);
  };
  const RecordLink plain = entry(5, 0, 100, "");
  const RecordLink booked = entry(3, 1, 0, "re-1");
  const RecordLink zero = entry(4, 4, 0, "");
  const RecordLink amount = entry(6, 4, 250, "");
  EXPECT_TRUE(CDBase().Regenerate(256 + 7));
  EXPECT_EQ(Links(256 + 7), (std::vector<uint32_t>{booked, zero, plain, amount}));
  EXPECT_EQ(Links(256 + 10), (std::vector<uint32_t>{booked, amount}));
  EXPECT_EQ(Entries(256 + 12), (std::vector<std::pair<std::string, uint32_t>>{{Key("re-1", 16), booked}}));
  EXPECT_EQ(Log(), "");
}

// Clear runs once for each currency, and g_currentCurrency[0] is restored afterwards. Each amount
// takes 12 bytes, an 8-byte value then a 4-byte currency. There are three at 76, 88 and 100, and
// twenty groups of 46 bytes from offset 112 hold three more each. kept marks the bytes Clear must
// leave at 0xAA.
TEST(RechnungsWerteTest, ClearZeroesHeaderFieldsAndSetsEveryAmountToZeroInTheCurrentCurrency) {
  for (int32_t currency : {1, 0}) {
    std::array<uint8_t, RechnungsWerte::kLength> record;
    record.fill(0xAA);
    const int saved = g_currentCurrency[0];
    g_currentCurrency[0] = currency;
    RechnungsWerte(record).Clear();
    g_currentCurrency[0] = saved;
    std::vector<bool> kept(record.size(), true);
    const auto amount = [&](size_t at) {
      EXPECT_EQ(qv::LoadI64(record, at), 0) << at;
      EXPECT_EQ(qv::LoadI32(record, at + 8), currency) << at;
      std::fill_n(kept.begin() + static_cast<long>(at), 12, false);
    };
    for (size_t at : {76, 88, 100}) amount(at);
    for (size_t group = 0; group < 20; ++group)
      for (size_t at : {10, 22, 34}) amount(112 + group * 46 + at);
    for (auto [from, to] : std::vector<std::pair<size_t, size_t>>{{6, 14}, {16, 76}, {1046, 1050}})
      for (size_t at = from; at < to; ++at) {
        EXPECT_EQ(record[at], 0) << at;
        kept[at] = false;
      }
    for (size_t at = 0; at < record.size(); ++at) EXPECT_TRUE(!kept[at] || record[at] == 0xAA) << at;
  }
}

}  // namespace
