/*
 * Checks that record-access waits are dropped with answer 0 while no notifier is installed. Once a
 * CBlinkText subclass is installed, NotifyRecordAccess and NotifyRecordAccessEnd pass to its Begin
 * and End and answer 1.
 */
#include "base/BlinkText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingBlinkText : public CBlinkText {
 public:
  void Begin(std::string_view text) override { calls.push_back("Begin " + std::string(text)); }
  void End() override { calls.push_back("End"); }
  std::vector<std::string> calls;
};

TEST(RecordAccessNotifier, PassesWaitsToTheInstalledNotifier) {
  EXPECT_EQ(NotifyRecordAccess("ohne"), 0);
  EXPECT_EQ(NotifyRecordAccessEnd(), 0);

  RecordingBlinkText notifier;
  EXPECT_EQ(SetRecordAccessNotifier(&notifier), nullptr);
  EXPECT_EQ(NotifyRecordAccess("Warte auf Dateizugriff, Datei adr.dat"), 1);
  EXPECT_EQ(NotifyRecordAccessEnd(), 1);
  EXPECT_EQ(notifier.calls, (std::vector<std::string>{"Begin Warte auf Dateizugriff, Datei adr.dat", "End"}));
  // Removing the notifier answers the one that was installed and leaves the global empty for the
  // tests that follow.
  EXPECT_EQ(SetRecordAccessNotifier(nullptr), &notifier);
}

}  // namespace
