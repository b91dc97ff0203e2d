/*
 * Tests CPositionRecord, a fixed-size byte image whose fields a layout table places by offset,
 * width and coding, and the way CRechParDialog loads and stores such an image as a block of the
 * calculation store. Numbers are written low byte first and refused without writing when they do
 * not fit their width. Text is padded with zeros, has no terminator when it fills its field, and
 * is cut when too long. Bytes no field covers keep whatever they held, and IsValidLayout rejects
 * fields beyond the record, three-byte numbers and empty text fields.
 */
#include "calc/PositionRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "calc/RechParDialog.h"
#include "engine/AnsatzBlocks.h"

namespace {

// {i16 +0, i32 +2, char[10] +6}; bytes 16 to 19 are bound to no field.
struct fixture_t : CPositionRecord {
  static constexpr size_t kSize = 20;
  enum Field : size_t { kCount, kAmount, kName };
  static constexpr RecordField kLayout[] = {
      {0, 2, FieldCoding::kSigned, 1},
      {2, 4, FieldCoding::kSigned, 2},
      {6, 10, FieldCoding::kText, 3},
  };
  // Checked at compile time, so a layout that does not fit kSize fails the build.
  static_assert(IsValidLayout(kLayout, kSize));
  fixture_t() : CPositionRecord(kSize, kLayout) {}
};

// Copies the image so a test can compare it with an expected byte vector.
std::vector<uint8_t> BytesOf(const CPositionRecord& record) { return {record.Bytes().begin(), record.Bytes().end()}; }

TEST(PositionRecordTest, FieldsGiveGoldenBytesAndReadBack) {
  fixture_t record;
  EXPECT_TRUE(record.SetNumber(fixture_t::kCount, -2));
  EXPECT_TRUE(record.SetNumber(fixture_t::kAmount, 0x12345678));
  EXPECT_TRUE(record.SetText(fixture_t::kName, "Flur 7"));
  // -2 in two bytes is FE FF, 0x12345678 is laid down low byte first as 78 56 34 12, and "Flur 7"
  // takes six of the ten text bytes with zeros after it.
  const std::vector<uint8_t> golden = {0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 'F', 'l', 'u', 'r',
                                       ' ',  '7',  0,    0,    0,    0,    0,   0,   0,   0};
  EXPECT_EQ(BytesOf(record), golden);
  EXPECT_EQ(record.GetNumber(fixture_t::kCount), -2);
  EXPECT_EQ(record.GetNumber(fixture_t::kAmount), 0x12345678);
  EXPECT_EQ(record.GetText(fixture_t::kName), "Flur 7");
}

TEST(PositionRecordTest, MinusOneSurvivesInEveryWidth) {
  static constexpr RecordField layout[] = {
      {0, 1, FieldCoding::kSigned, 0}, {1, 2, FieldCoding::kSigned, 0}, {3, 4, FieldCoding::kSigned, 0}};
  CPositionRecord record(7, layout);
  for (size_t field = 0; field < 3; ++field) {
    ASSERT_TRUE(record.SetNumber(field, -1));
    EXPECT_EQ(record.GetNumber(field), -1) << field;
  }
  // -1 sets every byte of its field, so all seven bytes of the one-, two- and four-byte fields
  // read FF.
  EXPECT_EQ(BytesOf(record), std::vector<uint8_t>(7, 0xFF));
}

TEST(PositionRecordTest, ValuesOutsideTheFieldAreRefusedAndWriteNothing) {
  static constexpr RecordField layout[] = {{0, 2, FieldCoding::kSigned, 0}, {2, 2, FieldCoding::kUnsigned, 0}};
  struct Case {
    size_t field;
    int64_t value;
    bool fits;
  };
  // Signed two-byte fields take -32768 to 32767 and unsigned ones 0 to 65535; one past either end,
  // or -1 for the unsigned field, is refused.
  const Case cases[] = {{0, 32767, true}, {0, -32768, true}, {0, 32768, false}, {0, -32769, false},
                        {1, 65535, true}, {1, 65536, false}, {1, -1, false}};
  for (const Case& c : cases) {
    CPositionRecord record(4, layout);
    // Both fields' first bytes start as 0x11, so a refused write can be seen to leave them
    // unchanged.
    record.Bytes()[0] = record.Bytes()[2] = 0x11;
    EXPECT_EQ(record.SetNumber(c.field, c.value), c.fits) << c.value;
    if (c.fits) {
      EXPECT_EQ(record.GetNumber(c.field), c.value);
    } else {
      // field * 2 is the field's first byte, since both fields are two bytes wide.
      EXPECT_EQ(record.Bytes()[c.field * 2], 0x11) << c.value;
    }
  }
}

TEST(PositionRecordTest, AFullTextHasNoTerminatorAndALongerOneIsCut) {
  fixture_t record;
  // The byte just after the text field is marked, to show that a full ten-character text writes no
  // terminator into it.
  record.Bytes()[16] = 0x55;
  EXPECT_TRUE(record.SetText(fixture_t::kName, "0123456789"));
  EXPECT_EQ(record.GetText(fixture_t::kName), "0123456789");
  EXPECT_EQ(record.Bytes()[15], '9');
  EXPECT_EQ(record.Bytes()[16], 0x55);

  // Thirteen characters are cut to the field's ten and the call returns false; the cut text is
  // still written.
  EXPECT_FALSE(record.SetText(fixture_t::kName, "Flurstueck 12"));
  EXPECT_EQ(record.GetText(fixture_t::kName), "Flurstueck");
  EXPECT_TRUE(record.SetText(fixture_t::kName, "ab"));
  // A shorter text zeroes the rest of the field, clearing what remained of "0123456789", and still
  // leaves byte 16 alone.
  EXPECT_EQ(std::vector<uint8_t>(record.Bytes().begin() + 6, record.Bytes().begin() + 17),
            (std::vector<uint8_t>{'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0x55}));
}

TEST(PositionRecordTest, LayoutsOutsideTheRecordOrWithOddWidthsAreInvalid) {
  // Offset 18 plus width 4 ends at 22, past the 20-byte record.
  static constexpr RecordField beyond[] = {{18, 4, FieldCoding::kSigned, 0}};
  static constexpr RecordField threeBytes[] = {{0, 3, FieldCoding::kUnsigned, 0}};
  static constexpr RecordField emptyText[] = {{0, 0, FieldCoding::kText, 0}};
  static constexpr RecordField longText[] = {{10, 10, FieldCoding::kText, 0}};
  EXPECT_FALSE(IsValidLayout(beyond, 20));
  EXPECT_FALSE(IsValidLayout(threeBytes, 20));
  EXPECT_FALSE(IsValidLayout(emptyText, 20));
  // Offset 10 plus width 10 ends exactly at 20, which still fits.
  EXPECT_TRUE(IsValidLayout(longText, 20));
}

// The dialog loads and stores the record's image through the calculation store.
class PositionRecordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCurrentRechAnsatz(&store); }
  void TearDown() override { SetCurrentRechAnsatz(nullptr); }

  std::vector<uint8_t> Stored(int32_t serial) const {
    // GetBlock is called without a buffer and its result is used as the stored bytes, null when
    // the block is missing; kSize bytes are copied from it.
    const uint8_t* data = store.GetBlock(kType, serial, nullptr, 0);
    return data ? std::vector<uint8_t>(data, data + fixture_t::kSize) : std::vector<uint8_t>{};
  }

  static constexpr int kType = 30;
  CRechAnsatz store;
};

TEST_F(PositionRecordStoreTest, UnboundBytesSurviveAStoreAndANewBlockIsAllZeros) {
  std::array<uint8_t, fixture_t::kSize> loaded;
  loaded.fill(0xAA);
  // Block 1 starts as all 0xAA, so every byte the dialog leaves alone still reads AA after the
  // store.
  ASSERT_EQ(store.PutBlock(kType, 1, loaded.data(), loaded.size()), 0);

  CRechParDialog<fixture_t> dialog(kType, 3);
  ASSERT_TRUE(dialog.LoadBlock());
  dialog.GetRecord().SetNumber(fixture_t::kCount, 7);
  dialog.GetRecord().SetText(fixture_t::kName, "A");
  ASSERT_TRUE(dialog.StoreBlock());
  // Count 7 rewrites bytes 0 to 1 and "A" with its zero padding rewrites 6 to 15; the amount at 2
  // to 5 and the unbound bytes 16 to 19 keep the AA that was loaded.
  const std::vector<uint8_t> expected = {7,    0, 0xAA, 0xAA, 0xAA, 0xAA, 'A',  0,    0,    0,
                                         0,    0, 0,    0,    0,    0,    0xAA, 0xAA, 0xAA, 0xAA};
  EXPECT_EQ(Stored(1), expected);

  CRechParDialog<fixture_t> empty(kType, 2, 3);
  empty.GetRecord().Bytes()[0] = 9;  // a missing block leaves nothing of before
  EXPECT_FALSE(empty.LoadBlock());
  ASSERT_TRUE(empty.StoreBlock());
  // All zeros shows that the failed load cleared the 9 written before it.
  EXPECT_EQ(Stored(2), std::vector<uint8_t>(fixture_t::kSize, 0));
}

}  // namespace
