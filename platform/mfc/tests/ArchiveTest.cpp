/*
 * Tests of the byte format CArchive writes and reads and of the causes it reports for bad input.
 * Stored writes through a store archive into a memory file and answers the bytes as hex. Load
 * feeds hex bytes to a load archive, and LoadFailure turns a thrown CArchiveException into its
 * cause. SetUp registers the three serial classes before each test so that loading can create them
 * from a class record. Expected streams are spelled as hex strings, with class names added through
 * Hex.
 */
#include "platform/mfc/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/Exception.h"
#include "platform/mfc/Map.h"
#include "platform/mfc/MemFile.h"
#include "platform/mfc/tests/Bytes.h"
#include "platform/mfc/tests/Caught.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

using qv::test::CatchFrom;
using qv::test::Contents;
using qv::test::FromHex;
using qv::test::Hex;

// A description class as the form archive holds them: two fields, schema 8.
class CUICtrl : public CObject {
  DECLARE_SERIAL(CUICtrl)

 public:
  CUICtrl() = default;
  CUICtrl(LONG id, CString caption) : id(id), caption(std::move(caption)) {}

  // Records m_pContext so a test can check that the archive's context reached the object; storing
  // and loading both handle id first, then caption.
  void Serialize(CArchive& archive) override {
    context = archive.m_pContext;
    if (archive.IsStoring())
      archive << id << caption;
    else
      archive >> id >> caption;
  }

  LONG id = 0;
  CString caption;
  void* context = nullptr;
};

// Schema 8 shows in the class record as the word 08 00, between the FF FF tag and the name length
// 07 00.
IMPLEMENT_SERIAL(CUICtrl, CObject, 8)

class CUIGroup : public CUICtrl {
  DECLARE_SERIAL(CUIGroup)
};

IMPLEMENT_SERIAL(CUIGroup, CUICtrl, 4)

// An object holding another one, as nested groups do.
class CNested : public CObject {
  DECLARE_SERIAL(CNested)

 public:
  ~CNested() override { delete inner; }
  void Serialize(CArchive& archive) override {
    // Loading reads the inner object, whose Serialize reads the next one in turn; the nesting test
    // builds its depth this way.
    if (!archive.IsStoring()) inner = archive.ReadObject(nullptr);
  }
  CObject* inner = nullptr;
};

IMPLEMENT_SERIAL(CNested, CObject, 1)

const std::string kCUICtrlClass = "FF FF 08 00 07 00 " + Hex("CUICtrl");

std::string Stored(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  CArchive archive(&file, CArchive::store);
  write(archive);
  // Close is needed so that buffered bytes reach the memory file before Contents reads it.
  archive.Close();
  return Hex(Contents(file));
}

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CRuntimeClass::Register(RUNTIME_CLASS(CUICtrl));
    CRuntimeClass::Register(RUNTIME_CLASS(CUIGroup));
    CRuntimeClass::Register(RUNTIME_CLASS(CNested));
  }

  // Runs read on an archive that loads the given bytes.
  static void Load(const std::string& hex, const std::function<void(CArchive&)>& read) {
    CMemFile file;
    const std::string bytes = FromHex(hex);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Write left the position at the end, so the archive would otherwise read nothing.
    file.SeekToBegin();
    CArchive archive(&file, CArchive::load);
    read(archive);
  }

  // The cause of the archive exception that reading the bytes throws, or -1.
  static int LoadFailure(const std::string& hex, const std::function<void(CArchive&)>& read) {
    auto e = CatchFrom<CArchiveException>([&] { Load(hex, read); });
    // -1 means nothing threw; the nesting test uses it to expect success.
    return e ? e->m_cause : -1;
  }
};

