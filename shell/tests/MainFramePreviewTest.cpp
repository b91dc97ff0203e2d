// The main frame's display window with the edition's demo template rendered by the engine.

#include "shell/tests/MainFrameFixture.h"

#include "calc/AnsatzAnzeigenDlg.h"
#include "editions/e2018/Descriptor.h"
#include "engine/EditionFiles.h"
#include "engine/FeeTable.h"
#include "engine/OutputSink.h"
#include "engine/TemplateFile.h"
#include "engine/ZeitDaten.h"
#include "platform/win32/WindowAttributes.h"

namespace qv::test {
namespace {

// Fixture that loads the demo folder's installation file, fee tables, masks and template before
// each test and frees them afterwards.
class MainFramePreviewTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    SetFeeOrdinance(&edition2018::Descriptor());
    settings["RECHPATH"] = std::string(QV_DEMO_FOLDER) + "/rechnung";
    // The cached path and installation file are forgotten, so the new RECHPATH and the copied INI
    // are read afresh.
    ForgetRechPathForTests();
    std::filesystem::copy_file(std::string(QV_DEMO_FOLDER) + "/install/QVHB1218.INI", program.Path("install/QVHB1218.INI"),
                               std::filesystem::copy_options::overwrite_existing);
    ForgetInstallationFileForTests();
    // 0 means the GLOBAL section loaded; later loads depend on it.
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
    InitZeitDaten();
    LoadFeeTables(std::string(MakeKoFileName(RunningEdition(), "TSF", true)));
    InitAusgabeMasken();
    ASSERT_EQ(LoadRtxFile(), 0);
  }
  void TearDown() override {
    // The frame goes first, so nothing still uses the data freed below; the fixture's own
    // descriptor is restored last.
    frame.reset();
    FreeRtxFile();
    FreeAusgabeMasken();
    FreeFeeTables();
    FreeZeitDaten();
    SetFeeOrdinance(&descriptor);
    MainFrameTest::TearDown();
  }
};

TEST_F(MainFramePreviewTest, TheDisplayWindowShowsTheRenderedCalculationWithCrLfInTheWindowsCodePage) {
  ansatz.Load(11, 1);
  MakeFrame();
  frame->RefreshPreview();
  const std::string text =
      GetWindowTextString(::GetDlgItem(frame->GetDisplayWindow()->m_hWnd, CAnsatzAnzeigenDlg::kTextField));
  // 850's "ü" (0x81) became 1252's.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "BEISPIELDATEN - keine amtliche Geb\xFChrenberechnung");
  EXPECT_NE(text.find("Rechnungsbetrag"), std::string::npos);
  size_t bareLineFeeds = 0;
  // Counts each '\n' not preceded by '\r', including one at position 0; "a\r\nb\nc" gives 1.
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    bareLineFeeds += at == 0 || text[at - 1] != '\r';
  EXPECT_EQ(bareLineFeeds, 0u);
  EXPECT_EQ(text.find('\xCD'), std::string::npos);
}

}  // namespace
}  // namespace qv::test
