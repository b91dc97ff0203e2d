/*
 * Tests the address record's formatting language, its word index, its deletion and the process
 * view against a fixture of office files. Records are built as 938-byte images with their texts at
 * fixed offsets: Meier gives a full address, Set clears a field before writing it, and Format
 * formats an image as record 3 of file 9 without reading the file. The tests that use the files
 * add Meier as the third record, regenerate the indexes they need, and then inspect index entries,
 * record bytes and the AdressListenVerweise table.
 */
#include "data/OrbAdresse.h"

#include <gtest/gtest.h>

#include "base/StringFunctions.h"
#include "data/DBase.h"
#include "data/KbzAnsicht.h"
#include "data/Kbz.h"
#include "data/tests/OfficeFilesTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

class AddressTest : public qv::test::OfficeFilesTest {
 protected:
  static std::vector<uint8_t> Meier() {
    std::vector<uint8_t> record(938);
    PutText(record, 12, "MEIER");
    PutText(record, 20, "Herr");
    PutText(record, 36, "Hans_Meier");
    PutText(record, 356, "Hauptstr. 5");
    PutText(record, 404, "28195 Bremen");
    PutText(record, 452, "0421-5555");
    PutText(record, 476, "12");
    PutText(record, 500, "0171-1");
    PutText(record, 572, "h@m.de");
    qv::StoreI32(record, 4, 4711);
    return record;
  }
  static void Set(std::vector<uint8_t>& record, size_t offset, size_t width, std::string_view text) {
    // Zeroing the whole field first keeps a shorter new text from leaving the tail of the old one
    // behind.
    std::fill_n(record.begin() + static_cast<long>(offset), width, uint8_t{0});
    PutText(record, offset, text);
  }
  // The address as record 3 without reading the file.
  static std::string Format(const std::vector<uint8_t>& record, std::string_view format,
                            const std::vector<uint8_t>* other = nullptr) {
    // The image is copied because COrbAdresse takes a mutable pointer while the record is const.
    std::vector<uint8_t> image = record;
    // MakeLink(9, 3) is why "%L" gives "3" and why the $PALM line carries "3".
    COrbAdresse address(MakeLink(9, 3), image.data());
    if (!other) return std::string(address.FormatAddress(format));
    std::vector<uint8_t> otherImage = *other;
    COrbAdresse second(MakeLink(9, 4), otherImage.data());
    return std::string(address.FormatAddress(format, &second));
  }
  // Three addresses; Meier is record 3.
  RecordLink AddMeier(std::vector<uint8_t> record) {
    // Two empty records come first so that Meier lands as record 3.
    Add(9, std::vector<uint8_t>(938));
    Add(9, std::vector<uint8_t>(938));
    return Add(9, record);
  }
};

// A separator appears only between fields that give text; for Meier only the short name, name 1,
// street and town do, which gives four parts.
constexpr const char* kDescription = "%k%[, ]1N%[, ]2N%[, ]3N%[, ]4N%[, ]5N%[, ]S%[, ]O";

