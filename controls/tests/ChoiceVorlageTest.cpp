/*
 * Tests the template chooser on a temporary folder. SetUp writes four templates and a blank into
 * v1, sets the path setting to v1 plus a missing folder, and serves setting reads from the
 * settings map until TearDown unhooks it. Titles cuts folder and extension off the chooser's
 * template list, while Fetch and FetchKey drive FetchFirst and FetchNext and render each row as
 * title=key. The tests cover listing, the missing-folder warning, search and key lookups, creating
 * templates, the program-folder fallback and the context menu.
 */
#include "controls/ChoiceVorlage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/InstallationSetting.h"
#include "controls/tests/FieldFormTest.h"

namespace {

using qv::test::FieldFormTest;
using qv::test::MenuScript;
using Texts = std::vector<std::string>;

// A chooser that is given the name of a new template instead of asking for it.
class ScriptedVorlage : public CChoiceVorlage {
 public:
  static CUIWnd* Create() { return new ScriptedVorlage; }
  UICreateFunction GetCreateFunction() const override { return &ScriptedVorlage::Create; }
  std::optional<CString> newName;

 protected:
  // Returning false when no name is set lets a test refuse the prompt; a set name answers it.
  bool AskTemplateName(CString& name) override {
    if (!newName) return false;
    name = *newName;
    return true;
  }
};

class ChoiceVorlageTest : public FieldFormTest {
 protected:
  void SetUp() override {
    FieldFormTest::SetUp();
    GetUIClassFactory().RegisterClass(&ScriptedVorlage::Create, "CChoiceVorlage");
    // Each template file holds its own name as its contents.
    for (const char* name : {"Zins.rtf", "\xC3\x84rger.rtf", "aeb.RTF", "Abc.rtf"}) Write(std::string("v1/") + name, name);
    Write("v1/_LEER.RTF", "{\\rtf1 leer}");
    // The path setting names two folders separated by a semicolon; the second does not exist,
    // which is what triggers the warning test.
    settings["VORLAGENPFAD"] = CString((dir.Path("v1") + ";" + dir.Path("fehlt")).c_str());
    SetInstallationSettingReader([this](const CString& name) -> std::optional<CString> {
      const auto found = settings.find(name.GetString());
      return found == settings.end() ? std::nullopt : std::optional<CString>(found->second);
    });
  }
  void TearDown() override {
    FieldFormTest::TearDown();
    SetInstallationSettingReader(nullptr);
  }
  ScriptedVorlage& Chooser() { return Get<ScriptedVorlage>(301); }
  Texts Titles() {
    Texts titles;
    for (INT_PTR i = 0; i < Chooser().GetTemplates().GetSize(); ++i) {
      CString name = Chooser().GetTemplates()[i];
      name = name.Mid(name.ReverseFind('/') + 1);
      titles.push_back(name.Left(name.ReverseFind('.') < 0 ? name.GetLength() : name.ReverseFind('.')).GetString());
    }
    return titles;
  }
  // The titles and keys a search delivers, "title=key".
  Texts Fetch(const char* search) {
    Texts found;
    CString text;
    int32_t key = 0;
    // FetchFirst gets the search as given, null included, while FetchNext always gets a string,
    // the empty one in place of null.
    for (bool more = Chooser().FetchFirst(search, text, key); more; more = Chooser().FetchNext(search ? search : "", text, key))
      found.push_back(std::string(text.GetString()) + "=" + std::to_string(key));
    return found;
  }
  Texts FetchKey(int32_t key) {
    CString text;
    if (!Chooser().FetchFirst(nullptr, text, key)) return {};
    return {std::string(text.GetString()) + "=" + std::to_string(key)};
  }

  std::map<std::string, CString> settings;
};

TEST_F(ChoiceVorlageTest, TemplatesAreListedByTitleBehindTwoEmptyEntriesWithoutTheBlank) {
  Open("Vorlagen");
  // Two empty entries lead the list and the blank file is left out; the remaining titles follow in
  // order without regard to case.
  EXPECT_EQ(Titles(), (Texts{"", "", "Abc", "aeb", "\xC4rger", "Zins"}));
  EXPECT_EQ(Chooser().GetVorlagePath(2), CString((dir.Path("v1") + "/Abc.rtf").c_str()));
}

TEST_F(ChoiceVorlageTest, AFolderWithoutTemplatesIsWarnedAboutOnceWithItsNameAsWritten) {
  Open("Vorlagen");
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].kind, MSG_WARNING);
  EXPECT_EQ(box.shown[0].text, "Der Vorlagen(teil)pfad\n" + dir.Path("fehlt") +
                                   "\nexistiert nicht oder ist leer.\nSiehe Quovel.ini: Variable VORLAGENPFAD");
}

TEST_F(ChoiceVorlageTest, SearchesMatchTitlePrefixesWithoutCaseAndUmlautsAsTwoLetters) {
  Open("Vorlagen");
  // Keys index the template list, as GetVorlagePath(2) gave Abc, so the first empty row comes back
  // as key 1.
  EXPECT_EQ(Fetch(""), (Texts{"=1", "Abc=2", "aeb=3", "\xC4rger=4", "Zins=5"}));
  EXPECT_EQ(Fetch("ae"), (Texts{"aeb=3", "\xC4rger=4"}));
  EXPECT_EQ(Fetch("zz"), Texts{});
}

