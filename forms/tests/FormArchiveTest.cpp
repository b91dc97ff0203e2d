/*
 * Tests that load form archives (.zae) written into a temporary directory and look forms up by
 * name. LoadUIDescription returns 0 or -1, and FindUIDescription reads the named object. Text ids
 * are resolved through the companion LOC library. With LANG set to English, an existing "_EN"
 * archive is used. Faults show up either as calls recorded by the box sink or as entries in the
 * blocking call log, which SetUp empties.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/MPHFatalErrorException.h"
#include "base/tests/PipeTestSupport.h"
#include "forms/FormsRegistration.h"
#include "forms/UICtrlGroup.h"
#include "forms/UIRoot.h"
#include "platform/mfc/tests/Caught.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/BlockingCalls.h"

using namespace std::string_literals;

namespace {

using qv::test::CatchFrom;

std::string Fixture(const std::string& name) { return qv::test::ReadBytes(std::string(QV_FORMS_FIXTURE_DIR) + "/" + name); }

class FormArchiveTest : public qv::test::PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    RegisterFormsFramework();
    qv::ClearBlockingCallLog();
  }
  void TearDown() override {
    FreeUIDescriptions();
    PipeTest::TearDown();
  }

  // Replaces a file by a new one (as an installation does), a second newer than before.
  void Replace(const std::string& name, std::string_view bytes) {
    const std::string path = dir.Path(name);
    const auto before = std::filesystem::last_write_time(path);
    qv::test::WriteBytes(path + ".new", bytes);
    std::filesystem::rename(path + ".new", path);
    // rename keeps the new file's own stamp, which can equal the old one after a fast rewrite;
    // forcing it one second past the old stamp makes the loader see a newer file.
    std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
  }

  std::string Load(const std::string& name = "t.zae") {
    const std::string path = dir.Path(name);
    // EXPECT rather than ASSERT because a fatal gtest assertion needs a void function; the path is
    // returned even when loading failed.
    EXPECT_EQ(LoadUIDescription(path.c_str()), 0);
    return path;
  }

  CString CaptionOfT() {
    // TRUE, TRUE asks for a clone the caller owns and for a report if T is missing; "(none)" keeps
    // a failed lookup readable in the comparison.
    std::unique_ptr<CUICtrl> form(FindUIDescription("T", TRUE, TRUE));
    return form ? form->GetText() : CString("(none)");
  }

  qv::test::TempDir dir;
  // LC_ALL and LC_MESSAGES are removed because either would take precedence over LANG, which alone
  // picks the language here.
  qv::test::ScopedEnv lcAll{"LC_ALL", std::nullopt};
  qv::test::ScopedEnv lcMessages{"LC_MESSAGES", std::nullopt};
  qv::test::ScopedEnv lang{"LANG", "de_DE.UTF-8"};
};

TEST_F(FormArchiveTest, LoadByNameGivesTheDescribedFormWithItsTexts) {
  qv::test::WriteBytes(dir.Path("t.zae"), Fixture("t.zae"));
  qv::test::WriteBytes(dir.Path("tLOC.zal"), Fixture("tLOC.zal"));
  Load();
  std::unique_ptr<CUICtrl> form(FindUIDescription("T", TRUE, TRUE));
  ASSERT_TRUE(form);
  ASSERT_TRUE(form->IsKindOf(RUNTIME_CLASS(CUICtrlGroup)));
  EXPECT_EQ(form->GetText(), "Text eingeben");
  const CUICtrl* edit = static_cast<CUICtrlGroup*>(form.get())->FindCtrl(101);
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->GetFieldType(), 24);
  EXPECT_EQ(edit->GetFieldLength(), 60);
  EXPECT_EQ(edit->GetLayout().cell, CRect(1, 0, 2, 1));
  EXPECT_EQ(edit->GetLayout().size.width, (CUIUnit{1, 40}));
  EXPECT_EQ(edit->GetHelpID(), 7);
  EXPECT_EQ(edit->GetUIClass(), "CEditDrop");
  EXPECT_TRUE(box.calls.empty());

  // Without cloning the archive's own object comes back.
  EXPECT_EQ(FindUIDescription("T", FALSE, TRUE), FindUIDescription("T", FALSE, TRUE));
}

TEST_F(FormArchiveTest, MissingDescriptionIsReportedOnlyWhenAsked) {
  qv::test::WriteBytes(dir.Path("t.zae"), Fixture("t.zae"));
  Load();
  // With the third argument FALSE a missing name only returns null; with TRUE it also shows one
  // error box.
  EXPECT_EQ(FindUIDescription("X", TRUE, FALSE), nullptr);
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(FindUIDescription("X", TRUE, TRUE), nullptr);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].kind, MSG_ERROR);
  EXPECT_EQ(box.calls[0].text,
            "Die ZAN-Resource 'X' fehlt.\nDas Programm ist vermutlich nicht korrekt installiert.");
}

TEST_F(FormArchiveTest, WithoutTextLibraryTextIdsShowTheirNumber) {
  qv::test::WriteBytes(dir.Path("t.zae"), Fixture("t.zae"));
  Load();
  // Without tLOC.zal the caption's text id has no text and is shown as its number.
  EXPECT_EQ(CaptionOfT(), "#1201");
}

TEST_F(FormArchiveTest, EnglishUserReadsTheEnglishArchiveWithTheSameTextLibrary) {
  qv::test::ScopedEnv english("LANG", "en_US.UTF-8");
  qv::test::WriteBytes(dir.Path("t.zae"), Fixture("t.zae"));
  qv::test::WriteBytes(dir.Path("tLOC.zal"), Fixture("tLOC.zal"));
  Load();
  EXPECT_EQ(CaptionOfT(), "Text eingeben");
  // Frees the German result before t.zae_EN is written and the archive is loaded again.
  FreeUIDescriptions();

  qv::test::WriteBytes(dir.Path("t.zae_EN"), Fixture("en.zae"));
  Load();
  std::unique_ptr<CUICtrl> form(FindUIDescription("T", TRUE, TRUE));
  ASSERT_TRUE(form);
  EXPECT_EQ(form->GetText(), "English");
  EXPECT_EQ(form->GetProperty("P"), CString("Text eingeben"));
}

TEST_F(FormArchiveTest, NewerFileIsReadAtTheNextLookupAndABrokenOneLeavesTheOldRoot) {
  qv::test::WriteBytes(dir.Path("t.zae"), Fixture("t.zae"));
  qv::test::WriteBytes(dir.Path("tLOC.zal"), Fixture("tLOC.zal"));
  Load();
  EXPECT_EQ(CaptionOfT(), "Text eingeben");

  Replace("t.zae", Fixture("en.zae"));
  EXPECT_EQ(CaptionOfT(), "English");

  std::string broken = Fixture("t.zae");
  broken[12] = 4;  // version 4
  Replace("t.zae", broken);
  // The version byte 4 is rejected, so the root loaded from the English file stays in use.
  EXPECT_EQ(CaptionOfT(), "English");
  ASSERT_EQ(qv::BlockingCallLog().size(), 1u);  // the damaged-file box, once
  EXPECT_NE(qv::BlockingCallLog()[0].call.text.find("ist defekt"), std::string::npos);
  EXPECT_EQ(CaptionOfT(), "English");
  EXPECT_EQ(qv::BlockingCallLog().size(), 1u);
}

TEST_F(FormArchiveTest, DamagedHeadersAndMissingFiles) {
  std::string bytes = Fixture("t.zae");
  for (char version : {2, 4}) {
    bytes[12] = version;
    qv::test::WriteBytes(dir.Path("v.zae"), bytes);
    EXPECT_EQ(LoadUIDescription(dir.Path("v.zae").c_str()), -1);
  }
  // One box for each rejected version, 2 and 4; version 3 below loads.
  EXPECT_EQ(qv::BlockingCallLog().size(), 2u);
  bytes[12] = 3;
  bytes[2] = 'X';  // the name is not read
  qv::test::WriteBytes(dir.Path("n.zae"), bytes);
  EXPECT_EQ(LoadUIDescription(dir.Path("n.zae").c_str()), 0);
  qv::test::WriteBytes(dir.Path("empty.zae"), "");
  EXPECT_EQ(LoadUIDescription(dir.Path("empty.zae").c_str()), -1);
  // The empty file fails without a box, and a missing file throws instead of returning -1.
  EXPECT_EQ(qv::BlockingCallLog().size(), 2u);
  EXPECT_THROW(LoadUIDescription(dir.Path("none.zae").c_str()), CMPHFatalErrorException);
}

TEST_F(FormArchiveTest, ObjectBlockWithoutMagicIsMissing) {
  std::string bytes = Fixture("t.zae");
  // Offset 28 is where T's object block begins; loading still succeeds and only the lookup fails,
  // with one box.
  bytes[28] = 0;
  qv::test::WriteBytes(dir.Path("t.zae"), bytes);
  Load();
  EXPECT_EQ(FindUIDescription("T", TRUE, TRUE), nullptr);
  EXPECT_EQ(box.calls.size(), 1u);
}

// The object block of T from the fixture, with the member part from offset 342 replaced.
std::string WithMembers(std::string_view members, size_t padTo = 0) {
  // Builds an archive holding only T: the 28-byte header, a one-entry index, four bytes for the
  // object's offset, padding, T's group block and then the given members.
  const std::string fixture = Fixture("t.zae");
  const std::string group = fixture.substr(28, 342 - 28);
  const std::string index = "\x01\x00\x01T\xFF\xFF\x01\x00\x07\x00xObStub"s;
  std::string file = fixture.substr(0, 28) + index + "????";  // the stub's offset follows
  // Header offset 20 holds the index position, little-endian, here 28, right after the header.
  file.replace(20, 4, "\x1C\0\0\0"s);  // the index right after the header
  // The object starts after the index, or later when padding is asked for: with padTo 700, a
  // 314-byte group and 310 bytes of members, it starts at 76 and the file is exactly 700 bytes.
  const size_t objectAt = std::max(file.size(), padTo - std::min(padTo, group.size() + members.size()));
  file.resize(objectAt, '\0');
  file.replace(28 + index.size(), 4, std::string{static_cast<char>(objectAt), static_cast<char>(objectAt >> 8), 0, 0});
  return file + group + std::string(members);
}

TEST_F(FormArchiveTest, MembersMustBeNewObjects) {
  const std::string member = Fixture("t.zae").substr(344, 648 - 344);
  const struct {
    std::string members;
    size_t size;
    int cause;
  } cases[] = {
      {"\x01\x00\x00\x00"s, 0, CArchiveException::badIndex},          // a null member
      {"\x01\x00\x02\x00"s, 0, CArchiveException::badIndex},          // the group itself
      {"\x02\x00"s + member + "\x03\x00"s, 0, CArchiveException::badIndex},  // the first member again
      {"\xFF\xFF\xFF\xFF\xFF\xFF"s + member, 700, CArchiveException::endOfFile},
  };
  for (const auto& each : cases) {
    const std::string bytes = WithMembers(each.members, each.size);
    if (each.size) {
      EXPECT_EQ(bytes.size(), each.size);
    }
    qv::test::WriteBytes(dir.Path("m.zae"), bytes);
    // The archive loads; member references are checked only when the lookup reads T.
    ASSERT_EQ(LoadUIDescription(dir.Path("m.zae").c_str()), 0);
    auto caught = CatchFrom<CArchiveException>([] { FindUIDescription("T", TRUE, TRUE); });
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->m_cause, each.cause);
    FreeUIDescriptions();
  }
}

}  // namespace
