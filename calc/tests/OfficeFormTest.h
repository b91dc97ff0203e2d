#pragma once
// The fixture of the dialogs that read and write the office database: the position
// dialogs' fixture (forms, scripted sink, in-memory calculation) with the archive of the
// catalogue and overview forms, an office database as the process's session, and a main
// frame that counts the posted refreshes of the calculation.

#include <memory>
#include <string>

#include "calc/AnsatzAktualisieren.h"
#include "calc/CalcRegistration.h"
#include "calc/LVWaehrung.h"
#include "calc/tests/RechParFormTest.h"
#include "data/DataSource.h"
#include "data/SqlCursor.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {

class CountingAktualisieren : public AnsatzAktualisieren {
 public:
  void PostAnsatzAktualisieren() override { ++posted; }
  int posted = 0;
};

class OfficeFormTest : public RechParFormTest {
 protected:
  static void SetUpTestSuite() {
    RechParFormTest::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_CALC_LV_FORMS), 0);
  }

  void SetUp() override {
    RechParFormTest::SetUp();
    const std::string path = folder.Path("office.db");
    CreateOfficeDatabase(path);
    session = OpenSession(path);
    ASSERT_TRUE(session);
    SetDbSessionForTests(session.get());
    ForgetLVWaehrungen();
    InstallAnsatzAktualisieren(&frame);
  }
  void TearDown() override {
    InstallAnsatzAktualisieren(nullptr);
    SetDbSessionForTests(nullptr);
    RechParFormTest::TearDown();
  }

  // Runs a statement of the fixture's data; the values are bound.
  static void Sql(std::string_view statement, const DbParams& params = {}) {
    CSqlCursor cursor;
    ASSERT_TRUE(cursor.Execute(statement, params)) << statement;
  }
  // The first column of every row of a query, as text.
  static std::vector<std::string> Column(std::string_view query, const DbParams& params = {}) {
    CSqlCursor cursor;
    std::vector<std::string> values;
    if (!cursor.OpenQuery(query, params)) return values;
    while (cursor.MoveNext() == SQL_OK) values.emplace_back(cursor.GetColumnText(1).GetString());
    return values;
  }

  TempDir folder;
  std::unique_ptr<DbSession> session;
  CountingAktualisieren frame;
};

}  // namespace qv::test