TEST_F(ChoiceVorlageTest, KeyLookupsOutsideTheListDeliverTheEmptyEntry) {
  Open("Vorlagen");
  // Key 0, negative keys and keys past the list all fall back to the empty entry with key 1.
  for (int32_t key : {0, -1, 99}) EXPECT_EQ(FetchKey(key), Texts{"=1"}) << key;
  EXPECT_EQ(FetchKey(3), Texts{"aeb=3"});
  EXPECT_EQ(Chooser().GetVorlagePath(-1), "");
  EXPECT_EQ(Chooser().GetVorlagePath(99), "");
}

TEST_F(ChoiceVorlageTest, ANewTemplateCopiesTheBlankIsListedAndOpened) {
  Open("Vorlagen");
  EXPECT_TRUE(Chooser().CreateTemplate("Test"));
  // The new file is a byte copy of the blank, and the listing is refreshed with it in title order.
  EXPECT_EQ(qv::test::ReadBytes(dir.Path("v1/Test.rtf")), "{\\rtf1 leer}");
  EXPECT_EQ(Titles(), (Texts{"", "", "Abc", "aeb", "\xC4rger", "Test", "Zins"}));
  EXPECT_EQ(Opened(), dir.Path("v1/Test.rtf") + "\n");
}

TEST_F(ChoiceVorlageTest, WithoutABlankANewRtfTemplateIsTheEmptyDocumentWithCrLf) {
  std::filesystem::remove(dir.Path("v1/_LEER.RTF"));
  Open("Vorlagen");
  EXPECT_TRUE(Chooser().CreateTemplate("Test"));
  const std::string written = qv::test::ReadBytes(dir.Path("v1/Test.rtf"));
  EXPECT_EQ(written,
            "{\\rtf1\\ansi\\linkstyles\\paperw11907\\paperh16840 {\\*\\template QUOVEL.DOT}\\\\VORGANG(\"art\")\\par\r\n"
            "\\\\INCLUDE(\"kopf\")\\par\r\n}");
  // Checking the exact size makes any line-end conversion of the CRLF pairs show up.
  EXPECT_EQ(written.size(), 117u);
}

TEST_F(ChoiceVorlageTest, OtherPatternsGiveAnEmptyFileAndRefusingToOverwriteShowsTheError) {
  Open("Vorlagen");
  // For a pattern other than RTF, the new file is created empty with the pattern's extension.
  Chooser().SetFileSpec("*.txt");
  EXPECT_TRUE(Chooser().CreateTemplate("Test"));
  EXPECT_EQ(qv::test::ReadBytes(dir.Path("v1/Test.txt")), "");

  Write("v1/Test.txt", "alt");
  box.shown.clear();
  // This reply declines overwriting the existing file, so it keeps its contents and a second box
  // reports the failure.
  box.reply = 1;  // "Nein"
  EXPECT_FALSE(Chooser().CreateTemplate("Test"));
  EXPECT_EQ(qv::test::ReadBytes(dir.Path("v1/Test.txt")), "alt");
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[1].text, "Datei " + dir.Path("v1/Test.txt") + " konnte nicht angelegt werden");
}

TEST_F(ChoiceVorlageTest, WithoutTheSettingNewTemplatesGoToTheProgramsVorlagenFolder) {
  settings.clear();
  SetProgramDir(dir.Path("P").c_str());
  Write("P/vorlagen/Brief.rtf", "x");
  Open("Vorlagen");
  EXPECT_EQ(Titles(), (Texts{"", "", "Brief"}));
  // Without the setting, the program folder's vorlagen subfolder is both listed and used for new
  // templates.
  EXPECT_EQ(Chooser().TemplatePathFor("Test"), CString(dir.Path("P/vorlagen/Test.rtf").c_str()));
  EXPECT_TRUE(Chooser().CreateTemplate("Test"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path("P/vorlagen/Test.rtf")));
}

TEST_F(ChoiceVorlageTest, TheContextMenuEditsTheSelectedTemplateOrOpensTheFolderOrCreatesOne) {
  Open("Vorlagen");
  {
    MenuScript menus({CChoiceVorlage::kOpenFolder});
    ::SendMessage(Item(301), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(301)), MAKELPARAM(5, 5));
    // Labels give each item as text=command id; without a selection, there is no edit item.
    EXPECT_EQ(menus.Labels(), (Texts{"Verzeichnis \xF6" "ffnen=2", "Neu=3"}));
  }
  EXPECT_EQ(Opened(), dir.Path("v1") + "/\n");

  int32_t key = 3;
  Chooser().SelectKey(&key, false);
  {
    MenuScript menus({CChoiceVorlage::kEdit});
    ::SendMessage(Item(301), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(301)), MAKELPARAM(5, 5));
    EXPECT_EQ(menus.Labels(), (Texts{"Bearbeiten=1", "Verzeichnis \xF6" "ffnen=2", "Neu=3"}));
  }
  EXPECT_EQ(Opened(), dir.Path("v1") + "/\n" + dir.Path("v1/aeb.RTF") + "\n");

  Chooser().newName = "Neu";
  MenuScript menus({CChoiceVorlage::kNew});
  ::SendMessage(Item(301), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(301)), MAKELPARAM(5, 5));
  // The scripted name answers the prompt, so choosing New creates Neu.rtf in the first folder.
  EXPECT_TRUE(std::filesystem::exists(dir.Path("v1/Neu.rtf")));
}

}  // namespace
