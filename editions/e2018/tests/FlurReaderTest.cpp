/*
 * Tests CFlurReader, which takes parcel lines from the clipboard's text and writes designation,
 * area in hundredths and value into a vector of flurStueckTyp rows, from a given start row and
 * with a unit value per unit of area. The fixture puts text on the clipboard as CF_TEXT, routes
 * the reader's messages through a pipe handler to a recording sink, and empties the clipboard
 * after each test. The tests cover the header line, the 400-row limit and how a line is scanned.
 * They also cover the unit-value column that CZerlegungRecordBuffer derives from the rows the
 * reader filled.
 */
#include "editions/common/FlurReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "editions/common/SplitTextTable.h"
#include "editions/common/ZerlegungRecordBuffer.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/Clipboard.h"

namespace qv::test {
namespace {

using editions::CFlurReader;
using editions::flurStueckTyp;

// The land value 12345 (hundredths) gives 123 per unit of area.
constexpr int64_t kUnitValue = 12345 / 100;
// Text without this first line is refused, as the test without it shows.
constexpr const char* kHeader = "typ=pictor flaechenberechnung\r\n";

class FlurReaderTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    RegisterBaseStrings();
    // Makes this fixture's handler the current one so the reader's messages reach the box;
    // TearDown clears it again.
    CTMsgPipeHandler::SetCurrent(&handler);
    // Resets the shared packet so nothing left by an earlier test shows up in box.shown.
    CMsgPipeHandler::GetPacket() = CMSGPacket{};
    handler.AddPipe(&box, 92, 100, 0);
  }
  void TearDown() override {
    // Empties the clipboard so the next test's reader never sees this test's text.
    if (::OpenClipboard(nullptr)) {
      ::EmptyClipboard();
      ::CloseClipboard();
    }
    // Cleared before WindowTest's teardown and before the handler member goes away with the
    // fixture.
    CTMsgPipeHandler::SetCurrent(nullptr);
    WindowTest::TearDown();
  }
  static void PutText(const std::string& text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // One byte more than the text for its terminating NUL. After SetClipboardData the clipboard
    // owns the block, so it is not freed here.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
  }
  static std::string WithHeader(const std::string& lines) {
    std::string text = kHeader;
    text.append(lines);
    return text;
  }
  static std::string Parcels(size_t count) {
    std::string text = kHeader;
    // Parcel i + 1 becomes a line such as FL=3,10 for i = 2: designations 1 to count, each with
    // area 10.
    for (size_t i = 0; i < count; ++i) text += "FL=" + std::to_string(i + 1) + ",10\r\n";
    return text;
  }
  // The texts of the packets the box received, in the order they came.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.shown) texts.emplace_back(packet.text.GetString());
    return texts;
  }
  size_t Filled() const {
    size_t filled = 0;
    // Counts rows with a nonzero area, so untouched rows count as empty unless a test sets them
    // first.
    for (const flurStueckTyp& row : rows) filled += row.GetNumber(flurStueckTyp::kFlaeche) != 0;
    return filled;
  }

  // Records the messages sent on the box channel; Shown reads them back.
  RecordingSink box{"box", MSGCHANNEL_BOX};
  CMsgPipeHandler handler;
  // 400 rows: the tests of 400 and 405 parcels depend on this size.
  std::vector<flurStueckTyp> rows = std::vector<flurStueckTyp>(400);
};

