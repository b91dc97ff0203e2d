/*
 * Tests how the program opens its database from a path. The path may be a data-link file, given by
 * its own path or found by name in a share folder. The link is UTF-16 text with an [oledb] section
 * and an init string, naming either a SQLite file beside it or a PostgreSQL server. The fixture
 * swaps the process-end hook for one that throws, so a fatal end becomes an exit code that Open
 * returns instead of ending the test run. Each test compares the messages the box sink received
 * with the exact German texts. The last test runs in child processes to check that the
 * process-wide session is opened at most once.
 */
#include "data/DataSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Fatal.h"
#include "base/tests/PipeTestSupport.h"
#include "data/DataStrings.h"
#include "platform/db/DataLink.h"
#include "platform/db/PgDataLink.h"
#include "platform/db/tests/PgCluster.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv {
namespace {

// Carries the exit code the fatal path would have ended the process with, so Open can catch it and
// the test can go on.
struct ProcessEnded {
  int exitCode;
};

// Writes each UTF-16 code unit as its low byte then its high byte, after the little-endian
// byte-order mark FF FE; u"A" gives FF FE 41 00.
std::string Utf16Le(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Assembles a whole data-link file: the [oledb] header, a comment line and the init string, each
// ended with CR LF, all encoded by Utf16Le.
std::string DataLinkFile(std::u16string_view initString) {
  return Utf16Le(u"[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" + std::u16string(initString) +
                 u"\r\n");
}

// The SQLite link most tests write, with a data source relative to the folder the link sits in.
const std::string kStandardLink = DataLinkFile(u"Provider=SQLite;Data Source=office.db");

// The cannot-open message names the link's path, not the database file's. The _cp literal gives
// the umlaut as a code page 1252 byte, as the sink receives it.
std::string CannotOpenText(const std::string& path) {
  return "Datenbank " + path + std::string(" konnte nicht geöffnet werden"_cp);
}

// Opens with a share folder of the test's own; a fatal end throws ProcessEnded.
class DataSourceTest : public test::PipeTest {
 protected:
  // A firm row is inserted so OnOfficeDatabase can tell this database from the empty one a test
  // creates in the share folder. The session opened here is separate from the one under test and
  // is released at the end of SetUp.
  void SetUp() override {
    PipeTest::SetUp();
    RegisterDataStrings();
    // Without this hook a fatal end would exit the whole test process.
    SetProcessEndHook([](int exitCode) { throw ProcessEnded{exitCode}; });
    test::CreateOfficeDatabase(office.Path("office.db"));
    std::vector<DbError> errors;
    auto db = SqliteSession::Open(office.Path("office.db"), errors);
    ASSERT_TRUE(db && db->Execute("INSERT INTO QVFirma (Kurzname) VALUES ('Vermessung Nord')"));
  }
  void TearDown() override {
    // Puts back a hook that really exits, so later tests in the same process do not meet a
    // throwing hook.
    SetProcessEndHook([](int exitCode) { std::exit(exitCode); });
    PipeTest::TearDown();
  }

  // 0 when a session was opened, else the exit code of the fatal end.
  int Open(std::string_view path) {
    // A null session without a fatal end gives -1, which no test expects. Each call replaces the
    // previous session, which the unique_ptr releases.
    try {
      session = OpenDatabaseSession(path, share.Path());
      return session ? 0 : -1;
    } catch (const ProcessEnded& ended) {
      return ended.exitCode;
    }
  }

  // Whether the session is on the office's database.
  bool OnOfficeDatabase() const {
    // Needs an open session. Only the exact one-row result from SetUp counts, so a fresh database
    // from CreateOfficeDatabase compares false.
    const auto result = session->Execute("SELECT Kurzname FROM QVFirma");
    return result && result->rows == std::vector<std::vector<std::string>>{{"Vermessung Nord"}};
  }

  // Unlike an error filter, every packet must be an error here, so any other kind of message fails
  // the test.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls) {
      EXPECT_EQ(packet.kind, MSG_ERROR);
      texts.emplace_back(packet.text);
    }
    return texts;
  }

  test::TempDir share;   // "$P"
  test::TempDir office;  // the office's folder with office.db
  std::unique_ptr<DbSession> session;
};

