/*
 * Tests the path field made of an edit, a browse button and an open button, each field on its own
 * form "Pfad<id>" that is opened the first time it is used. DialogScript answers the file and
 * folder dialogs and FakeIcons supplies file icons. Each installs itself when built and removes
 * itself when destroyed, so as fixture members they cover the whole test. Opening a file goes
 * through programs named in environment variables; Program writes small shell scripts that record
 * their arguments, so a test can read back what was started.
 */
#include "controls/UIBrowseOpenEditDrop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/AppPath.h"
#include "controls/FrameControlsRegistration.h"
#include "controls/UIBitmapButton.h"
#include "controls/tests/FieldFormTest.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/FileDialog.h"
#include "platform/win32/FileDrop.h"
#include "platform/win32/FileIcon.h"
#include "platform/win32/ResourceImages.h"

namespace {

using qv::DrawingRecorder;
using qv::test::FieldFormTest;
using qv::test::ReadBytes;
using qv::test::WriteBytes;

// Answers the file and folder dialogs with the text given and keeps every call.
class DialogScript : public qv::Responder {
 public:
  DialogScript() { qv::SetResponder(this); }
  ~DialogScript() override { qv::SetResponder(nullptr); }
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    calls.push_back(call);
    // Only file-open and folder dialogs get an answer, and only once a test has set one; every
    // other call is kept but left unanswered.
    if ((call.kind != "FileOpenDialog" && call.kind != "FolderDialog") || !answer) return std::nullopt;
    return qv::BlockingAnswer{1, *answer};
  }
  const qv::BlockingCall* Last(const std::string& kind) const {
    // Searches from the newest call backwards, so the latest call of that kind wins.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->kind == kind) return &*it;
    return nullptr;
  }
  std::optional<std::string> answer;
  std::vector<qv::BlockingCall> calls;
};

// Gives every file the same icon and keeps the paths asked for.
class FakeIcons : public qv::FileIconSource {
 public:
  FakeIcons() { qv::SetFileIconSource(this); }
  ~FakeIcons() override { qv::SetFileIconSource(nullptr); }
  HICON IconOfFile(const std::string& path) override {
    asked.push_back(path);
    return kIcon;
  }
  // Only releases of kIcon are counted.
  void Release(HICON icon) override { released += icon == kIcon; }
  static inline const HICON kIcon = ::LoadIcon(nullptr, IDI_WARNING);  // one the recorder draws
  std::vector<std::string> asked;
  int released = 0;
};

class UIBrowseOpenEditDropTest : public FieldFormTest {
 protected:
  void SetUp() override {
    FieldFormTest::SetUp();
    RegisterFrameControls();
    qv::SetResourceFolder(QV_TEST_DATA_DIR "/res");
  }
  void TearDown() override {
    // The windows go while their forms (and the descriptions they hold) still live.
    for (auto& [field, form] : forms)
      if (form->m_hWnd) form->DestroyWindow();
    forms.clear();
    FieldFormTest::TearDown();
    qv::SetResourceFolder({});
  }

  // The form "Pfad<field>" holding the field, opened when first asked for.
  qv::test::LoggingDialog& Form(int field) {
    // The map creates an empty entry the first time an id is asked for; notifications from opening
    // are cleared so counts start at zero.
    std::unique_ptr<qv::test::LoggingDialog>& form = forms[field];
    if (!form) {
      form = std::make_unique<qv::test::LoggingDialog>();
      const std::string name = "Pfad" + std::to_string(field);
      EXPECT_EQ(form->AttachDescription(name.c_str(), nullptr), 0);
      form->ShowWindow(SW_SHOW);
      PumpDialog();
      form->notifications.clear();
    }
    return *form;
  }
  HWND Item(int field) { return ::GetDlgItem(Form(field).m_hWnd, field); }