TEST_F(ArchiveTest, CountsAndTextLengthPrefixes) {
  EXPECT_EQ(Stored([](CArchive& a) { a.WriteCount(3); }), "03 00");
  EXPECT_EQ(Stored([](CArchive& a) { a.WriteCount(0xFFFE); }), "FE FF");
  // 70000 is 0x11170, past the word range, so it gets the FF FF escape and then four bytes.
  EXPECT_EQ(Stored([](CArchive& a) { a.WriteCount(70000); }), "FF FF 70 11 01 00");
  EXPECT_EQ(Stored([](CArchive& a) { a << "Abc"; }), "03 41 62 63");

  // A prefix is one byte below 255, FF plus a word up to 65533, and FF FF FF plus a dword from
  // 65534 on; for example, 300 = 0x12C gives FF 2C 01.
  const struct {
    int length;
    std::string prefix;
  } texts[] = {
      {0, "00"},
      {254, "FE"},
      {255, "FF FF 00"},
      {300, "FF 2C 01"},
      {65533, "FF FD FF"},
      {65534, "FF FF FF FE FF 00 00"},
      {70000, "FF FF FF 70 11 01 00"},
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t.length);
    const CString text('x', t.length);
    const std::string stored = Stored([&](CArchive& a) { a << text; });
    EXPECT_EQ(stored.substr(0, t.prefix.size()), t.prefix);
    // Each byte after the prefix adds three hex characters (" xx"), so the body is exactly the
    // length in one-byte characters.
    EXPECT_EQ(stored.size(), t.prefix.size() + 3 * t.length);
    CString loaded;
    Load(stored, [&](CArchive& a) { a >> loaded; });
    EXPECT_EQ(loaded, text);
  }
}

TEST_F(ArchiveTest, SixteenBitTextsAreReadAsCodePage1252) {
  CString text;
  // FF FE FF marks sixteen-bit text; the next byte 03 counts characters, and each character takes
  // two bytes.
  Load("FF FE FF 03 41 00 62 00 63 00", [&](CArchive& a) { a >> text; });
  EXPECT_EQ(text, "Abc");
  // "ä€" and a character outside code page 1252, with a two-byte length prefix.
  Load("FF FE FF FF 03 00 E4 00 AC 20 16 04", [&](CArchive& a) { a >> text; });
  // The third character (04 16) is outside code page 1252 and is expected to load as the byte
  // 0xFF.
  EXPECT_EQ(text, std::string("ä€"_cp) + "\xFF");
}

TEST_F(ArchiveTest, ObjectsCarryClassAndObjectNumbers) {
  CUICtrl first(7, "OK"), second(1, "");
  const std::string stored = Stored([&](CArchive& a) {
    a << static_cast<CObject*>(nullptr) << &first << &second << &first;
  });
  // Numbers count from 1: the class is 1 and the objects are 2 and 3; null is 00 00. A known class
  // is named as 01 80 (its number with bit 0x8000), and a stored object again by its number.
  EXPECT_EQ(stored, "00 00 " + kCUICtrlClass + " 07 00 00 00 02 4F 4B" +  // class 1, object 2
                        " 01 80 01 00 00 00 00" +                          // class 1 again, object 3
                        " 02 00");                                         // object 2 again

  int context = 0;
  Load(stored, [&](CArchive& a) {
    a.m_pContext = &context;
    CObject* none;
    CUICtrl *one, *two, *again;
    a >> none >> one >> two >> again;
    EXPECT_EQ(none, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->id, 7);
    EXPECT_EQ(one->caption, "OK");
    EXPECT_EQ(one->context, &context);
    EXPECT_EQ(two->id, 1);
    // A repeated reference loads as the same pointer, so only one and two are deleted.
    EXPECT_EQ(again, one);
    delete one;
    delete two;
  });
}

