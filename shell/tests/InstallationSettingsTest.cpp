/*
 * Tests installation settings read from the QVInstallation table. A name is looked up in the
 * "user." section first and then in "GLOBAL", and an empty user value falls through to the global
 * one. A name found in neither returns 1 and leaves the caller's value unchanged. The
 * template-folder test also checks that the firm placeholder takes the short name of the current
 * order's firm.
 */
#include "shell/InstallationSettings.h"

#include <gtest/gtest.h>

#include "base/InstallationSetting.h"
#include "engine/tests/EngineTestSupport.h"

namespace qv::test {
namespace {

class InstallationSettingsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InstallInstallationSettingReader([] { return CString(); });
    // Firm 2 has a short name and firm 3 has an empty one.
    Run("INSERT INTO QVFirma (ID, Kurzname) VALUES (2, 'ABC'), (3, '')");
  }

  void Setting(const char* kapitel, const char* name, const char* wert) {
    Run(std::string("INSERT INTO QVInstallation (Kapitel, iniVar, Wert) VALUES ('") + kapitel + "', '" + name +
        "', '" + wert + "')");
  }
};

TEST_F(InstallationSettingsTest, UserSectionFirstThenGlobal) {
  Setting("user.", "A", "user");
  Setting("GLOBAL", "A", "global");
  Setting("user.", "B", "");
  Setting("GLOBAL", "B", "global");
  CString value = "prefilled";
  EXPECT_EQ(GetInstallationSetting("A", value), 0);
  EXPECT_EQ(value, "user");
  EXPECT_EQ(GetInstallationSetting("B", value), 0);
  EXPECT_EQ(value, "global");
  value = "$P\\vorlagen";
  EXPECT_EQ(GetInstallationSetting("C", value), 1);
  EXPECT_EQ(value, "$P\\vorlagen");
}

TEST_F(InstallationSettingsTest, TemplateFolderTakesTheFirmShortName) {
  const struct {
    const char* stored;
    const char* kurzname;
    const char* result;
  } cases[] = {
      {"$c\\x", "ABC", "$c\\x"},
      {"X:\\v\\$c", "", "X:\\v"},
      {"X:\\v\\$c", "ABC", "X:\\v\\ABC"},
      {"/srv/v/$c", "", "/srv/v"},
      {"/a/$c;/b/$c", "ABC", "/a/ABC;/b/ABC"},
  };
  // An empty short name drops "$c" together with its separator. Every "$c" after a separator is
  // replaced, while a leading "$c" is left as it stands.
  for (const auto& c : cases) EXPECT_EQ(ReplaceFirmPlaceholder(c.stored, c.kurzname), c.result) << c.stored;

  Setting("GLOBAL", "VORLAGENPFAD", "/srv/v/$c");
  // Order 11 belongs to firm 2, so its "$c" becomes ABC.
  Run(R"(INSERT INTO QVAuftrag (ID, Nummer, Abschnitt, "#Firma") VALUES (11, 'A-11', 0, 2))");
  ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
  CString value;
  EXPECT_EQ(GetInstallationSetting("VORLAGENPFAD", value), 0);
  EXPECT_EQ(value, "/srv/v/ABC");
}

}  // namespace
}  // namespace qv::test
