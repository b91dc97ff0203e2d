// The older editions' demo files as the build installs them, on an office made by the
// host's setup with the demo script: fee tables, installation file and template load
// without a message, and the template has a position for every keyword of the edition
// and of the general table.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "base/Fatal.h"
#include "base/InstallationSetting.h"
#include "base/PathList.h"
#include "base/Terminate.h"
#include "base/tests/PipeTestSupport.h"
#include "data/DataSource.h"
#include "editions/first/Descriptor.h"
#include "editions/second/Descriptor.h"
#include "editions/third/Descriptor.h"
#include "engine/EditionFiles.h"
#include "engine/EditionIdentity.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/FeeTable.h"
#include "engine/GeneralKeywords.h"
#include "engine/InstallationFile.h"
#include "engine/OutputSink.h"
#include "engine/RunError.h"
#include "engine/TemplateFile.h"
#include "engine/ZeitDaten.h"
#include "host/Setup.h"
#include "platform/db/SqliteSession.h"
#include "platform/runtime/tests/TestSupport.h"

namespace edition_demo_files_test {
namespace {

struct EditionFiles {
  const char* name;
  const FeeOrdinanceDescriptor& (*descriptor)();
  const char* installationFile;
};

std::ostream& operator<<(std::ostream& out, const EditionFiles& edition) { return out << edition.name; }

const EditionFiles kEditions[] = {
    {"third", &edition3::Descriptor, "QVHB1214.INI"},
    {"second", &edition2::Descriptor, "QVHB0511.INI"},
    {"first", &edition1::Descriptor, "QVHB0908.INI"},
};

class EditionDemoFilesTest : public qv::test::PipeTest, public ::testing::WithParamInterface<EditionFiles> {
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
    SetFeeOrdinance(&GetParam().descriptor());
    ForgetRechPathForTests();
    ForgetInstallationFileForTests();
  }

  void TearDown() override {
    FreeRtxFile();
    FreeAusgabeMasken();
    FreeFeeTables();
    FreeZeitDaten();
    SetFeeOrdinance(nullptr);
    SetProgramDir(nullptr);
    SetProcessEndHook([](int exitCode) { std::exit(exitCode); });
    SetFatalBoxHook(nullptr);
    SetInstallationSettingReader(nullptr);
    SetDbSessionForTests(nullptr);
    PipeTest::TearDown();
  }

  static qv::test::TempDir* office;
  qv::test::ScopedEnv computer{"QV_COMPUTERNAME", "PC01"};
  qv::test::TempDir install;
  qv::test::ScopedEnv installDir{"_INSTALL_DIR", install.Path()};
  std::unique_ptr<qv::SqliteSession> session;
  std::vector<std::string> fatalTexts;
};

qv::test::TempDir* EditionDemoFilesTest::office = nullptr;

TEST_P(EditionDemoFilesTest, TheFilesLoadWithoutAMessageAndTheTemplateHasAPositionForEveryKeyword) {
  // The program's start-up with the edition files; the fee tables' diagnostics go to the
  // standard output.
  InitZeitDaten();
  testing::internal::CaptureStdout();
  try {
    LoadFeeTables(std::string(MakeKoFileName(RunningEdition(), "TSF", true)));
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
    InitAusgabeMasken();
    ASSERT_EQ(LoadRtxFile(), 0);
  } catch (int exitCode) {
    ADD_FAILURE() << "ended with " << exitCode << ": " << testing::PrintToString(fatalTexts);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(fatalTexts, std::vector<std::string>{});
  EXPECT_TRUE(box.calls.empty() && status.calls.empty()) << box.calls.size() << " boxes, " << status.calls.size();
  // The installation file is the edition's, copied from the demo folder.
  EXPECT_EQ(qv::test::ReadBytes(install.Path(GetParam().installationFile)),
            qv::test::ReadBytes(std::string(QV_SHARE_FOLDER) + "/demo/install/" + GetParam().installationFile));

  std::vector<std::string> missing;
  for (const std::span<const KeywordEntry> table : {GetParam().descriptor().printProviders, GeneralKeywordTable()}) {
    for (const KeywordEntry& entry : table) {
      try {
        if (!FindRtxPosition(entry.name).provider) missing.emplace_back(entry.name);
      } catch (const CScriptRunError&) {
        missing.emplace_back(entry.name);
      }
    }
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(OlderEditions, EditionDemoFilesTest, ::testing::ValuesIn(kEditions));

}  // namespace
}  // namespace edition_demo_files_test