// A link opened by its path gets a language key appended on the first start and is left alone on
// the second, so the key is added only once.
TEST_F(DataSourceTest, DataLinkFileGivenByPathOpensTheDatabaseBesideIt) {
  const std::string link = office.Path("quovel.udl");
  test::WriteBytes(link, kStandardLink);

  ASSERT_EQ(Open(link), 0);
  EXPECT_TRUE(OnOfficeDatabase());
  // substr(2) drops the byte-order mark that Utf16Le always prepends, since the key continues the
  // file's existing UTF-16 text.
  const std::string appended = kStandardLink + Utf16Le(u";Current Language=German").substr(2);
  EXPECT_EQ(test::ReadBytes(link), appended);

  ASSERT_EQ(Open(link), 0);
  EXPECT_TRUE(OnOfficeDatabase());
  EXPECT_EQ(test::ReadBytes(link), appended);
  EXPECT_TRUE(Shown().empty());
}

// The odd length leaves one byte that is not a whole UTF-16 unit. The size taken after the first
// start must stay the same over nine further starts, so nothing is appended again.
TEST_F(DataSourceTest, OddLengthDataLinkFileOpensOfficeDbAtEveryStartAndStopsGrowing) {
  const std::string link = office.Path("quovel.udl");
  test::WriteBytes(link, kStandardLink + "\x0D");  // a stray last byte
  ASSERT_EQ(Open(link), 0);
  EXPECT_TRUE(OnOfficeDatabase());
  const auto size = std::filesystem::file_size(link);
  for (int start = 2; start <= 10; ++start) {
    ASSERT_EQ(Open(link), 0) << start;
    EXPECT_TRUE(OnOfficeDatabase()) << start;
    EXPECT_EQ(std::filesystem::file_size(link), size) << start;
  }
  // Even with the stray byte, the data source is read back as office.db.
  EXPECT_EQ(ReadDataLink(link)->dataSource, "office.db");

  // A last value whose quote was never closed still names office.db.
  test::WriteBytes(link, Utf16Le(u"[oledb]\r\nProvider=SQLite;Data Source=\"office.db"));
  for (int start = 1; start <= 2; ++start) {
    ASSERT_EQ(Open(link), 0) << start;
    EXPECT_TRUE(OnOfficeDatabase()) << start;
  }
  EXPECT_EQ(ReadDataLink(link)->dataSource, "office.db");
  EXPECT_TRUE(Shown().empty());
}

TEST_F(DataSourceTest, DataSourceOutsideCodePage1252OpensTheFileOfThatName) {
  const std::string name = "B\xC3\xBCro\xCE\xB1.db";  // "Büroα.db" as the file system spells it
  // The copy is the only file under the non-1252 name, so a successful open must have reached
  // exactly that name.
  std::filesystem::copy_file(office.Path("office.db"), office.Path(name));
  const std::string link = office.Path("quovel.udl");
  test::WriteBytes(link, DataLinkFile(u"Provider=SQLite;Data Source=B\u00fcro\u03b1.db"));
  ASSERT_EQ(Open(link), 0);
  EXPECT_TRUE(OnOfficeDatabase());

  // A name that only differs in a character 1252 lacks is another file.
  test::WriteBytes(link, DataLinkFile(u"Provider=SQLite;Data Source=B\u00fcro\u03b2.db"));
  // 99 with only the cannot-open message shows the second name was not folded onto the existing
  // file.
  EXPECT_EQ(Open(link), 99);
  EXPECT_EQ(Shown(), std::vector<std::string>{CannotOpenText(link)});
}

// The share folder's office.db is fresh and has no firm row. So OnOfficeDatabase is true only for
// alt.udl, whose data source is the absolute path of the office folder's database.
TEST_F(DataSourceTest, DataLinkFileInTheShareFolderIsNeverChanged) {
  test::CreateOfficeDatabase(share.Path("office.db"));
  test::WriteBytes(share.Path("quovel.udl"), kStandardLink);
  test::WriteBytes(share.Path("quovel"), kStandardLink);
  // The absolute path is converted from code page 1252 to UTF-16 before it goes into the link.
  const std::string alt = DataLinkFile(u"Provider=SQLite;Data Source=" + Cp1252ToUtf16(office.Path("office.db")));
  test::WriteBytes(share.Path("alt.udl"), alt);

  // Found by name in the share folder, without case, without an extension, or given by its path there.
  for (const std::string& path : {std::string("quovel.udl"), std::string("QUOVEL.Udl"), std::string("quovel"),
                                  share.Path("quovel.udl"), std::string("alt.udl")}) {
    ASSERT_EQ(Open(path), 0) << path;
    EXPECT_EQ(OnOfficeDatabase(), path == "alt.udl") << path;
  }
  // Unlike a link opened from the office folder, no language key was appended to any share-folder
  // file.
  EXPECT_EQ(test::ReadBytes(share.Path("quovel.udl")), kStandardLink);
  EXPECT_EQ(test::ReadBytes(share.Path("quovel")), kStandardLink);
  EXPECT_EQ(test::ReadBytes(share.Path("alt.udl")), alt);
  EXPECT_TRUE(Shown().empty());
}

