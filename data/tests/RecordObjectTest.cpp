/*
 * Checks the record classes over the office's record files. Each class's type name and description
 * are built from raw record images that the test writes. A link into the wrong file is rejected
 * before any file access. The tests also cover loading past the end, deleting twice, comparing
 * links, and creating an empty object through the registered runtime class. MemoTest builds chains
 * of 256-byte text records in file 22, where bytes 4 to 7 of each record hold the next link and
 * the text starts at offset 8. It checks how CMemo joins, summarises and frees those chains,
 * reading the free list straight from memo.rnd. TestUser reaches into CQvUser's protected fields
 * to set up the short-sign and rights cases.
 */
#include <gtest/gtest.h>

#include "data/Memo.h"
#include "data/OrbAdresse.h"
#include "data/OrbRecords.h"
#include "data/QvUser.h"
#include "data/tests/OfficeFilesTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

class RecordObjectTest : public qv::test::OfficeFilesTest {
 protected:
  // Opens the files the objects read for the test's duration.
  void OpenAll() { orbLopen(0, {1, 2, 3, 7, 9, 11, 13, 14, 16, 22}); }
  void CloseAll() { lclose({1, 2, 3, 7, 9, 11, 13, 14, 16, 22}); }

  // An order record of 342 bytes whose number sits at offset 4; COrbAuftrag's description is
  // expected to be exactly that text, and the cost, section and calculation descriptions reuse it.
  RecordLink Order() {
    std::vector<uint8_t> order(342);
    PutText(order, 4, "2008-0815");
    return Add(1, order);
  }
  // An employee record in file 11 with the name at offset 4; the diary and activity descriptions
  // are expected to show this name.
  RecordLink Employee(std::string_view name) {
    std::vector<uint8_t> employee(256);
    PutText(employee, 4, name);
    return Add(11, employee);
  }
};

// Records are added before OpenAll, and the objects read them back through the opened files.
// Several descriptions follow links: the parcel resolves its district through offset 38, cost and
// calculation reach the order through their stored link, and both diary kinds resolve the employee
// through offset 8.
TEST_F(RecordObjectTest, EachRecordClassNamesAndDescribesItsRecord) {
  const RecordLink order = Order();
  std::vector<uint8_t> district(128);
  PutText(district, 4, "Mitte");
  const RecordLink districtLink = Add(3, district);
  std::vector<uint8_t> parcel(64);
  PutText(parcel, 6, "Flur 3");
  PutText(parcel, 22, "12/4");
  qv::StoreU32(parcel, 38, districtLink);
  std::vector<uint8_t> cost(36);
  qv::StoreU32(cost, 8, order);
  qv::StoreU16(cost, 4, Date(17, 9, 2008));
  const RecordLink employee = Employee("Schulz");
  std::vector<uint8_t> section(240);
  qv::StoreI16(section, 2, 3);
  PutText(section, 4, "Nordteil");
  std::vector<uint8_t> activity(92), diary(92);
  // The only difference between the two diary records: byte 4 set to 2 makes TypeName report an
  // activity entry instead of a diary master entry, while the description stays the same.
  activity[4] = 2;
  for (auto* entry : {&activity, &diary}) {
    qv::StoreU32(*entry, 8, employee);
    qv::StoreU16(*entry, 2, Date(17, 9, 2008));
  }
  std::vector<uint8_t> calculation(512);
  qv::StoreU32(calculation, 18, order);
  qv::StoreI32(calculation, 12, 2);
  const RecordLink parcelLink = Add(2, parcel), costLink = Add(7, cost), sectionLink = Add(13, section),
                   activityLink = Add(14, activity), diaryLink = Add(14, diary), calculationLink = Add(16, calculation);

  OpenAll();
  struct Row {
    std::unique_ptr<CQvObject> object;
    std::string type, description;
  };
  std::vector<Row> rows;
  rows.push_back({std::make_unique<COrbAuftrag>(order), "Auftrag", "2008-0815"});
  rows.push_back({std::make_unique<COrbGemarkung>(districtLink), "Gemarkung", "Mitte"});
  rows.push_back({std::make_unique<COrbAufGem>(parcelLink), "Auftragsgemarkung", "Mitte / Flur 3 / 12/4"});
  // The date stored as Date(17, 9, 2008) comes back after the order number with a two-digit year,
  // 17.09.08, in brackets.
  rows.push_back({std::make_unique<COrbNeko>(costLink), "Nebenkosten", "2008-0815 (17.09.08)"});
  rows.push_back({std::make_unique<COrbMitarbeiter>(employee), "Mitarbeiter", "Schulz"});
  // The section number 3 stored at offset 2 is written before the section name from offset 4,
  // followed by a dot.
  rows.push_back({std::make_unique<COrbAuftragsAbschnitt>(sectionLink), "Auftragsabschnitt", "3. Nordteil"});
  rows.push_back({std::make_unique<COrbTagebuch>(activityLink), "Tätigkeitseintrag"_cp.data(), "Schulz (17.09.08)"});
  rows.push_back({std::make_unique<COrbTagebuch>(diaryLink), "Tagebuchstammeintrag", "Schulz (17.09.08)"});
  rows.push_back({std::make_unique<COrbRechansatz>(calculationLink), "Rechnungsansatz", "2008-0815 (Ansatz 2)"});
  // A plain CQvObject and a CQvUser have no record, so both fall back to the generic type and
  // description texts.
  rows.push_back({std::make_unique<CQvObject>(), "UNBESTIMMT", "UNBEKANNT"});
  rows.push_back({std::make_unique<CQvUser>(), "UNBESTIMMT", "UNBEKANNT"});
  for (const Row& row : rows) {
    EXPECT_EQ(std::string(row.object->TypeName()), row.type);
    EXPECT_EQ(std::string(row.object->Description()), row.description) << row.type;
  }
  // COrbAdresse is built without a link and only asked for its type name.
  EXPECT_EQ(std::string(COrbAdresse().TypeName()), "Adresse");
  CloseAll();
}

