/*
 * Tests the file browser and file edit buttons of the frame fixture's "Files" form. Each test
 * starts with a temporary folder holding the folders "d" and "a.b" and the files "p.dxf" and
 * "x.abc", and with a FileChooser installed as the responder before the form opens. A test clicks
 * a button with BM_CLICK and then checks several results: the filter, flags and starting text of
 * the file dialog the chooser recorded, the text of reference field 101, the notifications the
 * RecordingForm heard, and the texts that reached the box sink. The edit button's cases point
 * QV_DESKTOP_OPENER at a script that exits with a chosen code.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "base/SystemFunctions.h"
#include "controls/EditControlsRegistration.h"
#include "controls/FileBrowserButton.h"
#include "controls/FileEditButton.h"
#include "controls/tests/FrameFormTest.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/FileDialog.h"

namespace qv::test {
namespace {

// Answers the file dialog with a name (none: cancels) and keeps the calls.
class FileChooser : public Responder {
 public:
  // Every blocking call is recorded, whatever its kind. Only a "FileOpenDialog" gets an answer,
  // and only while a choice is set, so clearing the choice is how the cancel cases below refuse
  // the dialog.
  std::optional<BlockingAnswer> Answer(const BlockingCall& call) override {
    calls.push_back(call);
    if (call.kind != "FileOpenDialog" || !choice) return std::nullopt;
    return BlockingAnswer{1, *choice};
  }
  std::optional<std::string> choice;
  std::vector<BlockingCall> calls;
};

// Runs the test in a folder and goes back afterwards.
class ScopedFolder {
 public:
  // The old folder is saved before the change, and the destructor restores it when the test body
  // returns, even after a failed ASSERT. The current folder belongs to the whole process.
  explicit ScopedFolder(const std::string& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

class FileButtonTest : public FrameFormTest {
 protected:
  // Adds the edit controls' registration to the frame fixture's, once for the suite and before any
  // form is opened.
  static void SetUpTestSuite() {
    FrameFormTest::SetUpTestSuite();
    RegisterEditControls();
  }
  // The files and folders must exist, and the chooser must be the responder, before Open, because
  // the tests click right after setup.
  void SetUp() override {
    FrameFormTest::SetUp();
    std::filesystem::create_directory(temp.Path("d"));
    std::filesystem::create_directory(temp.Path("a.b"));
    WriteBytes(temp.Path("p.dxf"), "x");
    WriteBytes(temp.Path("x.abc"), "x");
    SetResponder(&chooser);
    Open("Files");
  }
  void TearDown() override {
    SetResponder(nullptr);
    FrameFormTest::TearDown();
  }
  // SendMessage is synchronous, so any file dialog, notification or box message caused by the
  // click has happened by the time this returns.
  void Click(int id) { ::SendMessage(Item(id), BM_CLICK, 0, 0); }
  // The one file dialog asked for.
  const BlockingCall& Dialog() const {
    // Recorded as a failure rather than a stop, so a test that sees no or several dialogs still
    // reports what follows.
    EXPECT_EQ(chooser.calls.size(), 1u);
    return chooser.calls.front();
  }
  // Joins the choice labels with "|" and adds one more "|". The labels "*.dxf", "*.dxf", "*.*",
  // "*.*" give "*.dxf|*.dxf|*.*|*.*||".
  static std::string Filter(const BlockingCall& call) {
    std::string filter;
    for (const BlockingChoice& choice : call.choices) filter += choice.label + "|";
    return filter + "|";
  }
  // An opener that exits at once with the code.
  std::string Opener(int code) {
    // The code is part of the name, so each exit code gets its own script. owner_all lets the
    // owner run it.
    const std::string path = temp.Path("opener" + std::to_string(code));
    WriteBytes(path, "#!/bin/sh\nexit " + std::to_string(code) + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  // The text of each packet the box sink received, in order.
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls) texts.emplace_back(packet.text.GetString());
    return texts;
  }

  TempDir temp;
  FileChooser chooser;
};

// Buttons 102 and 103 get the same filter and folder but different flags. OFN_EXPLORER is masked
// off before comparing. The dialog's text is the starting folder, a newline, then the field's full
// path.
TEST_F(FileButtonTest, DialogTakesFilterFolderAndFlagsFromTheReferenceField) {
  struct Case {
    const char* field;  // below the temporary folder
    int button;
    std::string filter;
    DWORD flags;
    std::string folder;
  };
  // The folder part of a path keeps its separator; a folder is its own starting folder.
  for (const Case& c : {Case{"p.dxf", 102, "*.dxf|*.dxf|*.*|*.*||", 0x3802, temp.Path() + "/"},
                        Case{"p.dxf", 103, "*.dxf|*.dxf|*.*|*.*||", 0x802, temp.Path() + "/"},
                        Case{"d", 102, "*.*|*.*||", 0x3802, temp.Path("d")}}) {
    SCOPED_TRACE(c.field);
    chooser.calls.clear();
    const std::string field = temp.Path(c.field);
    ::SetWindowText(Item(101), field.c_str());
    Click(c.button);
    const BlockingCall& call = Dialog();
    EXPECT_EQ(Filter(call), c.filter);
    EXPECT_EQ(call.flags & ~OFN_EXPLORER, c.flags);
    EXPECT_EQ(call.text, c.folder + "\n" + field);
  }
}

// With field 101 empty, the current folder "a.b" is both the starting folder and the path, and its
// name's ending "b" yields the filter "*.b".
TEST_F(FileButtonTest, EmptyFieldStartsInTheCurrentFolder) {
  ScopedFolder inside(temp.Path("a.b"));
  Click(102);
  EXPECT_EQ(Filter(Dialog()), "*.b|*.b|*.*|*.*||");
  EXPECT_EQ(Dialog().text, temp.Path("a.b") + "\n" + temp.Path("a.b"));
}

// The button's Clicked and ModifyComplete come first, then the field's Modify once the chosen path
// is written.
TEST_F(FileButtonTest, ChosenPathReachesTheFieldAfterTheClickNotices) {
  chooser.choice = temp.Path("p.dxf");
  Click(102);
  EXPECT_EQ(TextOf(101), temp.Path("p.dxf").c_str());
  EXPECT_EQ(form.heard, (std::vector<Heard>{{kNotifyClicked, 102}, {kNotifyModifyComplete, 102}, {kNotifyModify, 101}}));

  form.heard.clear();
  // With no choice the chooser does not answer, and the field keeps the path from before.
  chooser.choice.reset();  // cancelled
  Click(102);
  EXPECT_EQ(TextOf(101), temp.Path("p.dxf").c_str());
  // The edit completes its earlier change once the form hears of the click; nothing new.
  ASSERT_GE(form.heard.size(), 2u);
  EXPECT_EQ(form.heard[0], (Heard{kNotifyClicked, 102}));
  EXPECT_EQ(form.heard[1], (Heard{kNotifyModifyComplete, 102}));
  EXPECT_EQ(std::count(form.heard.begin(), form.heard.end(), Heard{kNotifyModify, 101}), 0);
}

// "neu.dxf" does not exist: button 102 leaves the field as it was, while button 103 writes the
// path into it.
TEST_F(FileButtonTest, MissingFileIsRefusedUnlessItMayBeMissing) {
  ::SetWindowText(Item(101), temp.Path("p.dxf").c_str());
  chooser.choice = temp.Path("neu.dxf");
  Click(102);
  EXPECT_EQ(TextOf(101), temp.Path("p.dxf").c_str());
  Click(103);
  EXPECT_EQ(TextOf(101), temp.Path("neu.dxf").c_str());
}

// Runs inside the temporary folder, so the relative names in field 101 resolve there. Exit code 3
// yields the no-application message; a missing file yields its name and the ENOENT system text; an
// existing file with exit code 0 yields no message.
TEST_F(FileButtonTest, EditButtonReportsWhatTheOpenerAnswers) {
  ScopedFolder inside(temp.Path());
  struct Case {
    int exitCode;
    const char* file;
    std::vector<std::string> errors;
  };
  for (const Case& c : {Case{3, "x.abc", {"Es existiert keine reg. Applikation f\xFCr die Datei 'x.abc'"}},
                        Case{0, "fehlt.abc", {"fehlt.abc:\n" + std::string(GetSystemErrorText(ENOENT).GetString())}},
                        Case{0, "x.abc", {}}}) {
    SCOPED_TRACE(c.file);
    // Set anew for each case, so each click runs the opener with that case's exit code.
    ScopedEnv opener("QV_DESKTOP_OPENER", Opener(c.exitCode));
    box.calls.clear();
    ::SetWindowText(Item(101), c.file);
    Click(104);
    EXPECT_EQ(Errors(), c.errors);
  }
}

// Buttons 105 to 108 have no reference field: no dialog and no box message, but the form still
// hears Clicked and ModifyComplete.
TEST_F(FileButtonTest, ButtonsWithoutAReferenceFieldOpenNothingButStillNotify) {
  for (int id : {105, 106, 107, 108}) {
    SCOPED_TRACE(id);
    form.heard.clear();
    chooser.calls.clear();
    Click(id);
    EXPECT_TRUE(chooser.calls.empty());
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(form.heard, (std::vector<Heard>{{kNotifyClicked, id}, {kNotifyModifyComplete, id}}));
  }
}

}  // namespace
}  // namespace qv::test