// QV_DRIVE_Q maps the drive letter to the office folder. The link is single-byte text without a
// BOM, with a lower-case provider and an upper-case file name, and still reaches the office
// database.
TEST_F(DataSourceTest, DataSourceOnADriveGoesThroughItsMapping) {
  const test::ScopedEnv drive("QV_DRIVE_Q", office.Path());
  const std::string link = office.Path("q.udl");
  test::WriteBytes(link, "[oledb]\r\nProvider=sqlite;Data Source=Q:\\OFFICE.DB");
  ASSERT_EQ(Open(link), 0);
  EXPECT_TRUE(OnOfficeDatabase());
}

// Each case ends with 99 and exactly two messages: the installation problem naming the provider,
// then the cannot-open text. The .ACCDB and .mdb files report the provider implied by their
// extension, and a link without a Provider key reports an empty name.
TEST_F(DataSourceTest, ProvidersThatDoNotExistHereEndTheProgram) {
  test::WriteBytes(office.Path("x.ACCDB"), "");
  test::WriteBytes(office.Path("x.mdb"), "");
  test::WriteBytes(office.Path("sql.udl"), DataLinkFile(u"Provider=SQLOLEDB.1;Integrated Security=SSPI;"
                                                         u"Initial Catalog=QV;Data Source=server"));
  test::WriteBytes(office.Path("odbc.udl"), DataLinkFile(u"Provider=MSDASQL.1;Data Source=server;User ID=meier;"
                                                        u"Password=geheim;Initial Catalog=QV"));
  test::WriteBytes(office.Path("none.udl"), DataLinkFile(u"Data Source=office.db"));

  const struct {
    std::string path;
    std::string provider;
  } cases[] = {
      {office.Path("sql.udl"), "SQLOLEDB.1"},
      {office.Path("x.ACCDB"), "Microsoft.ACE.OLEDB.12.0"},
      {office.Path("x.mdb"), "Microsoft.Jet.OLEDB.4.0"},
      {office.Path("odbc.udl"), "MSDASQL.1"},
      {office.Path("none.udl"), ""},
  };
  for (const auto& c : cases) {
    // Cleared so each case's Shown and size checks see only that case's messages.
    box.calls.clear();
    EXPECT_EQ(Open(c.path), 99) << c.path;
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "Datenbankinstallationsproblem: Kann OLE-DB Provider (" + c.provider + ") nicht starten.",
                           CannotOpenText(c.path)}))
        << c.path;
    ASSERT_EQ(box.calls.size(), 2u);
    // Only the first message, the installation problem, is checked for its id.
    EXPECT_EQ(box.calls[0].messageId, 209);
    // The ODBC link holds a password, and no shown text may contain it.
    for (const std::string& text : Shown()) EXPECT_EQ(text.find("geheim"), std::string::npos) << text;
  }
}

// A missing database file, a file that is not a database and an empty data source each give only
// the cannot-open text. A link that cannot be found gives "UDL-Datei … nicht gefunden"; this
// includes a bare name, because this test's share folder is empty. A missing database file given
// directly gives "<path> nicht gefunden".
TEST_F(DataSourceTest, MissingFilesEndTheProgramWithTheirOwnMessage) {
  test::WriteBytes(office.Path("fehlt.udl"), DataLinkFile(u"Provider=SQLite;Data Source=fehlt.db"));
  test::WriteBytes(office.Path("kaputt.db"), "keine Datenbank");
  test::WriteBytes(office.Path("kaputt.udl"), DataLinkFile(u"Provider=SQLite;Data Source=kaputt.db"));
  test::WriteBytes(office.Path("leer.udl"), DataLinkFile(u"Provider=SQLite;Data Source="));

  const struct {
    std::string path;
    std::string text;
  } cases[] = {
      {office.Path("fehlt.udl"), CannotOpenText(office.Path("fehlt.udl"))},
      {office.Path("kaputt.udl"), CannotOpenText(office.Path("kaputt.udl"))},
      {office.Path("leer.udl"), CannotOpenText(office.Path("leer.udl"))},
      {"quovel.udl", "UDL-Datei quovel.udl nicht gefunden"},
      {office.Path("nicht.udl"), "UDL-Datei " + office.Path("nicht.udl") + " nicht gefunden"},
      {office.Path("x.accdb"), office.Path("x.accdb") + " nicht gefunden"},
  };
  for (const auto& c : cases) {
    box.calls.clear();
    EXPECT_EQ(Open(c.path), 99) << c.path;
    EXPECT_EQ(Shown(), std::vector<std::string>{c.text}) << c.path;
  }
  // The database is never created.
  EXPECT_FALSE(std::filesystem::exists(office.Path("fehlt.db")));
}

