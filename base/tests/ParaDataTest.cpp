/*
 * Tests CZANParaData records, which map INI entries to members through a static table of typed,
 * converted, object and free entries. The PARA container loads and saves a record by key across
 * INI levels registered in a CZANParaAccess. TestLayout collects free "Ctrl." entries through its
 * ReadEntry and WriteEntry overrides, and TestTitles covers object and converter entries. The
 * fixture registers a global file and a user file in a temporary directory, so each test controls
 * what each level holds.
 */
#include "base/ParaData.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "base/FieldType.h"
#include "base/ParaAccess.h"
#include "base/ParaContainer.h"
#include "base/ParamSection.h"
#include "base/tests/PipeTestSupport.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

using qv::test::ReadBytes;
using qv::test::WriteBytes;

// A form's stored layout: four numbers, and free entries of its controls under "Ctrl.".
class TestLayout : public CZANParaData {
  DECLARE_DYNCREATE(TestLayout)

 public:
  // Sections are named after the prefix and the key, as "[DlgKonfig.F1]" for F1 in the tests
  // below.
  TestLayout() : CZANParaData(&Table(), "DlgKonfig", kParaLevelG | kParaLevelU, kParaLevelU) {}

  int32_t left = -1;
  int32_t top = -1;
  int32_t width = -1;
  int32_t height = -1;
  std::map<std::string, std::string> controls;
  bool controlsChanged = false;

 protected:
  // Called for each key the "Ctrl." entry matches; the key keeps the case written in the file, as
  // "ctrl.7" shows.
  int ReadEntry(const char* key, const char* text, const char*) override {
    controls[key] = text;
    return 0;
  }
  // The controls are written straight into the section and text is left empty.
  int WriteEntry(CParamSection& section, const char*, CString& text) override {
    for (const auto& [key, value] : controls)
      CConfigSection::WriteString(section.GetSectionName(), key.c_str(), value.c_str(), section.GetFileName());
    text.Empty();
    return 0;
  }
  // Save writes the controls only when this answers true, since the map cannot be compared by the
  // table entries.
  bool EntryDiffers(const char*, const CZANParaData&) const override { return controlsChanged; }

 private:
  static const CzanCmdDir& Table() {
    // Width and height have the default "0" and so start at 0 when no file gives them, while left
    // and top keep -1. The last entry takes every key that starts with "Ctrl.", in any case.
    static const CzanCmdDir table{
        {"Links", TypedEntry<&TestLayout::left>(kFieldTypeLong)},
        {"Oben", TypedEntry<&TestLayout::top>(kFieldTypeLong)},
        {"Breite", TypedEntry<&TestLayout::width>(kFieldTypeLong, "0")},
        {"Hoehe", TypedEntry<&TestLayout::height>(kFieldTypeLong, "0")},
        {"Ctrl.\x10", RecordEntry()},
    };
    return table;
  }
};
IMPLEMENT_DYNCREATE(TestLayout, CZANParaData)

class ParaDataTest : public qv::test::PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    registry.SetIniFile('g', global.c_str());
    registry.SetIniFile('U', user.c_str());
  }

  // A null record fails the test, but the container's record is still returned.
  TestLayout& Load(const char* key, uint16_t mask = 0) {
    CZANParaData* record = layout.Load(key, mask);
    EXPECT_NE(record, nullptr);
    return layout.Data();
  }

  qv::test::TempDir dir;
  // These paths are initialised after dir, which is declared first, so the temporary directory
  // exists when they are built.
  std::string global = dir.Path("ZANSys.ini");
  std::string user = dir.Path("user.ini");
  CZANParaAccess registry;
  PARA<TestLayout> layout{&registry};
};

TEST_F(ParaDataTest, WithoutUserFileTheDefaultsStayAndTheLevelIsReportedOnce) {
  // A registry without files reports the missing user level once, as warning 1006 in the box.
  CZANParaAccess bare;
  PARA<TestLayout> container(&bare);
  ASSERT_NE(container.Load("Form1", kParaLevelU), nullptr);
  EXPECT_EQ(container.Data().left, -1);
  EXPECT_EQ(container.Data().width, 0);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].kind, MSG_WARNING);
  EXPECT_EQ(box.shown[0].messageId, 1006);
  EXPECT_EQ(box.shown[0].text, "F\xFCr die Ebene U ist keine INI-Datei angemeldet.");

  // Every form reads its layout: the second miss is not reported again.
  ASSERT_NE(container.Load("Form2", kParaLevelU), nullptr);
  EXPECT_EQ(box.shown.size(), 1u);
}

