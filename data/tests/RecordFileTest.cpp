/*
 * Tests the record file engine one file at a time. The 128-byte header holds a length code at
 * offset 2, the free-list head at offset 4 and the next record number at offset 8. The tests also
 * cover growth by twenty records, the free chain and the in-use bit. Each error must show a box,
 * set the last error and throw RecordFileError. RecordFileTest reads raw bytes to check the
 * layout, while RecordFileFatalTest runs creation failures as death tests that end with code 99.
 */
#include "data/RecordFile.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "base/MsgPipe.h"
#include "base/Terminate.h"
#include "base/tests/PipeTestSupport.h"
#include "data/RecordFileError.h"
#include "data/tests/RecordFileTestSupport.h"
#include "platform/mfc/MessageMap.h"
#include "platform/mfc/Wnd.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/Message.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/WindowMessages.h"
#include "platform/win32/WindowStyles.h"

namespace record_file_test {

using namespace qv::literals;

namespace {

using qv::test::CatchFrom;

constexpr int32_t kLength = 64;

class RecordFileTest : public qv::test::RecordFileFixture {
 protected:
  // The free chain from the header's head, as record numbers.
  std::vector<uint32_t> Chain(const std::string& name) const {
    std::vector<uint32_t> chain;
    const std::string bytes = Bytes(name);
    const std::span<const uint8_t> all{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    std::set<uint32_t> seen;
    // Record n starts at 128 + (n - 1) × 64 and keeps its free link at byte 2, so record 2 links
    // at byte 194.
    for (uint32_t record = qv::LoadU32(all, 4); record != 0; record = qv::LoadU32(all, 128 + (record - 1) * kLength + 2)) {
      // 128 + record × 64 is the record's end, which must lie inside the file.
      if (!seen.insert(record).second || 128 + record * kLength > bytes.size()) {
        chain.push_back(0xFFFFFFFF);  // a circle or a number past the end
        break;
      }
      chain.push_back(record);
    }
    return chain;
  }
  std::string RecordStart(const std::string& name, uint32_t record) const {
    // Six bytes cover the flag byte and the free link at bytes 2 to 5.
    return Bytes(name).substr(128 + (record - 1) * kLength, 6);
  }
  // Fills the new record with 0x5A, so it is in use and off the free chain.
  RecordLink NewWritten(int32_t file) {
    const RecordLink link = RecordNew(file);
    std::vector<uint8_t> record(kLength, 0x5A);
    EXPECT_EQ(RecordWrite(record, link), 0);
    return link;
  }
};

TEST_F(RecordFileTest, ANewFileIsItsHeaderAndTheLengthCodeIsAnExponentOnlyForPowersOfTwoUpTo32K) {
  RecordFileCreate(0, Path("a.rnd"), kLength);
  EXPECT_EQ(Bytes("a.rnd").size(), 128u);
  const std::string header = Bytes("a.rnd");
  // Length code 6 at offset 2, since 64 = 2^6; free head 0 at offset 4 and next record 1 at offset
  // 8.
  EXPECT_EQ(header.substr(0, 12), std::string("\0\0\x06\0\0\0\0\0\x01\0\0\0", 12));
  EXPECT_EQ(header.substr(12), std::string(116, '\0'));
  for (auto [length, code] :
       std::vector<std::pair<int32_t, uint32_t>>{{8, 3}, {16, 4}, {256, 8}, {342, 342}, {32767, 32767}, {32768, 15}}) {
    RecordFileCreate(0, Path("b.rnd"), length);
    EXPECT_EQ(U32At("b.rnd", 2) & 0xFFFF, code) << length;
  }
}

TEST_F(RecordFileTest, TheFirstNewRecordGrowsTheFileByTwentyRecordsChainedAsFreeList) {
  CreateAndOpen("a.rnd", 3, kLength);
  EXPECT_EQ(RecordNew(3), MakeLink(3, 1));
  // One growth of twenty records gives 128 + 20 × 64 = 1408 bytes. Record 1 is handed out, so the
  // head is 2 and next is 21.
  EXPECT_EQ(Bytes("a.rnd").size(), 1408u);
  EXPECT_EQ(U32At("a.rnd", 4), 2u);
  EXPECT_EQ(U32At("a.rnd", 8), 21u);
  std::vector<uint32_t> expected;
  for (uint32_t n = 2; n <= 20; ++n) expected.push_back(n);
  EXPECT_EQ(Chain("a.rnd"), expected);
}

TEST_F(RecordFileTest, ADeletedRecordHeadsTheFreeListAndIsHandedOutNext) {
  CreateAndOpen("a.rnd", 3, kLength);
  for (int i = 0; i < 8; ++i) NewWritten(3);
  EXPECT_EQ(U32At("a.rnd", 4), 9u);
  EXPECT_EQ(RecordDelete(MakeLink(3, 5)), 0);
  // Deleted record 5 has its in-use bit cleared and links to the old head, 9.
  EXPECT_EQ(RecordStart("a.rnd", 5), std::string("\0\0\x09\0\0\0", 6));
  EXPECT_EQ(U32At("a.rnd", 4), 5u);
  EXPECT_EQ(RecordNew(3), MakeLink(3, 5));
  EXPECT_EQ(U32At("a.rnd", 4), 9u);
}

TEST_F(RecordFileTest, AUsedUpChainOrAHeadOnARecordInUseGrowsTheFile) {
  CreateAndOpen("a.rnd", 3, kLength);
  for (int i = 0; i < 20; ++i) NewWritten(3);
  // With all twenty in use the chain is empty, so the file grows to 128 + 40 × 64 = 2688 bytes.
  EXPECT_EQ(RecordNew(3), MakeLink(3, 21));
  EXPECT_EQ(Bytes("a.rnd").size(), 2688u);
  EXPECT_EQ(U32At("a.rnd", 4), 22u);
  EXPECT_EQ(U32At("a.rnd", 8), 41u);

  // A damaged head: it names record 3, which is in use.
  std::string bytes = Bytes("a.rnd");
  // The head now names record 3, which is in use; reopening makes the engine read this header.
  bytes[4] = 3;
  qv::test::WriteBytes(Path("a.rnd"), bytes);
  Close(3);
  Open("a.rnd", 3);
  // Record 3 is not handed out; the file grows again, giving 41, with next at 61.
  EXPECT_EQ(RecordNew(3), MakeLink(3, 41));
  EXPECT_EQ(U32At("a.rnd", 8), 61u);
  EXPECT_EQ(U32At("a.rnd", 4), 42u);
}

TEST_F(RecordFileTest, WritingSetsTheInUseBitInTheCallersBuffer) {
  CreateAndOpen("a.rnd", 3, kLength);
  const RecordLink link = RecordNew(3);
  std::vector<uint8_t> record(kLength, 0);
  record[0] = 0x40;
  ASSERT_EQ(RecordWrite(record, link), 0);
  // The in-use bit is set in the caller's buffer too, 0x40 becoming 0x41, so the read back equals
  // it.
  EXPECT_EQ(record[0], 0x41);
  EXPECT_EQ(RecordStart("a.rnd", 1)[0], '\x41');
  std::vector<uint8_t> read(kLength, 0);
  EXPECT_EQ(RecordRead(read, link), 0);
  EXPECT_EQ(read, record);
}

TEST_F(RecordFileTest, WritesAndDeletesOfRecordsPastTheEndOrAlreadyFreeShowErrorSixAndChangeNothing) {
  CreateAndOpen("a.rnd", 3, kLength);
  for (int i = 0; i < 21; ++i) NewWritten(3);
  ASSERT_EQ(RecordDelete(MakeLink(3, 5)), 0);
  const std::string before = Bytes("a.rnd");
  std::vector<uint8_t> record(kLength, 1);
  // Record 42 lies past next, 41. Record 5 is already free and record 0 does not exist. Each gives
  // -1 and a box with the link in hex, 42 showing as 2a.
  EXPECT_EQ(RecordWrite(record, MakeLink(3, 42)), -1);
  EXPECT_EQ(RecordDelete(MakeLink(3, 5)), -1);
  EXPECT_EQ(RecordDelete(MakeLink(3, 0)), -1);
  EXPECT_EQ(RecordFileLastError(), kErrorWrite);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"WRITE-Error, Link 0300002a", "WRITE-Error, Link 03000005",
                                               "WRITE-Error, Link 03000000"}));
  EXPECT_EQ(Bytes("a.rnd"), before);
}

