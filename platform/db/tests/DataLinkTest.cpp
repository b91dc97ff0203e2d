/*
 * Tests data-link files as raw bytes: UTF-16LE with a BOM, UTF-8 with a BOM, or plain text.
 * ParseDataLink must take the provider, the data source and the remaining keys from the first key
 * line after any header and comment lines. AppendCurrentLanguage must add the language key once,
 * in the file's own encoding, and leave alone a file that already names a language. ReadDataLink
 * must still read a file after that append. A temporary folder holds each written file.
 */
#include "platform/db/DataLink.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/tests/TestDatabase.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv {
namespace {

// Writes each 16-bit unit low byte first, with no BOM; callers put "\xFF\xFE" in front when the
// case needs one.
std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// A typical file: a header line, a comment line and one key line, each ending in CR LF.
const std::u16string kStandardFile =
    u"[oledb]\r\n; Die folgende Zeile nennt die Datenbank\r\nProvider=SQLite;Data Source=office.db\r\n";

// A data source holding a character 1252 lacks comes back with an escape in dataSource and the
// true name in dataSourceUtf8. The third case shows several rules: keys in any case, trimmed
// blanks, a quoted value keeping its ';', a doubled quote read as one, empty pairs skipped and a
// second key line ignored.
TEST(DataLink, ParsesTheInitStringAfterHeaderAndComments) {
  const struct {
    std::string bytes;
    std::string provider, dataSource;
    std::vector<std::pair<std::string, std::string>> otherKeys;
  } cases[] = {
      {"\xFF\xFE" + Utf16Le(kStandardFile), "SQLite", "office.db", {}},
      {"\xFF\xFE" + Utf16Le(u"[oledb]\r\nProvider=SQLite;Data Source=B\u00fcro\u03b1.db"), "SQLite",
       std::string("Büro\\u03b1.db"_cp), {}},
      {"\xEF\xBB\xBF\r\n[OLEDB]\r\n\r\n;x\r\n  provider = SQLite ; DATA SOURCE=\"C:\\Daten\\a;b.db\" ;;User ID=meier;"
       "Password=\"ge\"\"heim\"\r\nProvider=Other\r\n",
       "SQLite", "C:\\Daten\\a;b.db", {{"User ID", "meier"}, {"Password", "ge\"heim"}}},
      {"Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=QV;Data Source=server\\inst\n", "SQLOLEDB.1",
       "server\\inst", {{"Integrated Security", "SSPI"}, {"Initial Catalog", "QV"}}},
      {"Data Source=x.db", "", "x.db", {}},
  };
  for (const auto& c : cases) {
    const auto link = ParseDataLink(c.bytes);
    ASSERT_TRUE(link) << c.bytes;
    // The UTF-8 form equals the converted 1252 form exactly when the expected 1252 text holds no
    // escape.
    EXPECT_EQ(Cp1252ToUtf8(link->dataSource) == link->dataSourceUtf8, c.dataSource.find("\\u") == std::string::npos);
    EXPECT_EQ(link->provider, c.provider) << c.bytes;
    EXPECT_EQ(link->dataSource, c.dataSource) << c.bytes;
    EXPECT_EQ(link->otherKeys, c.otherKeys) << c.bytes;
  }
  // Input with no key line (empty, comments only, or a header only in UTF-16) gives no link at
  // all.
  for (const std::string& bytes : {std::string(), std::string("[oledb]\r\n; nur Kommentar\r\n\r\n"),
                                  "\xFF\xFE" + Utf16Le(u"[oledb]\r\n")})
    EXPECT_FALSE(ParseDataLink(bytes)) << bytes;
}

// Each case appends twice: the first call puts the key at the end in the file's encoding, and the
// second must leave every byte as it was. An empty file becomes UTF-16 with a BOM.
TEST(DataLink, AppendsTheLanguageOnceInTheFilesEncoding) {
  test::TempDir folder;
  const std::string utf16 = "\xFF\xFE" + Utf16Le(kStandardFile);
  const std::string utf8 = "[oledb]\nProvider=SQLite;Data Source=office.db";
  const struct {
    std::string before, after;
  } cases[] = {
      {utf16, utf16 + Utf16Le(u";Current Language=German")},
      {utf8, utf8 + ";Current Language=German"},
      {"", "\xFF\xFE" + Utf16Le(u";Current Language=German")},
  };
  for (const auto& c : cases) {
    const std::string path = folder.Path("quovel.udl");
    test::WriteBytes(path, c.before);
    EXPECT_TRUE(AppendCurrentLanguage(path));
    EXPECT_EQ(test::ReadBytes(path), c.after);
    EXPECT_TRUE(AppendCurrentLanguage(path));
    EXPECT_EQ(test::ReadBytes(path), c.after);  // byte for byte unchanged
  }

  // A file that already names a language, even another one, is left unchanged while the call still
  // reports success.
  const std::string english = "\xFF\xFE" + Utf16Le(u"Provider=SQLite;Data Source=a.db;Current Language=English");
  test::WriteBytes(folder.Path("english.udl"), english);
  EXPECT_TRUE(AppendCurrentLanguage(folder.Path("english.udl")));
  EXPECT_EQ(test::ReadBytes(folder.Path("english.udl")), english);

  // A missing file is a failure, and the append must not create it.
  EXPECT_FALSE(AppendCurrentLanguage(folder.Path("fehlt.udl")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("fehlt.udl")));
}

// A stray last byte, an open quote (also before the blanks and CR the reader trims) and a
// key in other case must not let the append change the keys or make the file grow at
// every start.
TEST(DataLink, AppendingKeepsTheKeysOfDamagedFiles) {
  // Each damaged file gets three simulated program starts. The file must settle after the first
  // append and keep reading "office.db" as its data source. In the UTF-16 cases, a stray odd byte
  // is dropped, an open quote is closed right after the text, and trimmed blanks and CR are moved
  // behind the new key.
  test::TempDir folder;
  const std::string path = folder.Path("quovel.udl");
  const std::string language = Utf16Le(u";Current Language=German");
  const struct {
    std::string before, after;
  } cases[] = {
      {"\xFF\xFE" + Utf16Le(kStandardFile) + "\x0D", "\xFF\xFE" + Utf16Le(kStandardFile) + language},
      {"\xFF\xFE" + Utf16Le(u"Provider=SQLite;Data Source=\"office.db"),
       "\xFF\xFE" + Utf16Le(u"Provider=SQLite;Data Source=\"office.db\"") + language},
      {"\xFF\xFE" + Utf16Le(u"Provider=SQLite;Data Source=\"office.db \r"),
       "\xFF\xFE" + Utf16Le(u"Provider=SQLite;Data Source=\"office.db\"") + language + Utf16Le(u" \r")},
      {"\xFF\xFE" + Utf16Le(u"Provider=SQLite;Data Source=office.db;current language=English"),
       "\xFF\xFE" + Utf16Le(u"Provider=SQLite;Data Source=office.db;current language=English")},
  };
  for (const auto& c : cases) {
    test::WriteBytes(path, c.before);
    for (int start = 1; start <= 3; ++start) {
      EXPECT_TRUE(AppendCurrentLanguage(path));
      EXPECT_EQ(test::ReadBytes(path), c.after) << start;
      const auto link = ReadDataLink(path);
      ASSERT_TRUE(link);
      EXPECT_EQ(link->dataSource, "office.db");
    }
  }
}

// Both a UTF-16 file with a header and a plain one-line file must give the same provider and data
// source once the language has been appended.
TEST(DataLink, ReadsTheFileAfterTheLanguageWasAppended) {
  test::TempDir folder;
  const std::string path = folder.Path("quovel.udl");
  for (const std::string& before : {"\xFF\xFE" + Utf16Le(kStandardFile), std::string("Provider=SQLite;Data Source=office.db")}) {
    test::WriteBytes(path, before);
    ASSERT_TRUE(AppendCurrentLanguage(path));
    const auto link = ReadDataLink(path);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->provider, "SQLite");
    EXPECT_EQ(link->dataSource, "office.db");
  }
  EXPECT_FALSE(ReadDataLink(folder.Path("fehlt.udl")));
}

}  // namespace
}  // namespace qv
