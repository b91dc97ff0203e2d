// The older editions' demo files as the build installs them, on an office made by the
// host's setup with the demo script: fee tables, installation file and template load
// without a message, and the template has a position for every keyword of the edition
// and of the general table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions/common/tests/DemoOfficeTest.h"
#include "editions/common/tests/EditionsOfTheBuild.h"
#include "editions/common/tests/KeywordCoverage.h"
#include "editions/e2008/Descriptor.h"
#include "editions/e2011/Descriptor.h"
#include "editions/e2014/Descriptor.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/FeeTable.h"
#include "engine/InstallationFile.h"
#include "engine/OutputSink.h"
#include "engine/TemplateFile.h"
#include "engine/ZeitDaten.h"
#include "platform/runtime/tests/TestSupport.h"

namespace edition_demo_files_test {
namespace {

using qv::test::DemoOfficeTest;
using qv::test::KeywordsWithoutPosition;

struct EditionFiles {
  const char* edition;
  const FeeOrdinanceDescriptor& (*descriptor)();
  const char* installationFile;
};

std::ostream& operator<<(std::ostream& out, const EditionFiles& edition) { return out << edition.edition; }

const EditionFiles kEditions[] = {
    {"e2014", &edition2014::Descriptor, "QVHB1214.INI"},
    {"e2011", &edition2011::Descriptor, "QVHB0511.INI"},
    {"e2008", &edition2008::Descriptor, "QVHB0908.INI"},
};

// The 2018 edition's demo files are tested with its own (editions/e2018/tests/DemoFilesTest.cpp).
TEST(EditionDemoFilesTable, EveryEditionOfTheBuildButThe2018HasARow) {
  EXPECT_EQ(qv::test::EditionsWithoutRow(kEditions, &EditionFiles::edition,
                                          "kEditions (programs/tests/EditionDemoFilesTest.cpp)", {"e2018"}),
            std::vector<std::string>{});
}

class EditionDemoFilesTest : public DemoOfficeTest, public ::testing::WithParamInterface<EditionFiles> {
 protected:
  void SetUp() override {
    DemoOfficeTest::SetUp();
    SetFeeOrdinance(&GetParam().descriptor());
  }

  void TearDown() override {
    FreeRtxFile();
    FreeAusgabeMasken();
    FreeFeeTables();
    FreeZeitDaten();
    SetFeeOrdinance(nullptr);
    DemoOfficeTest::TearDown();
  }
};

TEST_P(EditionDemoFilesTest, TheFilesLoadWithoutAMessageAndTheTemplateHasAPositionForEveryKeyword) {
  EXPECT_EQ(LoadEditionFiles(), "");  // the fee tables' diagnostics
  EXPECT_EQ(fatalTexts, std::vector<std::string>{});
  EXPECT_TRUE(box.calls.empty() && status.calls.empty()) << box.calls.size() << " boxes, " << status.calls.size();
  // The installation file is the edition's, copied from the demo folder.
  EXPECT_EQ(qv::test::ReadBytes(install.Path(GetParam().installationFile)),
            qv::test::ReadBytes(std::string(QV_SHARE_FOLDER) + "/demo/install/" + GetParam().installationFile));

  // The forms' names as the menu "Dokument erzeugen" shows them, with their umlauts.
  EXPECT_EQ(std::string(GetFormularName('\xD6', false)), "Geb\xFChrenrechnung");
  EXPECT_EQ(std::string(GetFormularName('1', false)), "Auftragsbest\xE4tigung");

  EXPECT_EQ(KeywordsWithoutPosition(GetParam().descriptor()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(OlderEditions, EditionDemoFilesTest, ::testing::ValuesIn(kEditions),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace edition_demo_files_test
