/*
 * Tests CConfigSection, which reads one INI section into entries. Entries are then looked up by
 * key without case, by index or by comma field, or walked with a callback. Static members list
 * sections and write keys or whole sections. Errors reach the user as message boxes recorded by
 * PipeTest, and a failed write also throws WriteError.
 */
#include "base/ConfigSection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

class ConfigSectionTest : public qv::test::PipeTest {
 protected:
  std::string WriteIni(std::string_view bytes) {
    qv::test::WriteBytes(file, bytes);
    return file;
  }

  qv::test::TempDir dir;
  std::string file = dir.Path("test.ini");
};

TEST_F(ConfigSectionTest, SectionTooLongForTheBufferReadsEmptyAndIsReportedOnce) {
  std::string bytes = "[Lang]\r\n";
  // 400 entries of about 95 characters each pass the 32767-character limit for one section.
  for (int i = 0; i < 400; ++i) bytes += "Schluessel" + std::to_string(i) + "=" + std::string(80, 'x') + "\r\n";
  bytes += "[Kurz]\r\nA=1\r\n";
  WriteIni(bytes);

  CConfigSection section(file.c_str());
  // A section that is too long reads as empty, and exactly one error box with id 1000 names the
  // section and file.
  EXPECT_FALSE(section.Read("Lang"));
  EXPECT_EQ(section.GetCount(), 0);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].kind, MSG_ERROR);
  EXPECT_EQ(box.shown[0].messageId, 1000);
  EXPECT_EQ(box.shown[0].text, "Der Abschnitt [Lang] in " + file +
                                   " ist zu lang (mehr als 32767 Zeichen) und wird nicht gelesen.");

  // The failure does not stick: the next section reads, and its key is found without case and adds
  // no box.
  EXPECT_TRUE(section.Read("Kurz"));
  EXPECT_STREQ(section.GetValue("a"), "1");
  EXPECT_EQ(box.shown.size(), 1u);
}

TEST_F(ConfigSectionTest, ValuesByKeyWithoutCaseAndAfterFields) {
  // "Ohne" has no "=" but still counts as the fourth entry. The blank before "=" in "Key =v" is
  // not part of the key.
  WriteIni("[S]\r\nKey =v\r\nLISTE=a,b\r\nText=\"a,b\"\r\nOhne\r\n");
  CConfigSection section(file.c_str());
  ASSERT_TRUE(section.Read("s"));
  EXPECT_EQ(section.GetCount(), 4);

  struct Case {
    const char* key;
    int n;
    const char* expected;  // null: none
  };
  // The second member picks a comma field of the value. A quoted "a,b" is one field with its
  // quotes kept, so field 1 of Text is missing, and an entry without "=" has no value.
  const Case cases[] = {
      {"key", 0, "v"},       {"KEY", 0, "v"},          {"Liste", 1, "b"},   {"liste", 2, nullptr},
      {"text", 1, nullptr},  {"text", 0, "\"a,b\""},   {"Ohne", 0, nullptr}, {"Fehlt", 0, nullptr},
  };
  for (const Case& c : cases) {
    const char* value = section.GetValue(c.key, c.n);
    if (!c.expected)
      EXPECT_EQ(value, nullptr) << c.key << " " << c.n;
    else
      EXPECT_STREQ(value, c.expected) << c.key << " " << c.n;
  }

  CString key;
  EXPECT_TRUE(section.GetKeyAt(0, key));
  EXPECT_EQ(key, "Key");
  // GetKeyAt answers false both for an entry without "=" and for an index past the end.
  EXPECT_FALSE(section.GetKeyAt(3, key));  // no "="
  EXPECT_FALSE(section.GetKeyAt(4, key));
  EXPECT_STREQ(section.GetValueAt(1, 1), "b");
  EXPECT_EQ(section.GetValueAt(4), nullptr);

  std::vector<std::string> seen;
  EXPECT_EQ(section.ForEachEntry([&](const CString& k, const char* value) {
    seen.push_back(std::string(k) + "|" + value);
    // A nonzero answer from the callback ends the walk and becomes ForEachEntry's answer, so the
    // walk stops after Text.
    return k == "Text" ? -1 : 0;
  }),
            -1);
  EXPECT_EQ(seen, (std::vector<std::string>{"Key|v", "LISTE|a,b", "Text|\"a,b\""}));
}

TEST_F(ConfigSectionTest, MissingFileOrSectionReadsEmpty) {
  CConfigSection section(dir.Path("fehlt.ini").c_str());
  EXPECT_FALSE(section.Read("S"));
  EXPECT_EQ(section.GetValue("a"), nullptr);
  // With no entries ForEachEntry answers 1, and a missing file raises no box.
  EXPECT_EQ(section.ForEachEntry([](const CString&, const char*) { return 0; }), 1);
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(ConfigSectionTest, ListSectionsWithAndWithoutPrefix) {
  // Only names that start with the prefix, without case, followed by a dot and a non-empty rest
  // are listed. Leading blanks and a note after "]" are allowed. The rest keeps its own case,
  // while "DlgKonfig." and "DlgKonfigZ.z" are left out.
  WriteIni("[DlgKonfig.x]\r\nA=1\r\n  [dlgkonfig.Y] ; note\r\n[DlgKonfig.]\r\n[Other.x]\r\n[DlgKonfigZ.z]\r\n");
  CConfigSection section(file.c_str());
  CStringArray names;
  section.ListSections(names, "DlgKonfig");
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_EQ(names[0], "x");
  EXPECT_EQ(names[1], "Y");

  // Without a prefix all five sections are listed, and the array is refilled rather than added to.
  section.ListSections(names);
  EXPECT_EQ(names.GetSize(), 5);

  // A third argument reads another file, and a missing one leaves the list empty.
  section.ListSections(names, "DlgKonfig", dir.Path("fehlt.ini").c_str());
  EXPECT_EQ(names.GetSize(), 0);
}

TEST_F(ConfigSectionTest, FailedWriteThrowsWithTheSystemErrorAndIsReportedAs1003) {
  WriteIni("[S]\r\nA=1\r\n");
  // A read-only file makes every write fail with EACCES.
  chmod(file.c_str(), 0444);
  try {
    CConfigSection::WriteString("S", "A", "2", file.c_str());
    FAIL() << "no error";
  } catch (const CConfigSection::WriteError& error) {
    EXPECT_EQ(error.GetOperation(), "Eintrag schreiben");
    EXPECT_EQ(error.GetSystemError(), EACCES);
  }
  // The failed DeleteSection reports rather than throws. The single box with id 1003 comes from it
  // alone, so the thrown WriteString raised none. The file stays unchanged.
  CConfigSection::DeleteSection("S", file.c_str());
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].messageId, 1003);
  EXPECT_EQ(box.shown[0].text, "Fehler beim Schreiben des Abschnitts [S] in " + file + ":\n" + strerror(EACCES));
  EXPECT_EQ(qv::test::ReadBytes(file), "[S]\r\nA=1\r\n");
}

TEST_F(ConfigSectionTest, WritesKeysAndSections) {
  WriteIni("[S]\r\nA=1\r\n");
  CConfigSection::WriteString("S", "B", "2", file.c_str());
  CConfigSection::WriteString("S", "A", nullptr, file.c_str());
  // A null value deletes the key. WriteSection takes key=value pairs, each closed by a NUL, and
  // replaces or adds the section.
  CConfigSection::WriteSection("T", "x=1\0y=2\0", file.c_str());
  EXPECT_EQ(qv::test::ReadBytes(file), "[S]\r\nB=2\r\n[T]\r\nx=1\r\ny=2\r\n");
}

}  // namespace