TEST_F(AddressTest, TheFormatLanguageGivesFieldsNamesAndParts) {
  const auto meier = Meier();
  const auto with = [&](size_t offset, size_t width, std::string_view text) {
    auto record = meier;
    Set(record, offset, width, text);
    return record;
  };
  // The street is cleared and the box fields are set, so "%S" gives "Postfach 123" and the
  // postcode comes from the box, "28001".
  auto box = with(356, 48, "");
  Set(box, 890, 8, "123");
  Set(box, 898, 8, "28001");
  // A second address whose name-1 field matches Meier's: with it, "%K%[, ]1N" leaves out name 1
  // and gives only "MEIER".
  auto sameLineOne = std::vector<uint8_t>(938);
  PutText(sameLineOne, 36, "Hans_Meier");
  struct Case {
    std::vector<uint8_t> record;
    std::string format, result;
    const std::vector<uint8_t>* other = nullptr;
  };
  // The underscore splits the name: %<N gives "Hans", %>N "Meier", %!N "Meier, Hans" and %N
  // "HansMeier". A following %2N starts a new line, %2n joins without anything, and %[, ] joins
  // with the separator. %X takes the phone's prefix up to the dash plus the extension, "0421-" +
  // "12". $KN%N falls back to the name when the short name is empty.
  const std::vector<Case> cases = {
      {meier, kDescription, "MEIER, HansMeier, Hauptstr. 5, 28195 Bremen"},
      {meier, "%!N", "Meier, Hans"},
      {meier, "%<N", "Hans"},
      {meier, "%>N", "Meier"},
      {meier, "%N", "HansMeier"},
      {meier, "%N%[, ]2N", "HansMeier"},
      {with(100, 64, "GmbH"), "%N%[, ]2N", "HansMeier, GmbH"},
      {with(100, 64, "GmbH"), "%N%2N", "HansMeier\nGmbH"},
      {with(100, 64, "GmbH"), "%N%2n", "HansMeierGmbH"},
      {meier, "%#O", "28195"},
      {meier, "%!O", "Bremen"},
      {meier, "%O", "28195 Bremen"},
      {box, "%S", "Postfach 123"},
      {box, "%O", "28001 Bremen"},
      {box, "%#O", "28001"},
      {meier, "%+T", "Herrn"},
      {with(20, 16, "Herr Dr."), "%+T", "Herrn Dr."},
      {with(20, 16, "Frau"), "%+T", "Frau"},
      {meier, "%X", "0421-12"},
      {with(476, 24, "12345"), "%X", "12345"},
      {with(476, 24, ""), "%X", ""},
      {meier, "$KN%N", "MEIER"},
      {with(12, 8, ""), "$KN%N", "HansMeier"},
      {meier, "%K%[, ]1N", "MEIER", &sameLineOne},
      {meier, std::string("$DESC:") + kDescription, "Kurzname, Name1, Name2, Name3, Name4, Name5, Strasse, Ort"},
      {meier, "%L", "3"},
      {meier, "%N%[, ", "HansMeier"},  // an unclosed separator takes the rest: no code letter
      {meier, "$PALM:Kunden",
       "\"Meier\",\"Hans\",\"\",\"0171-1\",\"\",\"0421-5555\",\"0421-12\",\"\",\"h@m.de\",\"Hauptstr. 5\",\"Bremen\","
       "\"\",\"28195\",\"\",\"\",\"\",\"4711\",\"3\",\"\",\"0\",\"Kunden\"\n"},
      {with(356, 48, "Am \"Tor\" 1"), "$PALM:x",
       "\"Meier\",\"Hans\",\"\",\"0171-1\",\"\",\"0421-5555\",\"0421-12\",\"\",\"h@m.de\",\"Am \"\"Tor\"\" 1\",\"Bremen\","
       "\"\",\"28195\",\"\",\"\",\"\",\"4711\",\"3\",\"\",\"0\",\"x\"\n"},
  };
  // Streaming the format makes a failing case name its own format.
  for (const Case& c : cases) EXPECT_EQ(Format(c.record, c.format, c.other), c.result) << c.format;
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(AddressTest, ReplacedAndUnknownPlaceholdersAreReported) {
  // %Z is replaced by a line break and reported; the unknown %V gives nothing and a message naming
  // V.
  EXPECT_EQ(Format(Meier(), "%Z"), "\n");
  EXPECT_EQ(Format(Meier(), "%V"), "");
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Adressformatierung: %Z durch \\n ersetzen\n",
                                                "ungültiger Platzhalter in Adressformatstring: V"_cp.data()}));
}

TEST_F(AddressTest, WordsAreLowerCasedPiecesKeyedByEightCharactersAndTheLink) {
  auto record = Meier();
  Set(record, 36, 64, "Müller-Lüdenscheidt"_cp);
  const RecordLink link = AddMeier(record);
  ASSERT_TRUE(CDBase().Regenerate(256 + 4));
  std::string linkBytes(4, '\0');
  // The link's bytes are stored as LinkData does, so each word key ends with them.
  qv::StoreU32({reinterpret_cast<uint8_t*>(linkBytes.data()), 4}, 0, link);
  std::set<std::string> keys;
  for (const auto& entry : Entries(256 + 20)) keys.insert(entry.first);
  // "müller" is padded by Key to eight characters, while "lüdenscheidt" is cut to "lüdensch"; the
  // hyphen splits the two words.
  EXPECT_TRUE(keys.count(Key("müller"_cp, 8) + linkBytes));
  EXPECT_TRUE(keys.count("lüdensch"_cp.data() + linkBytes));
  EXPECT_TRUE(keys.count(Key("meier", 8) + linkBytes));  // the short name, lower-cased
}

