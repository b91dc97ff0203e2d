#include "shell/AboutDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/BaseStrings.h"
#include "base/MsgPipe.h"
#include "base/PathList.h"
#include "base/tests/PipeTestSupport.h"
#include "controls/ControlsRegistration.h"
#include "forms/FormsRegistration.h"
#include "forms/UIRoot.h"
#include "forms/tests/FormMetrics.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/Message.h"
#include "shell/ShellStrings.h"
#include "shell/VersionLog.h"

namespace qv::test {
namespace {

// Reads the box once it is up, then closes it.
class ReadAboutDlg : public CAboutDlg {
 public:
  using CAboutDlg::CAboutDlg;
  BOOL OnInitDialog() override {
    const BOOL result = CAboutDlg::OnInitDialog();
    GetWindowText(title);
    GetDlgItem(kVersionField)->GetWindowText(version);
    GetDlgItem(kCopyrightField)->GetWindowText(copyright);
    hasVersionLogButton = GetDlgItem(57672) != nullptr;
    ::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
    return result;
  }
  CString title, version, copyright;
  bool hasVersionLogButton = false;
};

class AboutDlgTest : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    RegisterBaseStrings();
    RegisterFormsFramework();
    RegisterControls();
    RegisterShellStrings();
  }
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(LoadUIDescription(QV_SHELL_FORMS), 0);
    info.SetInfoString(ApplicationInfo::kTitle, "Quovel Abrechnungsmodul f\xFCr Bremen, Dezember 2018");
    info.SetInfoString(ApplicationInfo::kVersion, "4.3");
    info.SetInfoNumber(ApplicationInfo::kBuild, 6324);
    // Two digits, completed to 1984 as ApplicationInfoTest shows; with the date's year it gives
    // the expected range 1984-2021.
    info.SetInfoNumber(ApplicationInfo::kFirstYear, 84);
    info.SetInfoString(ApplicationInfo::kVersionDate, "11.03.21");
  }
  void TearDown() override {
    FreeUIDescriptions();
    WindowTest::TearDown();
  }

  ScopedFormMetrics metrics;
  ApplicationInfo info;
};

TEST_F(AboutDlgTest, BoxShowsTitleVersionAndYears) {
  ReadAboutDlg about(info);
  about.RunFormModal("IDD_ZAN_ABOUT_DLG", nullptr);
  EXPECT_EQ(about.title, "\xDC" "ber Quovel Abrechnungsmodul f\xFCr Bremen, Dezember 2018");
  // Version and build combine as in FormatVersionText: "4.3 (6324)".
  EXPECT_EQ(about.version, "4.3 (6324)");
  EXPECT_EQ(about.copyright, "Copyright \xA9 1984-2021");
  EXPECT_TRUE(about.hasVersionLogButton);
}

class VersionLogTest : public PipeTest {};

TEST_F(VersionLogTest, MissingLogIsReportedByName) {
  TempDir program;
  // The empty temporary folder holds no version log. The program folder is reset right after,
  // before the assertions can return early.
  SetProgramDir(program.Path().c_str());
  OpenVersionLog("HB");
  SetProgramDir(nullptr);
  ASSERT_EQ(box.shown.size(), 1u);
  // The file name is built around the code passed in: "HB" gives versionHB.xml.
  EXPECT_EQ(std::string(box.shown[0].text), "Datei versionHB.xml nicht gefunden");
}

}  // namespace
}  // namespace qv::test