// Both constructors throw COrbWrongLinkException: one is given a link into file 1 for a district,
// the other the zero link for an employee. The empty blocking-call log shows that no engine error
// box was raised.
TEST_F(RecordObjectTest, ALinkOfAnotherFileThrowsBeforeTheEngineIsCalled) {
  bool thrown = false;
  try {
    COrbGemarkung district(MakeLink(1, 5));
  } catch (const COrbWrongLinkException&) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  thrown = false;
  try {
    COrbMitarbeiter employee(0);
  } catch (const COrbWrongLinkException&) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  EXPECT_TRUE(qv::BlockingCallLog().empty());  // no engine error: no file was touched
}

// A failed Load past the last record leaves the earlier image in place, so the description still
// reads Schulz. Delete then clears the link and zeroes the image, and a second Delete on the zero
// link fails with kErrorWrite.
TEST_F(RecordObjectTest, LoadPastTheEndDeleteTwiceAndCompare) {
  const RecordLink employee = Employee("Schulz");
  OpenAll();
  COrbMitarbeiter object(employee);
  EXPECT_FALSE(object.Load(MakeLink(11, RecordFileRecordCount(11) + 1)));
  EXPECT_EQ(std::string(object.Description()), "Schulz");

  object.SetLink(employee);
  EXPECT_TRUE(object.Delete());
  EXPECT_EQ(object.GetLink(), 0u);
  EXPECT_TRUE(std::all_of(object.Image().begin(), object.Image().end(), [](uint8_t b) { return b == 0; }));
  EXPECT_FALSE(object.Delete());
  EXPECT_EQ(RecordFileLastError(), kErrorWrite);
  CloseAll();

  // The files are closed at this point, yet Compare still works. It is expected to rank a parcel
  // link in file 2 above an order link in file 1, although the order's record number is higher.
  COrbAufGem parcel;
  parcel.SetLink(MakeLink(2, 10));
  COrbAuftrag order;
  order.SetLink(MakeLink(1, 20));
  EXPECT_GT(parcel.Compare(order), 0);
}

TEST_F(RecordObjectTest, TheRegisteredClassCreatesAnEmptyObject) {
  // RegisterDataClasses must run before FromName can find CQvObject; the created object has no
  // link, file number -1 and an empty image.
  RegisterDataClasses();
  const CRuntimeClass* record = CRuntimeClass::FromName("CQvObject");
  ASSERT_NE(record, nullptr);
  std::unique_ptr<CObject> created(record->CreateObject());
  auto* object = dynamic_cast<CQvObject*>(created.get());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetLink(), 0u);
  EXPECT_EQ(object->FileNumber(), -1);
  EXPECT_TRUE(object->Image().empty());
}