// Each error: a box captioned "Dateisystem", the last error, and the exception.
struct ErrorCase {
  // Names the case in failure messages.
  const char* name;
  std::function<void()> trigger;
  // Expected both from the exception and from RecordFileLastError.
  int32_t code;
  std::string text;  // "<path>" stands for the file's path
};

TEST_F(RecordFileTest, ErrorsShowTheirBoxSetTheLastErrorAndThrow) {
  CreateAndOpen("a.rnd", 3, kLength);
  for (int i = 0; i < 21; ++i) NewWritten(3);
  // Longer than a whole growth whose header was never written, or shorter than its header.
  qv::test::WriteBytes(Path("long.rnd"), Bytes("a.rnd") + std::string(20 * kLength + 1, 'x'));
  // a.rnd is 2688 bytes after 21 records. long.rnd adds 1281 bytes, one more than a growth, and
  // short.rnd is 2687 bytes.
  qv::test::WriteBytes(Path("short.rnd"), Bytes("a.rnd").substr(0, 128 + 40 * kLength - 1));

  const std::vector<ErrorCase> cases = {
      {"missing", [this] { RecordFileOpen(Path("none.rnd"), 4, 0); }, kErrorOpen,
       "OPEN-Error 2 File <dir>/none.rnd"},
      {"file 31", [this] { RecordFileOpen(Path("a.rnd"), 31, 0); }, kErrorFileNumber,
       "falsche Filenummer: 31"},
      {"file 0", [this] { RecordFileOpen(Path("a.rnd"), 0, 0); }, kErrorFileNumber,
       "falsche Filenummer: 0"},
      {"open slot", [this] { RecordFileOpen(Path("a.rnd"), 3, 0); }, kErrorFileNumber,
       "falsche Filenummer: 3"},
      {"record 0", [] { std::vector<uint8_t> b(kLength); RecordRead(b, MakeLink(3, 0)); },
       kErrorRead, "READ-Error, Link 03000000"},
      {"past the end", [] { std::vector<uint8_t> b(kLength); RecordRead(b, MakeLink(3, 42)); },
       kErrorRead, "READ-Error, Link 0300002a"},
      {"a byte past a whole growth", [this] { Open("long.rnd", 5); RecordFileSelect(5); },
       kErrorBadHeader, "Bad File Header, File 5"},
      {"one byte short", [this] { Open("short.rnd", 6); RecordFileSelect(6); },
       kErrorBadHeader, "Bad File Header, File 6"},
  };
  // Each case starts with a cleared call log, so Boxes() sees only that case's box.
  for (const ErrorCase& c : cases) {
    qv::ClearBlockingCallLog();
    auto e = CatchFrom<RecordFileError>([&] { c.trigger(); });
    std::string text = c.text;
    // Puts the temporary folder's path in place of <dir>.
    if (const size_t at = text.find("<dir>"); at != std::string::npos) text.replace(at, 5, folder.Path());
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e->Code(), c.code) << c.name;
    EXPECT_EQ(e->Text(), text) << c.name;
    EXPECT_EQ(RecordFileLastError(), c.code) << c.name;
    EXPECT_EQ(Boxes(), std::vector<std::string>{text}) << c.name;
  }
  std::vector<uint8_t> buffer(kLength);
  // Slot 3 still works after the failed cases: record 41, the next number, answers 1.
  EXPECT_EQ(RecordRead(buffer, MakeLink(3, 41)), 1);
}