TEST_F(ArchiveTest, NumbersFrom0x7FFFOnUseTheLongTag) {
  // Class 1, then 0x7FFF objects numbered 2 to 0x8000, then a second class numbered 0x8001.
  std::vector<CUICtrl> controls(0x7FFF);
  CUIGroup groups[2];
  const std::string stored = Stored([&](CArchive& a) {
    for (auto& control : controls) a << &control;
    a << &controls[0x7FFC] << &controls[0x7FFD] << &groups[0] << &groups[1];
  });
  // Object 0x7FFE is the word FE 7F. Object 0x7FFF needs FF 7F plus a dword (FF 7F 00 00). The new
  // class gets number 0x8001, and the second group names it by FF 7F with 01 80 00 80, which is
  // 0x80008001, the class bit and the number.
  const std::string tail = "FE 7F FF 7F FF 7F 00 00 FF FF 04 00 08 00 " + Hex("CUIGroup") +
                           " 00 00 00 00 00 FF 7F 01 80 00 80 00 00 00 00 00";
  EXPECT_EQ(stored.substr(stored.size() - tail.size()), tail);

  Load(stored, [&](CArchive& a) {
    // Four more reads than controls, matching the four extra writes.
    std::vector<CObject*> loaded(0x7FFF + 4);
    for (auto& object : loaded) a >> object;
    EXPECT_EQ(loaded[0x7FFF], loaded[0x7FFC]);
    EXPECT_EQ(loaded[0x8000], loaded[0x7FFD]);
    EXPECT_TRUE(loaded[0x8001]->IsKindOf(RUNTIME_CLASS(CUIGroup)));
    EXPECT_TRUE(loaded[0x8002]->IsKindOf(RUNTIME_CLASS(CUIGroup)));
    EXPECT_NE(loaded[0x8001], loaded[0x8002]);
    // Entries 0x7FFF and 0x8000 repeat earlier pointers and are not deleted again.
    for (size_t i = 0; i < 0x7FFF; ++i) delete loaded[i];
    delete loaded[0x8001];
    delete loaded[0x8002];
  });
}

TEST_F(ArchiveTest, DamagedDataFailsWithTheCause) {
  const std::string fields = " 07 00 00 00 02 4F 4B";
  const auto readObject = [](CArchive& a) { delete a.ReadObject(nullptr); };
  // Schema 09 differs from the registered 8.
  EXPECT_EQ(LoadFailure("FF FF 09 00 07 00 " + Hex("CUICtrl") + fields, readObject),
            CArchiveException::badSchema);
  EXPECT_EQ(LoadFailure("FF FF 08 00 04 00 " + Hex("CFoo") + fields, readObject),
            CArchiveException::badClass);
  // The name carries a trailing zero byte, so its eight bytes match no class.
  EXPECT_EQ(LoadFailure("FF FF 08 00 08 00 " + Hex(std::string("CUICtrl\0", 8)) + fields, readObject),
            CArchiveException::badClass);
  // CUICtrl does not derive from the requested class.
  EXPECT_EQ(LoadFailure(kCUICtrlClass + fields,
                        [](CArchive& a) { delete a.ReadObject(RUNTIME_CLASS(CArchiveException)); }),
            CArchiveException::badClass);
  // Object 5 and class 1 were never loaded.
  EXPECT_EQ(LoadFailure("05 00", readObject), CArchiveException::badIndex);
  EXPECT_EQ(LoadFailure("01 80", readObject), CArchiveException::badIndex);
  // Number 1 is a class, not an object.
  EXPECT_EQ(LoadFailure(kCUICtrlClass + fields + " 01 00",
                        [](CArchive& a) {
                          std::unique_ptr<CObject> first(a.ReadObject(nullptr));
                          a.ReadObject(nullptr);
                        }),
            CArchiveException::badIndex);
  // Writing to a load archive.
  EXPECT_EQ(LoadFailure("00", [](CArchive& a) { a << BYTE{1}; }), CArchiveException::readOnly);

  // Cut short anywhere: end of file, and nothing read is left behind.
  const std::string whole = kCUICtrlClass + fields;
  // Steps of three hex characters cut at each byte boundary, from no bytes up to one byte short of
  // the whole.
  for (size_t length = 0; length < whole.size(); length += 3) {
    SCOPED_TRACE(length);
    EXPECT_EQ(LoadFailure(whole.substr(0, length), readObject), CArchiveException::endOfFile);
  }
  // The dword after FF FF FF asks for 16 characters, but only one byte follows.
  EXPECT_EQ(LoadFailure("FF FF FF 10 00 00 00 41", [](CArchive& a) {
              CString text;
              a >> text;
            }),
            CArchiveException::endOfFile);
}