  CUIBrowseOpenEditDrop& Field(int id) { return *dynamic_cast<CUIBrowseOpenEditDrop*>(CUIWndFromHwnd(Item(id))); }
  HWND Child(int field, int id) { return ::GetDlgItem(Item(field), id); }
  void SetValue(int field, const std::string& text) {
    CFeldInhalt value;
    value.SetText(text.c_str());
    Field(field).SetFieldValue(value);
  }
  // Reads the edit child's window text, not the field value.
  std::string Value(int field) { return Text(Child(field, kPathEditId)); }
  void Click(int field, int button) {
    ::SendMessage(Item(field), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(Child(field, button)));
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.shown) texts.emplace_back(packet.text.GetString());
    return texts;
  }
  int ModifyCompletes(int field) {
    int count = 0;
    // Counts only the modify-complete codes that came from this field.
    for (int32_t code : Form(field).CodesFor(Item(field))) count += code == kNotifyModifyComplete;
    return count;
  }
  // A program that records its arguments in the file and ends with the status.
  std::string Program(const std::string& name, int status) {
    const std::string path = dir.Path(name);
    // The script appends each argument on its own line to "<name>.args" and exits with the status;
    // run with ".txt" and a path, it leaves ".txt\n<path>\n".
    WriteBytes(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + dir.Path(name + ".args") + "\"\nexit " + std::to_string(status) + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  std::string ArgumentsOf(const std::string& name) {
    const std::string path = dir.Path(name + ".args");
    // No argument file means the program never ran, so the result is empty.
    return std::filesystem::exists(path) ? ReadBytes(path) : std::string();
  }

  FakeIcons icons;
  DialogScript script;
  std::map<int, std::unique_ptr<qv::test::LoggingDialog>> forms;
};

TEST_F(UIBrowseOpenEditDropTest, ReadOnlyDisablesTheEditAndBrowseButNotOpenAndTheLengthLimitsTheEdit) {
  EXPECT_TRUE(CUIWndFromHwnd(Child(500, kPathEditId))->TestUIFlags(kUIDisabled));
  EXPECT_FALSE(::IsWindowEnabled(Child(500, kBrowseButtonId)));
  EXPECT_TRUE(::IsWindowEnabled(Child(500, kOpenButtonId)));
  // The edit keeps its length limit of 40 even while disabled.
  EXPECT_EQ(::SendMessage(Child(500, kPathEditId), EM_GETLIMITTEXT, 0, 0), 40);

  Write("plan.dxf", "x");
  SetValue(500, dir.Path("plan.dxf"));
  Click(500, kOpenButtonId);
  // The open button still opens the value of a read-only field.
  EXPECT_EQ(Opened(), dir.Path("plan.dxf") + "\n");
}

TEST_F(UIBrowseOpenEditDropTest, WithoutAnOpenIconTheOpenButtonShowsTheIconOfTheValuesType) {
  auto& open = *dynamic_cast<CUIBitmapButton*>(CUIWndFromHwnd(Child(500, kOpenButtonId)));
  DrawingRecorder& recording = qv::BitmapRecording(static_cast<HBITMAP>(open.GetBitmap().GetSafeHandle()));
  recording.Clear();
  icons.asked.clear();
  icons.released = 0;
  SetValue(500, "/tmp/x.pdf");
  EXPECT_EQ(icons.asked, (std::vector<std::string>{"/tmp/x.pdf"}));
  // The second recorded call draws the icon, which is then released once.
  ASSERT_EQ(recording.Calls().size(), 2u);
  EXPECT_EQ(recording.Calls()[1].object, FakeIcons::kIcon);
  EXPECT_EQ(icons.released, 1);

  // A configured open icon is kept; a browse button that is no bitmap button keeps its look.
  icons.asked.clear();
  SetValue(520, "/tmp/y.pdf");
  EXPECT_TRUE(icons.asked.empty());
  EXPECT_EQ(dynamic_cast<CUIBitmapButton*>(CUIWndFromHwnd(Child(510, kBrowseButtonId))), nullptr);
  EXPECT_EQ(Text(Child(510, kBrowseButtonId)), "...");
  const auto style = static_cast<DWORD>(::GetWindowLong(Child(510, kBrowseButtonId), GWL_STYLE));
  EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_EQ(style & (BS_ICON | BS_BITMAP), 0u);
}

TEST_F(UIBrowseOpenEditDropTest, TheFilterAndDefaultExtensionFollowTheFilterPropertyTheValueAndMultipleSelection) {
  struct Case {
    int field;
    std::vector<std::string> filter;
    std::string chosen;  // after answering "neu"
  };
  const std::string folder = dir.Path("a");
  // Each case gives the filter labels the dialog must show and the value expected after answering
  // "neu"; 530 keeps the plain name, 500 gets the extension of the old value, and 510 appends to
  // the old value.
  const std::vector<Case> cases{
      {530, {"PDF|*.pdf", "Alle Dateien|*.*"}, folder + "/neu"},
      {560, {}, ""},  // no browse action of its own
      {500, {"Dateien|*.doc", "Alle Dateien|*.*"}, folder + "/neu.doc"},
      {510, {"Alle Dateien|*.*"}, dir.Path("a/x.doc") + " neu"},  // no start folder
  };
  script.answer = "neu";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    script.calls.clear();
    SetValue(c.field, dir.Path("a/x.doc"));
    Click(c.field, kBrowseButtonId);
    const qv::BlockingCall* call = script.Last("FileOpenDialog");
    if (c.filter.empty()) {
      EXPECT_EQ(call, nullptr);
      continue;
    }
    ASSERT_NE(call, nullptr);
    std::vector<std::string> filter;
    for (const qv::BlockingChoice& choice : call->choices) filter.push_back(choice.label);
    EXPECT_EQ(filter, c.filter);
    const bool multiple = c.field == 510;
    // The dialog text is the start folder with a slash, a newline and the current path; with
    // multiple selection both are empty, leaving "\n".
    EXPECT_EQ(call->text, multiple ? std::string("\n") : folder + "/\n" + dir.Path("a/x.doc"));
    EXPECT_EQ((call->flags & OFN_ALLOWMULTISELECT) != 0, multiple);
    EXPECT_EQ(Value(c.field), c.chosen);
  }
}