class AddressDeleteTest : public AddressTest {
 protected:
  void SetUp() override {
    AddressTest::SetUp();
    // The remark record is added to file 22 and its link stored at offset 886 of the address, so
    // deleting the address is expected to clear it too.
    std::vector<uint8_t> remark(256);
    PutText(remark, 8, "Bemerkung");
    memo = Add(22, remark);
    auto record = Meier();
    Set(record, 12, 8, "meier");
    qv::StoreU32(record, 886, memo);
    qv::StoreU32(record, 8, MakeLink(11, 1));
    address = AddMeier(record);
    ASSERT_TRUE(CDBase().Regenerate(256 + 4));
    ASSERT_TRUE(CDBase().Regenerate(256 + 19));
    // Row 3 is Meier's list entry; row 4 must survive every deletion.
    ASSERT_TRUE(real->Execute("insert into AdressListenVerweise (AdressNummer) values (3), (4)", {}));
  }
  std::vector<std::string> ListedAddresses() {
    std::vector<std::string> numbers;
    const auto result = real->Execute("select AdressNummer from AdressListenVerweise order by 1", {});
    for (const auto& row : result->rows) numbers.push_back(row[0]);
    return numbers;
  }
  // How many entries of the index carry the address's link (as data).
  size_t EntriesOf(int32_t index) {
    size_t count = 0;
    for (const auto& entry : Entries(index)) count += entry.second == address;
    return count;
  }
  size_t ReferencesFrom() {
    size_t count = 0;
    for (const auto& entry : Entries(256 + 19))
      count += qv::LoadBigU32({reinterpret_cast<const uint8_t*>(entry.first.data()), 8}, 4) == address;
    return count;
  }
  bool Delete(int flags = 0) {
    // Delete runs with file 9 opened by orbLopen and closed again by lclose afterwards.
    orbLopen(0, {9});
    COrbAdresse object(address);
    const bool deleted = object.Delete(flags);
    lclose({9});
    return deleted;
  }

  RecordLink memo = 0, address = 0;
};

TEST_F(AddressDeleteTest, AnAddressAnOrderRefersToStays) {
  std::vector<uint8_t> order(342);
  qv::StoreU32(order, 334, address);
  const RecordLink orderLink = Add(1, order);
  // This registers the order as referring to the address, which is what blocks the deletion below.
  CDBase().AddReference(orderLink, address, 0);
  EXPECT_FALSE(Delete());
  EXPECT_EQ(Errors(), std::vector<std::string>{"Adresse konnte nicht gelöscht werden, da noch ein(e)\nAuftrag darauf verweist"_cp.data()});
  // Flags 1 does not let the deletion through either.
  EXPECT_FALSE(Delete(1));
  EXPECT_EQ(Errors().size(), 1u);
  // Byte 0 reads 1 while the record is kept and 0 once it is deleted, as the next test checks.
  EXPECT_EQ(Read(address, 938)[0], 1);
  EXPECT_EQ(ListedAddresses(), (std::vector<std::string>{"3", "4"}));
}

