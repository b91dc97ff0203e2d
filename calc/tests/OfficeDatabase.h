#pragma once
// A fixture office database for the calculation dialogs' tests, held as a member of a
// fixture: built once per program from the office schema and copied per test, made the
// process's session (seen through a recording session), with the order "A-11" (id 11)
// selected as the current order and the invoice-text table installed.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/RechnungstextTable.h"
#include "data/DataSource.h"
#include "data/tests/CursorTestSupport.h"
#include "engine/AuftragKontext.h"
#include "platform/db/tests/TestDatabase.h"

namespace qv::test {

class OfficeDatabase {
 public:
  static constexpr int32_t kAuftragId = 11;
  static constexpr int32_t kOtherAuftragId = 21;

  OfficeDatabase() {
    static const TempDir templateFolder;
    static const std::string templatePath = [] {
      const std::string path = templateFolder.Path("office.db");
      CreateOfficeDatabase(path);
      return path;
    }();
    const std::string path = folder.Path("office.db");
    std::filesystem::copy_file(templatePath, path);
    real = OpenSession(path);
    recording = std::make_unique<RecordingSession>(*real);
    SetDbSessionForTests(recording.get());
    Run(R"(INSERT INTO QVAuftrag (ID, Nummer, Abschnitt) VALUES (11, 'A-11', 0), (21, 'B-21', 0))");
    Run(R"(INSERT INTO QVVorgang ("#Auftrag", "#Vorgangsart", Datum) VALUES (11, 1, '2018-02-01'))");
    EXPECT_EQ(kontext.SetAuftrag("A-11"), 0);
    SetAuftragKontext(&kontext);
    InstallRechnungstextTable();
    recording->statements.clear();
  }
  ~OfficeDatabase() {
    SetRechnungstextStore(nullptr);
    SetAuftragKontext(nullptr);
    SetDbSessionForTests(nullptr);
  }

  void Run(std::string_view sql) { ASSERT_TRUE(real->Execute(sql)) << real->Errors().front().message; }
  std::vector<std::vector<std::string>> Rows(std::string_view sql) {
    std::optional<DbResult> result = real->Execute(sql);
    EXPECT_TRUE(result);
    return result ? result->rows : std::vector<std::vector<std::string>>{};
  }
  // The rows of QVRechnungstext as (ID, #Auftrag, Text).
  std::vector<std::vector<std::string>> Texts() {
    return Rows(R"(SELECT ID, "#Auftrag", Text FROM QVRechnungstext ORDER BY ID)");
  }
  // Makes every insert into QVRechnungstext fail.
  void RefuseTextInserts() {
    Run("CREATE TRIGGER refuse_texts BEFORE INSERT ON QVRechnungstext BEGIN SELECT RAISE(ABORT, 'voll'); END");
  }
  // Makes every change of QVRechnungstext fail.
  void RefuseTextChanges() {
    Run("CREATE TRIGGER refuse_updates BEFORE UPDATE ON QVRechnungstext BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    Run("CREATE TRIGGER refuse_deletes BEFORE DELETE ON QVRechnungstext BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
  }

  TempDir folder;  // first: it outlives the session on it
  std::unique_ptr<SqliteSession> real;
  std::unique_ptr<RecordingSession> recording;
  CAuftragKontext kontext;
};

}  // namespace qv::test