TEST_F(UIBrowseOpenEditDropTest, AChoiceReplacesOrIsAppendedAndTellsTheFormOnce) {
  script.answer = dir.Path("b.pdf");
  SetValue(500, dir.Path("a.pdf"));
  Form(500).notifications.clear();
  Click(500, kBrowseButtonId);
  EXPECT_EQ(Value(500), dir.Path("b.pdf"));
  EXPECT_EQ(ModifyCompletes(500), 1);

  // Two answers on separate lines are appended to the old value, all joined by spaces.
  script.answer = dir.Path("b.pdf") + "\n" + dir.Path("c.pdf");
  SetValue(510, dir.Path("a.pdf"));
  Form(510).notifications.clear();
  Click(510, kBrowseButtonId);
  EXPECT_EQ(Value(510), dir.Path("a.pdf") + " " + dir.Path("b.pdf") + " " + dir.Path("c.pdf"));
  EXPECT_EQ(ModifyCompletes(510), 1);
}

TEST_F(UIBrowseOpenEditDropTest, BrowsingMakesAMissingFolderAndAFolderAnswerLosesItsTrailingSeparator) {
  // The value's folder q/neu does not exist yet; browsing creates it.
  SetValue(500, dir.Path("q/neu/x.txt"));
  Click(500, kBrowseButtonId);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("q/neu")));

  // The folder dialog starts at the current value, and the answer's trailing slash is dropped.
  script.answer = dir.Path("q") + "/";
  SetValue(520, dir.Path("q/neu"));
  Click(520, kBrowseButtonId);
  ASSERT_NE(script.Last("FolderDialog"), nullptr);
  EXPECT_EQ(script.Last("FolderDialog")->text, dir.Path("q/neu"));
  EXPECT_EQ(Value(520), dir.Path("q"));

  // Field 570 turns the slash into a backslash.
  SetValue(570, "a/b");
  EXPECT_EQ(Value(570), "a\\b");
}