// A data link naming a PostgreSQL server: the password rule, the keys it may carry, and
// the fatal end when no server answers.
class PostgresDataLinkTest : public DataSourceTest {
 protected:
  // Writes a single-byte link ending in CR LF and sets exactly the given permission bits, on which
  // the password rule depends.
  std::string WriteLink(const std::string& initString, std::filesystem::perms mode) {
    const std::string link = office.Path("server.udl");
    test::WriteBytes(link, "[oledb]\r\n" + initString + "\r\n");
    std::filesystem::permissions(link, mode);
    return link;
  }
  // Builds an init string for the cluster's socket folder, a newly created office database and the
  // cluster's password user, with a quoted Extended Properties value.
  static std::string PasswordLink(const test::PgCluster& cluster) {
    return "Provider=PostgreSQL;Data Source=" + cluster.SocketFolder() + ";Initial Catalog=" +
           const_cast<test::PgCluster&>(cluster).CreateOfficeDatabase() + ";User ID=" + test::PgCluster::kPasswordUser +
           ";Password=" + std::string(test::PgCluster::kPassword) + ";Extended Properties=\"application_name=quovel\"";
  }
  // No message shown so far may contain the cluster's password.
  void ExpectNoPassword() const {
    for (const std::string& text : Shown()) EXPECT_EQ(text.find(test::PgCluster::kPassword), std::string::npos) << text;
  }
};

// Mode 0644 lets group and others read the file, so a link holding a password is refused with a
// message naming the mode, then the cannot-open text. After narrowing the same file to 0600 it
// opens and can query.
TEST_F(PostgresDataLinkTest, PasswordIsReadOnlyFromAFileOnlyItsOwnerCanRead) {
  QV_REQUIRE_PG_CLUSTER();
  using std::filesystem::perms;
  const std::string link = WriteLink(PasswordLink(*test::PgCluster::Get()), perms::owner_read | perms::owner_write |
                                                                                 perms::group_read | perms::others_read);
  EXPECT_EQ(Open(link), 99);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[0], "UDL-Datei " + link +
                            std::string(" enthält ein Kennwort und ist nicht nur für ihren Besitzer lesbar (Modus 0644)"_cp));
  EXPECT_EQ(Shown()[1], CannotOpenText(link));
  ExpectNoPassword();

  box.calls.clear();
  std::filesystem::permissions(link, perms::owner_read | perms::owner_write);
  ASSERT_EQ(Open(link), 0);
  EXPECT_TRUE(session->Execute("SELECT count(*) FROM QVFirma"));
  EXPECT_TRUE(Shown().empty());
}

// The link is readable by its owner only, so the password rule passes and the failure comes from
// the server. Connecting directly with the keys parsed from the file then shows that the session's
// own error text leaves the wrong password out too.
TEST_F(PostgresDataLinkTest, AWrongPasswordFailsWithoutShowingIt) {
  QV_REQUIRE_PG_CLUSTER();
  std::string init = PasswordLink(*test::PgCluster::Get());
  init.replace(init.find(test::PgCluster::kPassword), test::PgCluster::kPassword.size(), "falsch-0815");
  const std::string link = WriteLink(init, std::filesystem::perms::owner_read);
  EXPECT_EQ(Open(link), 99);
  EXPECT_EQ(Shown(), std::vector<std::string>{CannotOpenText(link)});
  std::vector<DbError> errors;
  // std::get throws if the link was refused instead of yielding connection keys.
  auto keys = std::get<PgConnectionKeys>(PgKeysFromDataLink(*ParseDataLink(test::ReadBytes(link)), link));
  EXPECT_FALSE(PgSession::Connect(keys, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].message.find("falsch-0815"), std::string::npos) << errors[0].message;
}

