#pragma once
// A test on the demo office the host's setup makes (once per test suite), with the
// program's settings, fatal boxes and process end caught, and the installed share folder
// as the program's folder. Also: which keywords a loaded template has no position for.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Fatal.h"
#include "base/InstallationSetting.h"
#include "base/PathList.h"
#include "base/Terminate.h"
#include "base/tests/PipeTestSupport.h"
#include "data/DataSource.h"
#include "engine/EditionFiles.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/GeneralKeywords.h"
#include "engine/InstallationFile.h"
#include "engine/RunError.h"
#include "engine/TemplateFile.h"
#include "host/Setup.h"
#include "platform/db/SqliteSession.h"
#include "platform/runtime/tests/TestSupport.h"

class DemoOfficeTest : public qv::test::PipeTest {
 protected:
  static void SetUpTestSuite() {
    office = new qv::test::TempDir;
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

  // The names of the edition's and the general keywords without a position in the loaded
  // template.
  static std::vector<std::string> KeywordsWithoutPosition(const FeeOrdinanceDescriptor& descriptor) {
    std::vector<std::string> missing;
    for (const std::span<const KeywordEntry> table : {descriptor.printProviders, GeneralKeywordTable()}) {
      for (const KeywordEntry& entry : table) {
        try {
          if (!FindRtxPosition(entry.name).provider) missing.emplace_back(entry.name);
        } catch (const CScriptRunError&) {
          missing.emplace_back(entry.name);
        }
      }
    }
    return missing;
  }

  inline static qv::test::TempDir* office = nullptr;
  qv::test::ScopedEnv computer{"QV_COMPUTERNAME", "PC01"};
  qv::test::TempDir install;
  qv::test::ScopedEnv installDir{"_INSTALL_DIR", install.Path()};
  std::unique_ptr<qv::SqliteSession> session;
  std::vector<std::string> fatalTexts;
};