TEST_F(FlurReaderTest, ParcelsGetDesignationAreaInHundredthsAndValueAtTheLandsUnitValue) {
  // The second line's leading spaces are accepted. Reading starts at row 2, so the two parcels go
  // to rows 2 and 3.
  PutText(WithHeader("FL=12_3,456.78\r\n  FL=12_4,100\r\n"));
  CFlurReader reader(rows, 2, kUnitValue);
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.GetParcelCount(), 2u);
  // The underscore of 12_3 turns into a slash. The area 456.78 becomes 45678 hundredths and its
  // value is 45678 × 123 = 5618394; likewise 100 gives 10000 and 1230000.
  EXPECT_EQ(rows[2].GetText(flurStueckTyp::kBezeichnung), "12/3");
  EXPECT_EQ(rows[2].GetNumber(flurStueckTyp::kFlaeche), 45678);
  EXPECT_EQ(rows[2].GetNumber(flurStueckTyp::kWert), 5618394);
  EXPECT_EQ(rows[3].GetText(flurStueckTyp::kBezeichnung), "12/4");
  EXPECT_EQ(rows[3].GetNumber(flurStueckTyp::kFlaeche), 10000);
  EXPECT_EQ(rows[3].GetNumber(flurStueckTyp::kWert), 1230000);
  EXPECT_TRUE(Shown().empty());

  // The unit-value column shows value / area.
  CWnd dialog;
  editions::CSplitTextTable texts(1, rows.size());
  // The buffer reads the same rows. Row 2's unit value comes out as 5618394 / 45678 = 123.
  editions::CZerlegungRecordBuffer buffer(rows, texts, dialog, -1, 3, kUnitValue);
  ASSERT_EQ(buffer.ReadRecord(2), 0);
  CFeldInhalt unit;
  ASSERT_EQ(buffer.GetFieldValue(editions::CZerlegungRecordBuffer::kFieldEinheitswert, unit), 0);
  EXPECT_EQ(unit.GetLong(), 123);
}

TEST_F(FlurReaderTest, TextWithoutTheHeaderLineLeavesTheRowsUnchanged) {
  // Row 0 gets an area first so Filled shows that the refused read left it as it was.
  rows[0].SetNumber(flurStueckTyp::kFlaeche, 7);
  PutText("FL=12_3,456.78\r\nFL=12_4,100\r\n");
  CFlurReader reader(rows, 1, kUnitValue);
  EXPECT_FALSE(reader.Read());
  EXPECT_EQ(Shown(), std::vector<std::string>{"Keine Pictor-Fl\xE4" "chenberechnungen\nin der Zwischenablage"});
  EXPECT_EQ(Filled(), 1u);
  // The missing header is reported with the error kind.
  EXPECT_EQ(box.shown.front().kind, MSG_ERROR);
}

TEST_F(FlurReaderTest, FourHundredAndFiveParcelsFillFourHundredRowsAndReportTheRest) {
  // Parcels 1 to 400 fill rows 0 to 399, the last five get a single message, and Read still
  // succeeds.
  PutText(Parcels(405));
  CFlurReader reader(rows, 0, kUnitValue);
  EXPECT_TRUE(reader.Read());
  EXPECT_EQ(Filled(), 400u);
  EXPECT_EQ(rows[399].GetText(flurStueckTyp::kBezeichnung), "400");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Es konnten nicht alle Flurst\xFC" "cke\neingelesen werden"});
}

TEST_F(FlurReaderTest, ExactlyFourHundredParcelsFillEveryRowWithoutAMessage) {
  // The boundary case: filling the last row exactly shows no message.
  PutText(Parcels(400));
  CFlurReader reader(rows, 0, kUnitValue);
  EXPECT_TRUE(reader.Read());
  EXPECT_EQ(Filled(), 400u);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(FlurReaderTest, LongDesignationsAreCutAndLinesThatDoNotScanOrOverflowAreSkipped) {
  const std::string longName(2000, 'A');
  // 200,000 m² at 123 per m² is 24,600,000.00: more than 32 bits of hundredths.
  PutText(WithHeader("FL=" + longName + "_9,5\r\nFL=1,inf\r\nFL=2,\r\nFL=,5\r\nFL=3\r\nfl=4,1\r\nFL=5,200000\r\n" +
                     "FL=6, 1e1\r\n"));
  // Only two of the eight lines are taken. The 2000-character designation is cut to ten
  // characters, dropping its _9, and " 1e1" is read as 10, giving 1000. Skipped are: the infinite
  // area, the empty area, the empty designation, the line without a comma, the lowercase key, and
  // area 200000, whose value of 20,000,000 hundredths × 123 = 2,460,000,000 exceeds INT32_MAX.
  CFlurReader reader(rows, 0, kUnitValue);
  EXPECT_TRUE(reader.Read());
  EXPECT_EQ(reader.GetParcelCount(), 2u);
  EXPECT_EQ(rows[0].GetText(flurStueckTyp::kBezeichnung), "AAAAAAAAAA");
  EXPECT_EQ(rows[0].GetNumber(flurStueckTyp::kFlaeche), 500);
  EXPECT_EQ(rows[1].GetText(flurStueckTyp::kBezeichnung), "6");
  EXPECT_EQ(rows[1].GetNumber(flurStueckTyp::kFlaeche), 1000);
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace qv::test