TEST_F(ParaDataTest, WritesOnlyWhatTheOtherLevelsDoNotGive) {
  WriteBytes(global, "[DlgKonfig.F1]\r\nLinks=10\r\n");
  WriteBytes(user, "[DlgKonfig.F1]\r\nLinks=15\r\n");
  TestLayout& record = Load("F1");
  EXPECT_EQ(record.left, 15);

  // Equal to the installation's value: the user's key goes, nothing is written for it.
  record.left = 10;
  EXPECT_EQ(layout.Save("F1", kParaLevelU), 0);
  EXPECT_EQ(ReadBytes(user), "[DlgKonfig.F1]\r\n");
  EXPECT_EQ(layout.Save("F1", kParaLevelU), 0);
  EXPECT_EQ(ReadBytes(user), "[DlgKonfig.F1]\r\n");

  record.left = 20;
  EXPECT_EQ(layout.Save("F1", kParaLevelU), 0);
  EXPECT_EQ(ReadBytes(user), "[DlgKonfig.F1]\r\nLinks=20\r\n");
  // A save to level U never touches the global file.
  EXPECT_EQ(ReadBytes(global), "[DlgKonfig.F1]\r\nLinks=10\r\n");
}

TEST_F(ParaDataTest, UnchangedRecordOfTheUserLevelAloneLeavesItsFileAlone) {
  // The file has bare line feeds, "Links = 5" with spaces, a blank line, a comment and a
  // lower-case key. An unchanged save keeps every byte. A changed save rewrites each line with
  // CRLF but keeps the layout.
  const std::string bytes = "; Layouts\n[DlgKonfig.F1]\nLinks = 5\n\nOben=7\nctrl.7=abc\n";
  WriteBytes(user, bytes);
  TestLayout& record = Load("F1", kParaLevelU);
  EXPECT_EQ(record.left, 5);
  EXPECT_EQ(layout.Save("F1", kParaLevelU), 0);
  EXPECT_EQ(ReadBytes(user), bytes);

  record.top = 8;
  EXPECT_EQ(layout.Save("F1", kParaLevelU), 0);
  EXPECT_EQ(ReadBytes(user), "; Layouts\r\n[DlgKonfig.F1]\r\nLinks = 5\r\n\r\nOben=8\r\nctrl.7=abc\r\n");
}

TEST_F(ParaDataTest, EveryEntryBitWritesAllEntriesInTableOrder) {
  WriteBytes(global, "[DlgKonfig.F1]\r\nLinks=10\r\n");
  TestLayout& record = Load("F1");
  record.controls["Ctrl.Liste"] = "3";
  // kParaEveryEntry writes each entry even where it equals a lower level, so Links=10 is written
  // as well.
  EXPECT_EQ(layout.Save("F1", kParaLevelU | kParaEveryEntry), 0);
  EXPECT_EQ(ReadBytes(user), "[DlgKonfig.F1]\r\nLinks=10\r\nOben=-1\r\nBreite=0\r\nHoehe=0\r\nCtrl.Liste=3\r\n");
}