TEST_F(UIBrowseOpenEditDropTest, OpeningComposesThePathAndReportsWhatWentWrong) {
  Write("doc.txt", "x");
  // The value lacks the path's first character and the extension; field 540 completes it to the
  // existing doc.txt.
  SetValue(540, dir.Path("doc").substr(1));
  Click(540, kOpenButtonId);
  EXPECT_EQ(Opened(), dir.Path("doc.txt") + "\n");

  // A file that is not there: the path and the system's reason.
  SetValue(560, dir.Path("fehlt.abc"));
  Click(560, kOpenButtonId);
  ASSERT_EQ(Errors().size(), 1u);
  // The error starts with the path, a colon and a newline.
  EXPECT_TRUE(Errors()[0].starts_with(dir.Path("fehlt.abc") + ":\n")) << Errors()[0];

  // No application: string 400, then the file dialog to pick another file.
  qv::test::ScopedEnv noHandler("QV_DESKTOP_OPENER", Program("keiner", 3));
  Write("plan.xyz", "x");
  SetValue(500, dir.Path("plan.xyz"));
  Click(500, kOpenButtonId);
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[1], "Es existiert keine reg. Applikation f\xFCr die Datei '" + dir.Path("plan.xyz") + "'");
  EXPECT_NE(script.Last("FileOpenDialog"), nullptr);

  // The application for ".txt": always with "TextEditor", once more with "AlternativeExtension".
  qv::test::ScopedEnv typeOpener("QV_TYPE_OPENER", Program("typ", 0));
  SetValue(550, dir.Path("plan.xyz"));
  Click(550, kOpenButtonId);
  SetValue(560, dir.Path("plan.xyz"));
  Click(560, kOpenButtonId);
  // typ was run with ".txt" and the path for both fields, keiner got the path twice in all, and no
  // new error was shown.
  EXPECT_EQ(ArgumentsOf("typ"), ".txt\n" + dir.Path("plan.xyz") + "\n.txt\n" + dir.Path("plan.xyz") + "\n");
  EXPECT_EQ(ArgumentsOf("keiner"), dir.Path("plan.xyz") + "\n" + dir.Path("plan.xyz") + "\n");
  EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(UIBrowseOpenEditDropTest, TheSearchPathFindsTheComposedNameInTheFirstFolderHoldingIt) {
  Write("doc.txt", "x");
  // The search path is the test folder, and the program path is set only around the click; "doc"
  // must resolve to doc.txt there.
  qv::test::ScopedEnv folders("QV_TEST_SUCHPFAD", dir.Path());
  CAppPath program(dir.Path("tarvo4").c_str());
  SetAppPath(&program);
  SetValue(580, "doc");
  Click(580, kOpenButtonId);
  SetAppPath(nullptr);
  EXPECT_EQ(Opened(), dir.Path("doc.txt") + "\n");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(UIBrowseOpenEditDropTest, OnlyTheEditsNotificationsReachTheFormEachOnce) {
  for (int id : {kPathEditId, kBrowseButtonId, kOpenButtonId})
    for (int32_t code : {kNotifyModify, kNotifyModifyComplete}) CUIWndFromHwnd(Child(500, id))->NotifyChild(code);
  EXPECT_EQ(Form(500).CodesFor(Item(500)), (std::vector<int32_t>{kNotifyModify, kNotifyModifyComplete}));
}

TEST_F(UIBrowseOpenEditDropTest, DroppingFilesTakesTheFirstAndTellsTheForm) {
  const std::string first = dir.Path("eins.pdf");
  // Two files are dropped on the edit at (3,3); only the first becomes the value.
  qv::input::DropFiles(Child(510, kPathEditId), {3, 3}, {first, dir.Path("zwei.pdf")});
  EXPECT_EQ(Value(510), first);
  EXPECT_EQ(ModifyCompletes(510), 1);
}

}  // namespace
