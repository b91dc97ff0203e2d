/*
 * Checks the setting accessors against a fake installation-setting reader that looks names up in a
 * map the tests fill. It also checks tone playback through a beeper that only records its calls.
 * The fixture installs the reader in SetUp and removes it in TearDown. Tones adds the beeper after
 * the reader is installed and removes it before the reader goes.
 */
#include "base/Settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/InstallationSetting.h"
#include "base/Tone.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    // A name missing from the map gives nullopt, which is how an absent setting is simulated.
    SetInstallationSettingReader([this](const CString& name) -> std::optional<CString> {
      const auto found = values.find(name.GetString());
      if (found == values.end()) return std::nullopt;
      return CString(found->second);
    });
  }
  // The lambda captures this, so it must not outlive the fixture that owns the map.
  void TearDown() override { SetInstallationSettingReader(nullptr); }

  std::map<std::string, std::string> values;
};

TEST_F(Settings, TextOfAnExistingSettingOnly) {
  values["RECHPATH"] = "/srv/rechnung";
  std::string value = "alt";
  // 0 means the setting was found and its text copied into value.
  EXPECT_EQ(GetSettingText("RECHPATH", value), 0);
  EXPECT_EQ(value, "/srv/rechnung");
  value = "alt";
  // On failure the caller's value is left as it was.
  EXPECT_NE(GetSettingText("FEHLT", value), 0);
  EXPECT_EQ(value, "alt");
}

TEST_F(Settings, YesWhenTheFirstCharacterSaysYesOrTheSettingIsEmpty) {
  // Only the first character counts, so "ja" and "Yes" are yes, and a leading blank makes " J" no;
  // an empty value also counts as yes.
  const std::map<std::string, bool> cases = {{"J", true},     {"ja", true},   {"1", true},   {"y", true},
                                             {"Yes", true},   {"", true},     {"N", false},  {"nein", false},
                                             {"0", false},    {" J", false}};
  for (const auto& [value, yes] : cases) {
    values["DEBUG"] = value;
    EXPECT_EQ(IsSettingYes("DEBUG"), yes) << '"' << value << '"';
  }
  values.clear();
  // With the map cleared the setting is missing, which, unlike an empty value, is not yes.
  EXPECT_FALSE(IsSettingYes("DEBUG"));
}

// Records one beeper call; the defaulted operator== lets EXPECT_EQ compare both fields, and
// PrintTo shows them when a check fails.
struct Tone {
  int frequencyHz;
  int durationMs;
  bool operator==(const Tone&) const = default;
};

void PrintTo(const Tone& tone, std::ostream* out) { *out << tone.frequencyHz << " Hz " << tone.durationMs << " ms"; }

class Tones : public Settings {
 protected:
  void SetUp() override {
    Settings::SetUp();
    SetToneBeeper([this](int frequencyHz, int durationMs) { played.push_back({frequencyHz, durationMs}); });
  }
  void TearDown() override {
    // Removed before the base TearDown, the reverse of SetUp.
    SetToneBeeper(nullptr);
    Settings::TearDown();
  }

  // What tone n sounds like; nothing when it is silent.
  std::optional<Tone> Played(int n) {
    played.clear();
    PlayTone(n);
    // One PlayTone call should sound at most once.
    EXPECT_LE(played.size(), 1u);
    return played.empty() ? std::nullopt : std::optional<Tone>(played.front());
  }

  std::vector<Tone> played;
};

TEST_F(Tones, ItemsOfTheSettingGiveDurationAndFrequency) {
  // Items are split at ';' and item n gives tone n as "duration frequency": "200 800" gives 800 Hz
  // for 200 ms, "50 0" is silent, and tone 2 has no item, so it gets the default 1500 Hz for 100
  // ms.
  values[std::string("TÖNE"_cp)] = "200 800;50 0";
  EXPECT_EQ(Played(0), (Tone{800, 200}));
  EXPECT_EQ(Played(1), std::nullopt);
  EXPECT_EQ(Played(2), (Tone{1500, 100}));

  // Tones 1 and 2 ("x" and the empty item) fall back to the default, "-5 -1" is silent, and a tab
  // separates the two numbers of " 40\t2000".
  values[std::string("TÖNE"_cp)] = " 300;x;;-5 -1; 40\t2000";
  EXPECT_EQ(Played(0), (Tone{1500, 300}));  // a missing frequency keeps its default
  EXPECT_EQ(Played(1), (Tone{1500, 100}));
  EXPECT_EQ(Played(2), (Tone{1500, 100}));
  EXPECT_EQ(Played(3), std::nullopt);
  EXPECT_EQ(Played(4), (Tone{2000, 40}));
}

TEST_F(Tones, WithoutTheSettingEveryToneIsTheDefault) {
  EXPECT_EQ(Played(0), (Tone{1500, 100}));
  EXPECT_EQ(Played(7), (Tone{1500, 100}));
}

TEST_F(Tones, SilentWithoutABeeper) {
  // With no beeper, PlayTone produces nothing; TearDown clearing it again does no harm.
  SetToneBeeper(nullptr);
  PlayTone(0);
  EXPECT_TRUE(played.empty());
}

}  // namespace
