#pragma once
// A test on the demo office the host's setup makes (once per test suite), with the
// program's settings, fatal boxes and process end caught, and the installed share folder
// as the program's folder, and the program's loading of the edition's files.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Fatal.h"
#include "base/InstallationSetting.h"
#include "base/PathList.h"
#include "base/Terminate.h"
#include "base/tests/PipeTestSupport.h"
#include "data/DataSource.h"
#include "engine/EditionFiles.h"
#include "engine/EditionIdentity.h"
#include "engine/FeeTable.h"
#include "engine/InstallationFile.h"
#include "engine/OutputSink.h"
#include "engine/TemplateFile.h"
#include "engine/ZeitDaten.h"
#include "host/Setup.h"
#include "platform/db/SqliteSession.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {

class DemoOfficeTest : public PipeTest {
 protected:
  static void SetUpTestSuite() {
    office = new TempDir;
    std::string error;
    ASSERT_TRUE(qv::SetupOffice({office->Path("data"), QV_OFFICE_SCHEMA, QV_DEMO_SCRIPT, ""}, error)) << error;
  }
  static void TearDownTestSuite() {
    delete office;
    office = nullptr;
  }

  void SetUp() override {
    PipeTest::SetUp();
    std::vector<qv::DbError> errors;
    session = qv::SqliteSession::Open(office->Path("data/office.db"), errors);
    ASSERT_TRUE(session);
    SetDbSessionForTests(session.get());
    // The office's settings, section GLOBAL, as the shell reads them.
    SetInstallationSettingReader([this](const CString& name) -> std::optional<CString> {
      const std::optional<qv::DbResult> found = session->Execute(
          "SELECT Wert FROM QVInstallation WHERE Kapitel = 'GLOBAL' AND iniVar = ?", {std::string(name)});
      if (!found || found->rows.empty()) return std::nullopt;
      return CString(found->rows[0][0]);
    });
    SetFatalBoxHook([this](const FatalBox& box) { fatalTexts.emplace_back(box.text); });
    SetProcessEndHook([](int exitCode) { throw exitCode; });
    SetProgramDir(QV_SHARE_FOLDER);
    ForgetRechPathForTests();
    ForgetInstallationFileForTests();
  }

  void TearDown() override {
    SetProgramDir(nullptr);
    SetProcessEndHook([](int exitCode) { std::exit(exitCode); });
    SetFatalBoxHook(nullptr);
    SetInstallationSettingReader(nullptr);
    SetDbSessionForTests(nullptr);
    PipeTest::TearDown();
  }

  // The program's start-up with the edition's files: fee tables, the installation file's
  // GLOBAL section, masks and template. Answers what the fee tables wrote to the standard
  // output (their diagnostics).
  std::string LoadEditionFiles() {
    InitZeitDaten();
    testing::internal::CaptureStdout();
    try {
      LoadFeeTables(std::string(MakeKoFileName(RunningEdition(), "TSF", true)));
      EXPECT_EQ(LoadInstallationSection("GLOBAL"), 0);
      InitAusgabeMasken();
      EXPECT_EQ(LoadRtxFile(), 0);
    } catch (int exitCode) {
      ADD_FAILURE() << "ended with " << exitCode << ": " << testing::PrintToString(fatalTexts);
    }
    return testing::internal::GetCapturedStdout();
  }

  inline static TempDir* office = nullptr;
  ScopedEnv computer{"QV_COMPUTERNAME", "PC01"};
  TempDir install;
  ScopedEnv installDir{"_INSTALL_DIR", install.Path()};
  std::unique_ptr<qv::SqliteSession> session;
  std::vector<std::string> fatalTexts;
};

}  // namespace qv::test