class MemoTest : public qv::test::OfficeFilesTest {
 protected:
  // A chain of text records; the last points at `last` (0 ends it).
  std::vector<RecordLink> Chain(const std::vector<std::string>& texts, RecordLink last = 0) {
    // File 22 is open only while the chain is built; the memo under test is later used without the
    // test opening it.
    orbLopen(0, {22});
    std::vector<RecordLink> links;
    // All records are allocated first, so each record's next link at offset 4 is already known
    // when that record is written.
    for (size_t i = 0; i < texts.size(); ++i) links.push_back(RecordNew(22));
    for (size_t i = 0; i < texts.size(); ++i) {
      std::vector<uint8_t> record(256);
      qv::StoreU32(record, 4, i + 1 < texts.size() ? links[i + 1] : last);
      PutText(record, 8, texts[i]);
      RecordWrite(record, links[i]);
    }
    lclose({22});
    return links;
  }
  // The free-list head is read from bytes 4 to 7 of memo.rnd.
  uint32_t FreeHead() { return U32(DataFile("memo.rnd"), 4); }
  // Record n starts at 128 + (n - 1) * 256, and a freed record holds its next-free link 2 bytes
  // in; for record 3 that is 128 + 512 + 2 = 642.
  uint32_t NextFree(uint32_t record) { return U32(DataFile("memo.rnd"), 128 + (record - 1) * 256 + 2); }
  static uint32_t U32(const std::string& path, size_t offset) {
    const std::string bytes = qv::test::ReadBytes(path);
    return qv::LoadU32({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, offset);
  }
};

TEST_F(MemoTest, AnEmptyLinkIsAnEmptyText) {
  CMemo memo(0);
  EXPECT_EQ(std::string(memo.GetText()), "");
  EXPECT_EQ(std::string(memo.GetFirstLine()), "");
  EXPECT_EQ(memo.Clear(), 0u);
}

// 247 characters fill one record's text. Before GetText has run, GetFirstLine shows the first
// record's text followed by ' ...'; afterwards it shows the whole text.
TEST_F(MemoTest, ALongTextSpansRecordsAndItsFirstLineSaysMoreFollows) {
  const std::string text(300, 'x');
  const auto links = Chain({text.substr(0, 247), text.substr(247)});
  {
    CMemo memo(links[0]);
    EXPECT_EQ(std::string(memo.GetFirstLine()), text.substr(0, 247) + " ...");
    EXPECT_EQ(std::string(memo.GetText()), text);
    EXPECT_EQ(std::string(memo.GetFirstLine()), text);
  }
  // A line break also ends the first line with ' ...'; a single-line text gets no marker.
  EXPECT_EQ(std::string(CMemo(Chain({"ab\ncd"})[0]).GetFirstLine()), "ab ...");
  EXPECT_EQ(std::string(CMemo(Chain({"ab"})[0]).GetFirstLine()), "ab");
}

// Clear pushes each record onto the free list as it walks the chain, so the last record ends as
// the head: C, then B, then A, then the earlier head. The spare chain is deleted first so that the
// free list already has a head to link to.
TEST_F(MemoTest, ClearFreesTheChainInOrderAndADamagedChainEnds) {
  Chain({"old"});
  const auto spare = Chain({"spare"});
  orbLopen(0, {22});
  RecordDelete(spare[0]);
  lclose({22});
  const auto links = Chain({"A", "B", "C"});
  const uint32_t oldHead = FreeHead();
  EXPECT_EQ(CMemo(links[0]).Clear(), 0u);
  EXPECT_EQ(FreeHead(), LinkRecord(links[2]));
  EXPECT_EQ(NextFree(LinkRecord(links[2])), LinkRecord(links[1]));
  EXPECT_EQ(NextFree(LinkRecord(links[1])), LinkRecord(links[0]));
  EXPECT_EQ(NextFree(LinkRecord(links[0])), oldHead);

  // A chain that runs back to its start.
  orbLopen(0, {22});
  const RecordLink first = RecordNew(22), second = RecordNew(22);
  lclose({22});
  // The two records point at each other. GetText joins each record once, giving 'abab', and Clear
  // frees each once, second ahead of first.
  std::vector<uint8_t> record(256);
  qv::StoreU32(record, 4, second);
  PutText(record, 8, "ab");
  orbLopen(0, {22});
  RecordWrite(record, first);
  qv::StoreU32(record, 4, first);
  RecordWrite(record, second);
  lclose({22});
  EXPECT_EQ(std::string(CMemo(first).GetText()), "abab");
  EXPECT_EQ(CMemo(first).Clear(), 0u);
  EXPECT_EQ(FreeHead(), LinkRecord(second));
  EXPECT_EQ(NextFree(LinkRecord(second)), LinkRecord(first));
}

// Lets a test give the user a name, the service flag and a rights holder.
class TestUser : public CQvUser {
 public:
  // Copies the name into the user record at offset 4; the bytes after the name are left as they
  // were.
  void SetName(std::string_view name) { std::copy(name.begin(), name.end(), m_userRecord.begin() + 4); }
  void MakeServiceUser() { m_serviceUser = true; }
  void GiveRightsHolder() { m_rights = new RightsHolder; }
  bool HasRightsHolder() const { return m_rights != nullptr; }
};

// The short sign is at most the name's first four characters, and a service user gets ' ZAN'
// whatever the name is.
TEST(QvUserTest, TheShortSignIsTheNamesFirstFourCharactersOrTheServiceSign) {
  EXPECT_EQ(std::string(TestUser().GetKuerzel()), "");
  TestUser schulz;
  schulz.SetName("Schulz");
  EXPECT_EQ(std::string(schulz.GetKuerzel()), "Schu");
  TestUser li;
  li.SetName("Li");
  EXPECT_EQ(std::string(li.GetKuerzel()), "Li");
  schulz.MakeServiceUser();
  EXPECT_EQ(std::string(schulz.GetKuerzel()), " ZAN");

  // ReleaseRights is expected to drop the holder and reset the pointer; a second call finds none
  // and changes nothing.
  TestUser user;
  user.GiveRightsHolder();
  user.ReleaseRights();
  EXPECT_FALSE(user.HasRightsHolder());
  user.ReleaseRights();
  EXPECT_FALSE(user.HasRightsHolder());
}

}  // namespace