TEST_F(RecordFileTest, AHeaderNoRecordFileCanHaveIsABadHeader) {
  // Length codes -1, 1 and 2 with next record 1; opening accepts such a file, and selecting it
  // throws.
  for (int16_t code : {int16_t{-1}, int16_t{1}, int16_t{2}}) {
    std::string header(128, '\0');
    header[2] = static_cast<char>(code & 0xFF);
    header[3] = static_cast<char>((code >> 8) & 0xFF);
    header[8] = 1;
    qv::test::WriteBytes(Path("bad.rnd"), header);
    Open("bad.rnd", 6);
    auto e = CatchFrom<RecordFileError>([] { RecordFileSelect(6); });
    ASSERT_TRUE(e) << code;
    EXPECT_EQ(e->Text(), "Bad File Header, File 6");
    Close(6);  // closing reads no header, so the slot is free again
  }
}

TEST_F(RecordFileTest, CheckModeCorrectsTheSizeOfAFileThatDoesNotMatchItsHeader) {
  CreateAndOpen("a.rnd", 3, kLength);
  for (int i = 0; i < 2; ++i) NewWritten(3);
  Close(3);
  // Cuts the file to 128 + 5 × 64 + 10 bytes, which fits no header: two records written, next 21.
  qv::test::WriteBytes(Path("a.rnd"), Bytes("a.rnd").substr(0, 128 + 5 * kLength + 10));
  // Check mode turns silent errors on for good, so it runs in a child process.
  EXPECT_EXIT(
      {
        SetRecordCheckMode(true);
        const bool opened = RecordFileOpen(Path("a.rnd"), 3, kLockRecords) == 0;
        const bool shown = Boxes() == std::vector<std::string>{"Bad File Header, File 3"};
        std::exit(opened && shown ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Check mode trims the ten extra bytes and sets next to 6 for the five whole records left.
  EXPECT_EQ(Bytes("a.rnd").size(), 128u + 5 * kLength);
  EXPECT_EQ(U32At("a.rnd", 8), 6u);
}

// Its handler for command 100 selects file 31, which throws RecordFileError during message
// dispatch.
class CommandWindow : public CWnd {
 public:
  afx_msg void OnRead() { RecordFileSelect(31); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandWindow, CWnd)
  ON_COMMAND(100, &CommandWindow::OnRead)
END_MESSAGE_MAP()

TEST_F(RecordFileTest, AnErrorInACommandHandlerEndsTheCommandWithoutASecondBox) {
  WNDCLASSEX info;
  // Registers the class only if it is not registered yet, so running again in one process does not
  // fail.
  if (!GetClassInfoEx(nullptr, "Plain", &info)) {
    info.lpfnWndProc = DefWindowProc;
    info.lpszClassName = "Plain";
    RegisterClassEx(&info);
  }
  int reports = 0;
  // Counts reports through CException's handler; the count must stay 0, so that the error's own
  // box is the only one.
  const auto previous = CException::SetReportHandler([&](const CString&, UINT, UINT) { return ++reports; });
  CommandWindow window;
  ASSERT_TRUE(window.CreateEx(0, "Plain", "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  window.SendMessage(WM_COMMAND, 100, 0);
  CException::SetReportHandler(previous);
  EXPECT_EQ(reports, 0);
  int boxes = 0;
  // Exactly one MessageBox call, the box of the RecordFileError.
  for (const qv::BlockingCallRecord& record : qv::BlockingCallLog()) boxes += record.call.kind == "MessageBox";
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"falsche Filenummer: 31"});
  window.DestroyWindow();
}

// Fatal ends run in a fresh process (the exit step runs once per process); the exit
// step reports the text the box sink got.
class RecordFileFatalTest : public qv::test::PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  void EndsWith(const std::function<void()>& action) {
    // The hook prints the last box's text to stderr, where EXPECT_EXIT matches it.
    SetExitStepHook([this] {
      const std::string text = box.shown.empty() ? "" : std::string(box.shown.back().text);
      std::fprintf(stderr, "exit step: %s\n", qv::Cp1252ToUtf8(text).c_str());
    });
    action();
  }
  qv::test::TempDir folder;
};

TEST_F(RecordFileFatalTest, CreatingFilesThatCannotBeWrittenEndsTheProgramWithItsText) {
  // A key length of 57 plus a data length of 4 is refused as too large.
  EXPECT_EXIT(EndsWith([&] { RecordFileCreate(1, folder.Path("x.idx"), 57, 4, 512); }),
              ::testing::ExitedWithCode(99), "exit step: Summe aus Schlüssel- und Datenlänge ist zu groß");
  // /dev/full opens, but every write to it fails.
  EXPECT_EXIT(EndsWith([] { RecordFileCreate(0, "/dev/full", 64); }), ::testing::ExitedWithCode(99),
              "exit step: Fehler: kann Datei nicht beschreiben");
  EXPECT_EXIT(EndsWith([] { RecordFileCreate(1, "/dev/full", 8, 4, 512); }), ::testing::ExitedWithCode(99),
              "exit step: Schreibfehler");
  // A missing folder ends with an empty box text, so the pattern matches only the line end.
  EXPECT_EXIT(EndsWith([&] { RecordFileCreate(0, folder.Path("no/such/folder/x.rnd"), 64); }),
              ::testing::ExitedWithCode(99), "exit step: \n");
  // A record length its header cannot say; no file is made.
  for (const int32_t length : {0, 4, 10, 40000, 65536}) {
    EXPECT_EXIT(EndsWith([&] { RecordFileCreate(0, folder.Path("x.rnd"), length); }), ::testing::ExitedWithCode(99),
                "exit step: Satzlänge " + std::to_string(length) + " kann im Dateikopf nicht angegeben werden");
    // The refused length must leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("x.rnd"))) << length;
  }
}

}  // namespace

}  // namespace record_file_test
