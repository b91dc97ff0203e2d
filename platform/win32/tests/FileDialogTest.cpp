/*
 * Runs the file and folder dialogs live and answers them with keystrokes queued before each call.
 * SetUp installs a presenter that declines every blocking call, so the dialog runs on the kernel.
 * It also creates three files and a subfolder with a fourth in a temporary directory, and prepares
 * a request that filters to text files and then all files, starts in that directory and accepts
 * existing files only. TearDown removes the presenter again.
 */
#include "platform/win32/FileDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Input.h"
#include "platform/win32/tests/support/ControlTest.h"

namespace {

// Shows blocking calls live: the file dialog then runs as a dialog on the kernel.
class LivePresenter : public qv::BlockingPresenter {
 public:
  // Returning no answer leaves the call to run as a real dialog.
  std::optional<qv::BlockingAnswer> Present(const qv::BlockingCall&) override { return std::nullopt; }
};

class LiveFileDialogTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    qv::SetBlockingPresenter(&live);
    for (const char* name : {"a.txt", "b.TXT", "c.pdf", "sub/d.txt"}) {
      std::filesystem::create_directories(std::filesystem::path(dir.Path(name)).parent_path());
      qv::test::WriteBytes(dir.Path(name), "x");
    }
    request.filters = qv::ParseFileFilter("Texte|*.txt|Alle|*.*||");
    request.initialFolder = std::filesystem::path(dir.Path("a.txt")).parent_path().string();
    request.flags = OFN_FILEMUSTEXIST;
  }
  void TearDown() override {
    qv::SetBlockingPresenter(nullptr);
    ControlTest::TearDown();
  }
  // Queues the text and the key for the dialog about to run.
  static void Type(const std::string& text, UINT key = VK_RETURN) {
    qv::input::TypeText(text);
    qv::input::PressKey(key);
  }

  qv::test::TempDir dir;
  LivePresenter live;
  qv::FileDialogRequest request;
};

TEST_F(LiveFileDialogTest, ATypedNameIsTakenInTheFolderShownAndARefusedOneKeepsTheDialogOpen) {
  Type("fehlt.txt");  // refused: the file must exist
  // Nine backspaces erase the nine characters of the refused name before the accepted one is
  // typed.
  for (int i = 0; i < 9; ++i) qv::input::PressKey(VK_BACK);
  Type("a.txt");
  EXPECT_EQ(qv::RunFileDialog(request), std::vector<std::string>{dir.Path("a.txt")});
}

TEST_F(LiveFileDialogTest, AFolderNameEntersTheFolderAndEscapeCancels) {
  Type("sub");
  Type("d.txt");
  // The subfolder name is taken as a move into it, so the next typed name is found there.
  EXPECT_EQ(qv::RunFileDialog(request), std::vector<std::string>{dir.Path("sub/d.txt")});

  qv::input::PressKey(VK_ESCAPE);
  EXPECT_TRUE(qv::RunFileDialog(request).empty());
}

TEST_F(LiveFileDialogTest, SeveralQuotedNamesAreTakenWithMultipleSelection) {
  request.flags |= OFN_ALLOWMULTISELECT;
  // The names are quoted and separated by a space, and they come back as full paths in the order
  // typed.
  Type("\"a.txt\" \"c.pdf\"");
  EXPECT_EQ(qv::RunFileDialog(request), (std::vector<std::string>{dir.Path("a.txt"), dir.Path("c.pdf")}));
}

TEST_F(LiveFileDialogTest, TheFolderDialogTakesTheFolderShownWithoutATrailingSeparatorOrNothing) {
  qv::input::PressKey(VK_RETURN);
  // Enter accepts the folder shown; the slash given on the initial folder is not in the result.
  EXPECT_EQ(qv::RunFolderDialog(nullptr, "", request.initialFolder + "/"), request.initialFolder);
  qv::input::PressKey(VK_ESCAPE);
  EXPECT_EQ(qv::RunFolderDialog(nullptr, "", request.initialFolder), std::nullopt);
}

}  // namespace
