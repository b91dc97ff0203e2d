/*
 * Checks error texts, the interface language taken from the locale variables, the path-piece
 * helpers, creating and finding folders, full paths with drive-letter mapping and the German
 * locale strings. ScopedEnv sets or removes one environment variable until the end of its scope.
 */
#include "base/SystemFunctions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "base/LocaleStrings.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

using qv::test::ScopedEnv;

TEST(SystemFunctions, SystemErrorTexts) {
  CString text = "alt";
  errno = 0;
  // A code of 0 means errno is used; with errno also 0 the result is 1 and the text is left alone.
  EXPECT_EQ(FormatSystemError(text, 0), 1);
  EXPECT_EQ(text, "alt");

  errno = EACCES;
  EXPECT_EQ(FormatSystemError(text, 0), 0);
  EXPECT_EQ(text, strerror(EACCES));

  EXPECT_EQ(FormatSystemError(text, ENOENT), 0);
  EXPECT_EQ(text, strerror(ENOENT));
  // A code with no known text is shown as the German prefix plus the number.
  EXPECT_EQ(GetSystemErrorText(99999), "Systemfehler: 99999");
}

TEST(SystemFunctions, UserInterfaceLanguageFromTheLocaleVariables) {
  struct Case {
    std::optional<std::string> all, messages, lang;
    WORD expected;
  };
  // LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty LC_ALL counts as unset.
  // German gives 0x0407, English 0x0409, and French, C or nothing gives 0.
  const Case cases[] = {
      {"de_DE.UTF-8", "en_US", std::nullopt, 0x0407},
      {std::nullopt, "en_GB.UTF-8", "de_DE", 0x0409},
      {"", std::nullopt, "de_AT", 0x0407},
      {std::nullopt, std::nullopt, "fr_FR", 0},
      {std::nullopt, std::nullopt, "C.UTF-8", 0},
      {std::nullopt, std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    // A nullopt value removes the variable for the case.
    ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
    EXPECT_EQ(GetUserUILanguage(), c.expected) << c.all.value_or("-") << c.messages.value_or("-") << c.lang.value_or("-");
  }
}

TEST(SystemFunctions, PathPieces) {
  CString path = "a\\b.txt";
  // An existing extension is replaced only when asked, and the result says whether the path
  // changed.
  EXPECT_EQ(SetFileExtension(path, ".ini", false), 0);
  EXPECT_EQ(path, "a\\b.txt");
  EXPECT_EQ(SetFileExtension(path, ".ini", true), 1);
  EXPECT_EQ(path, "a\\b.ini");
  path = "C:\\x\\name";
  // A path with no extension gets one even without the flag.
  EXPECT_EQ(SetFileExtension(path, ".ini", false), 1);
  EXPECT_EQ(path, "C:\\x\\name.ini");

  path = "dir/";
  EXPECT_EQ(SetFileName(path, "datei", false), 1);
  EXPECT_EQ(path, "dir/datei");
  // With false, a name already present is kept.
  EXPECT_EQ(SetFileName(path, "andere", false), 0);
  path = "dir/alt.txt";
  // With true, the old extension is carried over to the new name.
  EXPECT_EQ(SetFileName(path, "neu", true), 1);
  EXPECT_EQ(path, "dir/neu.txt");

  CString extension = "vorher";
  // A dot in a folder name is no extension; -1 leaves the output untouched.
  EXPECT_EQ(GetFileExtension(extension, "dir.d/name"), -1);
  EXPECT_EQ(extension, "vorher");
  // Only the last extension is returned.
  EXPECT_EQ(GetFileExtension(extension, "dir/name.tar.gz"), 0);
  EXPECT_EQ(extension, ".gz");
  EXPECT_EQ(GetPathExtension("name"), "");
  EXPECT_EQ(GetPathDirectory("C:\\a\\b.txt", true), "C:\\a\\");
  // false leaves out the drive.
  EXPECT_EQ(GetPathDirectory("C:\\a\\b.txt", false), "\\a\\");
}

TEST(SystemFunctions, FoldersAndFullPaths) {
  qv::test::TempDir dir;
  const std::string deep = dir.Path("a/b/c");
  // Trailing slashes are accepted, and the missing folders are made one level at a time.
  EXPECT_TRUE(CreateDirectoryTree((deep + "//").c_str()));
  EXPECT_TRUE(IsDirectory(deep.c_str()));
  EXPECT_TRUE(IsDirectory(dir.Path("A/B").c_str()));  // found without case
  // false when the folder exists already.
  EXPECT_FALSE(CreateDirectoryTree(deep.c_str()));   // it exists already
  EXPECT_FALSE(IsDirectory(dir.Path("a/missing").c_str()));

  const std::string cwd = std::filesystem::current_path().string();
  // A relative path is resolved against the current folder, backslashes become slashes and ".." is
  // collapsed.
  EXPECT_EQ(GetFullPath("x/../y\\z"), cwd + "/y/z");
  {
    ScopedEnv drive("QV_DRIVE_Q", dir.Path());
    EXPECT_EQ(GetFullPath("Q:\\a\\..\\b"), dir.Path("b"));
  }
  ScopedEnv noDrive("QV_DRIVE_Q", std::nullopt);
  // Without a mapping for the drive, the path comes back unchanged.
  EXPECT_EQ(GetFullPath("Q:\\a"), "Q:\\a");
}

TEST(LocaleStrings, GermanValues) {
  EXPECT_EQ(GetLocaleString(LOCALE_SDECIMAL), ",");
  EXPECT_EQ(GetLocaleString(LOCALE_STHOUSAND), ".");
  EXPECT_EQ(GetLocaleString(LOCALE_SSHORTDATE), "dd.MM.yyyy");
  EXPECT_EQ(GetLocaleString(LOCALE_SCURRENCY), "\x80");
  // An unknown id gives an empty string.
  EXPECT_EQ(GetLocaleString(0x7777), "");
}

}  // namespace