TEST_F(ArchiveTest, ObjectsNestedBeyond256LevelsFailWithBadSchema) {
  // Each object after the first names the class by its number (1) and holds the next.
  const auto nested = [](int levels) {
    // The first object carries the class record, each 01 80 starts a nested object of class 1, and
    // the final 00 00 is a null inner object.
    std::string hex = "FF FF 01 00 07 00 " + Hex("CNested");
    for (int i = 1; i < levels; ++i) hex += " 01 80";
    return hex + " 00 00";
  };
  const auto readObject = [](CArchive& a) { delete a.ReadObject(nullptr); };
  // 256 levels load; one more fails.
  EXPECT_EQ(LoadFailure(nested(256), readObject), -1);
  EXPECT_EQ(LoadFailure(nested(257), readObject), CArchiveException::badSchema);
  EXPECT_EQ(LoadFailure(nested(10000), readObject), CArchiveException::badSchema);
}

TEST_F(ArchiveTest, RoundTripThroughAFileAcrossTheBuffer) {
  qv::test::TempDir folder;
  const std::string path = folder.Path("data.bin");
  const CString longText('t', 5000);
  CUICtrl control(42, "Fläche"_cp);
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive archive(&file, CArchive::store);
    archive << BYTE{0xAB} << char{'c'} << WORD{0xBEEF} << SHORT{-2} << LONG{-5} << DWORD{0xDEADBEEF}
            << LONGLONG{-(LONGLONG{1} << 40)} << ULONGLONG{~0ull} << 1.5f << -0.1 << longText << &control;
    archive.WriteCount(0x12345);
    archive.Close();
    // The numbers take 42 bytes. The text takes FF, the word 5000 and 5000 bytes. The object takes
    // the record header (6), the name (7), the id (4) and the caption (1 + 6). The count 0x12345
    // takes 6 bytes.
    EXPECT_EQ(file.GetLength(), 42 + (3 + 5000) + (6 + 7 + 4 + 7) + 6u);
  }
  CFile file(path.c_str(), CFile::modeRead);
  CArchive archive(&file, CArchive::load);
  BYTE b;
  char c;
  WORD w;
  SHORT s;
  LONG l;
  DWORD d;
  LONGLONG ll;
  ULONGLONG ull;
  float f;
  double x;
  CString text;
  CUICtrl* loaded;
  archive >> b >> c >> w >> s >> l >> d >> ll >> ull >> f >> x >> text >> loaded;
  EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(c, 'c');
  EXPECT_EQ(w, 0xBEEF);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(l, -5);
  EXPECT_EQ(d, 0xDEADBEEF);
  EXPECT_EQ(ll, -(LONGLONG{1} << 40));
  EXPECT_EQ(ull, ~0ull);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(x, -0.1);
  EXPECT_EQ(text, longText);
  EXPECT_EQ(loaded->caption, "Fläche"_cp);
  delete loaded;
  // Closing hands the bytes read ahead back to the file.
  const ULONGLONG countAt = file.GetLength() - 6;
  archive.Close();
  EXPECT_EQ(file.GetPosition(), countAt);
  // A fresh archive on the same file reads on from where Close left the position.
  CArchive rest(&file, CArchive::load);
  EXPECT_EQ(rest.ReadCount(), 0x12345u);
}

TEST_F(ArchiveTest, StringToObjectMapWritesCountThenKeysAndObjects) {
  CUICtrl first(1, "a"), second(2, "b");
  CMapStringToOb index;
  index.SetAt("zweite", &second);
  index.SetAt("erste", &first);
  const std::string stored = Stored([&](CArchive& a) { index.Serialize(a); });
  // The map writes the count word, then each key as text followed by its object; the second object
  // names the class already written as 01 80.
  EXPECT_EQ(stored, "02 00 06 " + Hex("zweite") + " " + kCUICtrlClass + " 02 00 00 00 01 62 05 " +
                        Hex("erste") + " 01 80 01 00 00 00 01 61");

  Load(stored, [](CArchive& a) {
    // The argument 10 does not change the expected order of iteration, zweite first.
    CMapStringToOb loaded(10);
    loaded.Serialize(a);
    ASSERT_EQ(loaded.GetCount(), 2);
    CString key;
    CObject* object;
    POSITION pos = loaded.GetStartPosition();
    loaded.GetNextAssoc(pos, key, object);
    EXPECT_EQ(key, "zweite");
    EXPECT_EQ(static_cast<CUICtrl*>(object)->caption, "b");
    delete object;
    loaded.GetNextAssoc(pos, key, object);
    EXPECT_EQ(key, "erste");
    delete object;
  });
}

}  // namespace