TEST_F(ParaDataTest, KeysFindTheirEntriesWithoutCaseAndByPrefix) {
  WriteBytes(user, "[DlgKonfig.F1]\r\nLINKS=3\r\nctrl.7=abc\r\nCtrl.Liste=\"a,b\"\r\nUnbekannt=1\r\n");
  TestLayout& record = Load("F1");
  EXPECT_EQ(record.left, 3);
  // The unknown key is skipped without a warning.
  EXPECT_EQ(record.controls, (std::map<std::string, std::string>{{"ctrl.7", "abc"}, {"Ctrl.Liste", "\"a,b\""}}));
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(ParaDataTest, LoadingTheSameKeyAgainReadsNoFile) {
  WriteBytes(user, "[DlgKonfig.F1]\r\nLinks=3\r\n");
  // Loading the key already held returns the same record and reads no file; only after another key
  // is loaded does F1 read 99.
  CZANParaData* first = layout.Load("F1", 0);
  WriteBytes(user, "[DlgKonfig.F1]\r\nLinks=99\r\n");
  EXPECT_EQ(layout.Load("F1", 0), first);
  EXPECT_EQ(layout.Data().left, 3);

  ASSERT_NE(layout.Load("F2", 0), nullptr);
  EXPECT_EQ(Load("F1").left, 99);
}

TEST_F(ParaDataTest, RemoveDeletesTheSectionFromEachLevel) {
  WriteBytes(global, "[DlgKonfig.F1]\r\nLinks=1\r\n[DlgKonfig.F2]\r\nLinks=2\r\n");
  // Section names match without case, so "[dlgkonfig.f1]" in the user file is removed too.
  WriteBytes(user, "[DlgKonfig.F2]\r\nLinks=2\r\n[dlgkonfig.f1]\r\nLinks=1\r\n");
  EXPECT_EQ(layout.Remove("F1", kParaLevelG | kParaLevelU), 0);
  EXPECT_EQ(ReadBytes(global), "[DlgKonfig.F2]\r\nLinks=2\r\n");
  EXPECT_EQ(ReadBytes(user), "[DlgKonfig.F2]\r\nLinks=2\r\n");
}

TEST_F(ParaDataTest, DamagedValueIsReportedAndTheMemberKeepsItsValue) {
  struct Case {
    const char* global;
    const char* userValue;
    int32_t expectedLeft;
  };
  // Links has no default, so an unreadable value, even an empty one, is reported. The member then
  // keeps the global 10 or its own -1.
  const Case cases[] = {
      {"[DlgKonfig.F1]\r\nLinks=10\r\n", "abc", 10},
      {"", "abc", -1},
      {"", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userValue);
    WriteBytes(global, c.global);
    WriteBytes(user, std::string("[DlgKonfig.F1]\r\nBreite=abc\r\nLinks=") + c.userValue + "\r\n");
    box.shown.clear();
    TestLayout& record = Load("F1");
    EXPECT_EQ(record.left, c.expectedLeft);
    EXPECT_EQ(record.width, 0);  // with the default "0" the bad text reads as 0, silently
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].kind, MSG_WARNING);
    EXPECT_EQ(box.shown[0].text, "Eintrag Links im Abschnitt [DlgKonfig.F1] von " + user +
                                     ": Zeichenkette \"" + c.userValue + "\" passt nicht in das Format \"%ld\"");
    layout.Load("other", 0);  // the next case reads again
  }
}

TEST_F(ParaDataTest, FailedWriteIsReportedAndAnswersFailure) {
  WriteBytes(user, "[DlgKonfig.F1]\r\nLinks=1\r\n");
  TestLayout& record = Load("F1");
  // With the file read-only the save answers -1 and shows error 1003. The member keeps its new
  // value and the file its old bytes.
  chmod(user.c_str(), 0444);
  record.left = 2;
  EXPECT_EQ(layout.Save("F1", kParaLevelU), -1);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].messageId, 1003);
  EXPECT_EQ(box.shown[0].kind, MSG_ERROR);
  EXPECT_EQ(record.left, 2);
  EXPECT_EQ(ReadBytes(user), "[DlgKonfig.F1]\r\nLinks=1\r\n");
}

TEST_F(ParaDataTest, ChangedControlEntriesAreWrittenByTheRecord) {
  TestLayout& record = Load("F1");
  record.controls["Ctrl.7"] = "x";
  EXPECT_EQ(layout.Save("F1", kParaLevelU), 0);
  EXPECT_FALSE(std::filesystem::exists(user));  // nothing differs from the other levels

  record.controlsChanged = true;
  EXPECT_EQ(layout.Save("F1", kParaLevelU), 0);
  EXPECT_EQ(ReadBytes(user), "[DlgKonfig.F1]\r\nCtrl.7=x\r\n");
}