TEST_F(AddressDeleteTest, AnUnreferencedAddressTakesItsTextWordsEntriesAndListRowsWithIt) {
  EXPECT_EQ(EntriesOf(256 + 4), 1u);
  EXPECT_GT(EntriesOf(256 + 20), 0u);
  EXPECT_EQ(ReferencesFrom(), 1u);
  EXPECT_TRUE(Delete());
  EXPECT_EQ(Read(address, 938)[0], 0);
  EXPECT_EQ(Read(memo, 256)[0], 0);
  EXPECT_EQ(EntriesOf(256 + 4), 0u);
  EXPECT_EQ(EntriesOf(256 + 20), 0u);
  EXPECT_EQ(ReferencesFrom(), 0u);
  EXPECT_EQ(ListedAddresses(), std::vector<std::string>{"4"});
  // The list row must be deleted by exactly one statement, in either spelling of the keywords.
  EXPECT_EQ(std::count(recording->statements.begin(), recording->statements.end(),
                       "DELETE FROM AdressListenVerweise WHERE AdressNummer = ?") +
                std::count(recording->statements.begin(), recording->statements.end(),
                           "delete from AdressListenVerweise where AdressNummer = ?"),
            1);
}

TEST_F(AddressDeleteTest, AFailedRecordDeletionChangesNothingElse) {
  // Another descriptor holds the record's lock, so the engine refuses the deletion.
  ASSERT_EQ(RecordFileOpen(DataFile("adress.rnd"), 10, kLockRecords), 0);
  std::vector<uint8_t> held(938);
  // The record is read through descriptor 10, so that descriptor holds the lock until
  // RecordFileClose.
  ASSERT_EQ(RecordRead(held, MakeLink(10, LinkRecord(address))), 0);
  EXPECT_FALSE(Delete());
  // Closing only after Delete keeps the lock in place for the whole attempt.
  RecordFileClose(10);
  EXPECT_EQ(Read(address, 938)[0], 1);
  EXPECT_EQ(Read(memo, 256)[0], 1);
  EXPECT_EQ(EntriesOf(256 + 4), 1u);
  EXPECT_GT(EntriesOf(256 + 20), 0u);
  EXPECT_EQ(ReferencesFrom(), 1u);
  EXPECT_EQ(ListedAddresses(), (std::vector<std::string>{"3", "4"}));
}

TEST_F(AddressTest, TheProcessViewFormatsAProcessEntrysColumns) {
  const RecordLink address = AddMeier(Meier());
  std::vector<uint8_t> designation(72);
  qv::StoreI16(designation, 2, 30);
  PutText(designation, 4, "RE");
  qv::StoreI16(designation, 8, 6);
  Add(12, designation);
  ASSERT_TRUE(CDBase().Regenerate(256 + 5));

  // Kind 6 matches the designation added above, which gives column 2 "RE  "; dates come out as
  // YYYYMMDD and 42 as "00000042".
  std::vector<uint8_t> entry(296);
  qv::StoreI16(entry, 0, 6);
  qv::StoreU16(entry, 2, Date(17, 9, 2008));
  qv::StoreU16(entry, 4, Date(1, 10, 2008));
  qv::StoreU16(entry, 6, Date(15, 9, 2008));
  qv::StoreI32(entry, 8, 42);
  qv::StoreU32(entry, 12, address);
  PutText(entry, 16, "Mahnung");
  orbLopen(0, {9});
  KbzOpen();
  CVorgangsAnsicht view(30);
  std::vector<std::string> columns;
  for (int column = 1; column <= 8; ++column) columns.emplace_back(view.GetColumnText(column, entry.data()));
  KbzClose();
  EXPECT_EQ(columns, (std::vector<std::string>{"20080917", "RE  ", "Meier, Hans", "Mahnung     ", "00000042", "20080915",
                                               "20081001", ""}));
  // With kind 3 there is no matching designation and column 4 reads empty; GetKey answers the
  // kind, 3 and then 6.
  qv::StoreI16(entry, 0, 3);
  EXPECT_EQ(std::string(view.GetColumnText(4, entry.data())), "");
  lclose({9});
  EXPECT_EQ(std::string(view.GetDefaultColumns()), "1,2,5");
  EXPECT_EQ(std::string(CKbzAnsicht().GetDefaultColumns()), "+1");
  EXPECT_EQ(std::string(view.GetSectionName()), "VORGANGSANSICHTEN");
  EXPECT_EQ(view.GetKey(entry.data()), 3);
  qv::StoreI16(entry, 0, 6);
  EXPECT_EQ(view.GetKey(entry.data()), 6);
}

}  // namespace