// No cluster is needed: the office folder holds no server socket, so the connect fails and the
// program ends through the usual cannot-open path.
TEST_F(PostgresDataLinkTest, NoServerAtTheSocketEndsThroughTheFatalPathWith99) {
  const std::string link = WriteLink("Provider=PostgreSQL;Data Source=" + office.Path() + ";Initial Catalog=office",
                                     std::filesystem::perms::owner_read);
  EXPECT_EQ(Open(link), 99);
  EXPECT_EQ(Shown(), std::vector<std::string>{CannotOpenText(link)});
}

// Data Source becomes host, with a trailing :number split off as port. Initial Catalog becomes
// dbname and User ID becomes user. The "; "-separated pairs inside Extended Properties are added
// as keys, and Current Language adds nothing. A link naming passfile or hostaddr is refused with a
// message containing "nicht erlaubt".
TEST(PostgresDataLinkKeys, DataSourceCatalogueUserAndOnlyListedExtendedProperties) {
  const struct {
    std::string_view init;
    PgConnectionKeys keys;  // empty: refused
  } cases[] = {
      {"Provider=PostgreSQL;Data Source=db.buero:5433;Initial Catalog=office;User ID=vermessung",
       {{"port", "5433"}, {"host", "db.buero"}, {"dbname", "office"}, {"user", "vermessung"}}},
      {"Provider=PostgreSQL;Data Source=/run/postgresql;Initial Catalog=office",
       {{"host", "/run/postgresql"}, {"dbname", "office"}}},
      {"Provider=PostgreSQL;Data Source=/run/postgresql:55433;Initial Catalog=office",
       {{"port", "55433"}, {"host", "/run/postgresql"}, {"dbname", "office"}}},
      {"Provider=PostgreSQL;Data Source=db;Extended Properties=\"sslmode=require; connect_timeout=5\";Current "
       "Language=German",
       {{"host", "db"}, {"sslmode", "require"}, {"connect_timeout", "5"}}},
      {"Provider=PostgreSQL;Data Source=db;Extended Properties=\"passfile=/tmp/x\"", {}},
      {"Provider=PostgreSQL;Data Source=db;Extended Properties=\"hostaddr=10.0.0.1\"", {}},
  };
  for (const auto& c : cases) {
    // The cases hold only init strings, so the section header is prepended here.
    const auto keys = PgKeysFromDataLink(*ParseDataLink("[oledb]\r\n" + std::string(c.init)), "/nirgends/x.udl");
    if (c.keys.empty()) {
      ASSERT_TRUE(std::holds_alternative<PgLinkRefusal>(keys)) << c.init;
      EXPECT_NE(std::get<PgLinkRefusal>(keys).message.find("nicht erlaubt"), std::string::npos) << c.init;
    } else {
      ASSERT_TRUE(std::holds_alternative<PgConnectionKeys>(keys)) << c.init;
      EXPECT_EQ(std::get<PgConnectionKeys>(keys), c.keys) << c.init;
    }
  }
}

// Inside the child process: no session at the start, a good link opens one, and a failing link
// afterwards neither fails nor replaces it. The session can then query. Exit codes 1 to 3 tell
// which check failed.
TEST(DataSourceDeathTest, TheProcessSessionIsOpenedOnceAndAFailureEndsWith99) {
  RegisterDataStrings();
  test::TempDir office;
  test::CreateOfficeDatabase(office.Path("office.db"));
  test::WriteBytes(office.Path("quovel.udl"), kStandardLink);
  test::WriteBytes(office.Path("sql.udl"), DataLinkFile(u"Provider=SQLOLEDB.1;Data Source=server"));

  EXPECT_EXIT(
      {
        if (GetDbSession() != nullptr || !OpenDataSource(office.Path("quovel.udl"))) std::exit(1);
        DbSession* opened = GetDbSession();
        // Never reopened, not even with a data link that would fail.
        if (opened == nullptr || !OpenDataSource(office.Path("sql.udl")) || GetDbSession() != opened) std::exit(2);
        std::exit(opened->Execute("SELECT count(*) FROM QVAuftrag") ? 0 : 3);
      },
      testing::ExitedWithCode(0), "");
  // A fresh child has no session yet, so the failing link reaches the fatal end and exits with 99.
  EXPECT_EXIT(OpenDataSource(office.Path("sql.udl")), testing::ExitedWithCode(99), "");
}

}  // namespace
}  // namespace qv