TEST_F(ParaDataTest, ContainersAttachedToTheRegistryShareOneRecord) {
  WriteBytes(user, "[DlgKonfig.F1]\r\nLinks=4\r\n[DlgKonfig.F3]\r\n");
  WriteBytes(global, "[DlgKonfig.F2]\r\n[dlgkonfig.f1]\r\n");
  PARA<TestLayout> first(&registry), second(&registry);
  EXPECT_EQ(registry.Attach(first, "F1", 0), 0);
  // A null key attaches the second container to the record already loaded for F1.
  EXPECT_EQ(registry.Attach(second, nullptr, 0), 0);
  EXPECT_EQ(&first.Data(), &second.Data());
  EXPECT_EQ(second.Data().left, 4);

  CStringArray keys;
  // Keys come from every "DlgKonfig." section, global file first, spelled as they first occur:
  // "f1" from the global file, with the user's "F1" not repeated.
  EXPECT_EQ(first.Data().ListEntries(registry, keys, 0), 0);
  ASSERT_EQ(keys.GetSize(), 3);
  EXPECT_EQ(keys[0], "F2");
  EXPECT_EQ(keys[1], "f1");
  EXPECT_EQ(keys[2], "F3");
}

// A title kept as an object, a colour converted by functions and a name with separators.
class TitleValue : public CParaValue {
 public:
  void SetFromText(const char* text, const char*) override { text_ = text; }
  CString GetText() const override { return text_; }
  bool Differs(const CParaValue& other) const override {
    return text_ != static_cast<const TitleValue&>(other).text_;
  }
  CString text_;
};

// Text starting with 'r' reads as 1 and anything else as 2; 1 writes "rot" and other values write
// "blau"; the comparison is with the baseline record's member.
const ParaConverter kColour{
    [](const char* text, const char*, void* member) { *static_cast<int*>(member) = text[0] == 'r' ? 1 : 2; },
    [](const void* member, const char*, CString& text) {
      text = *static_cast<const int*>(member) == 1 ? "rot" : "blau";
      return 0;
    },
    [](const void* member, const char*, const void* baseline) {
      return *static_cast<const int*>(member) != *static_cast<const int*>(baseline);
    },
};

class TestTitles : public CZANParaData {
  DECLARE_DYNCREATE(TestTitles)

 public:
  // With a null key the section is named "[Titel]" itself, as the file below shows.
  TestTitles() : CZANParaData(&Table(), "Titel", kParaLevelU, kParaLevelU) {}
  TitleValue title;
  int colour = 0;
  CString name;

 private:
  static const CzanCmdDir& Table() {
    static const CzanCmdDir table{
        {"Titel", ObjectEntry<&TestTitles::title>("Ohne")},
        {"Farbe", ConvertedEntry<&TestTitles::colour>(kColour)},
        {"Name", TypedEntry<&TestTitles::name>(kFieldTypeString)},
    };
    return table;
  }
};
IMPLEMENT_DYNCREATE(TestTitles, CZANParaData)

TEST_F(ParaDataTest, UnchangedObjectEntriesKeepTheirKeysAndTextsAreQuoted) {
  WriteBytes(user, "[Titel]\r\nTitel=Haupt\r\nFarbe=rot\r\n");
  PARA<TestTitles> titles(&registry);
  ASSERT_NE(titles.Load(nullptr, 0), nullptr);
  TestTitles& record = titles.Data();
  EXPECT_EQ(record.title.text_, "Haupt");
  EXPECT_EQ(record.colour, 1);

  // The user level compares with itself: equal entries keep their keys.
  EXPECT_EQ(titles.Save(nullptr, 0), 0);
  EXPECT_EQ(ReadBytes(user), "[Titel]\r\nTitel=Haupt\r\nFarbe=rot\r\n");

  record.colour = 2;
  record.name = "\"Bau\" Meier, Nord";  // read twice as quoted, it would lose its quotes
  EXPECT_EQ(titles.Save(nullptr, 0), 0);
  // Name is quoted with its inner quotes escaped by backslashes, and Farbe is rewritten through
  // the converter.
  EXPECT_EQ(ReadBytes(user), "[Titel]\r\nTitel=Haupt\r\nFarbe=blau\r\nName=\"\\\"Bau\\\" Meier, Nord\"\r\n");
  // Loading another key first makes the next Load read the file again, so the quoted name is shown
  // to read back unchanged.
  ASSERT_NE(titles.Load("x", 0), nullptr);
  ASSERT_NE(titles.Load(nullptr, 0), nullptr);
  EXPECT_EQ(titles.Data().name, "\"Bau\" Meier, Nord");
}

}  // namespace
