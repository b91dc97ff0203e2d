/*
 * Checks that LoadPresetAnswers turns lines of the form id=answer into decision-table entries.
 * Lookup then tells whether an id got an entry and gives its type and index. Only "auto", in any
 * letter case and with spaces around the parts, and plain digit strings are taken: "auto" becomes
 * TYPE_DEFAULT with index -1, and digits become TYPE_STORED with that index. The second test shows
 * that a later SetAt replaces the earlier entry of the same id.
 */
#include "base/DecisionTab.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(DecisionTab, PresetAnswersTakeAutoAndDigitsOnly) {
  const std::vector<std::string> lines = {
      "4711=auto", "4712=2",    " 4714 = AUTO ", "4715=Auto", "4716=0",      "4713=Nein",
      "4717=1a",   "4718=-1",   "4719=",         "0=1",       "abc=1",       "+4720=1",
      "4721",      "4722=40000", "4294967296=1", "4294967295=3",
  };
  CDecisionTab table;
  LoadPresetAnswers(table, lines);

  const struct {
    uint32_t id;
    std::optional<int32_t> type;
    int16_t index;
  } kCases[] = {
      {4711, CDecisionTab::TYPE_DEFAULT, -1}, {4712, CDecisionTab::TYPE_STORED, 2},
      {4714, CDecisionTab::TYPE_DEFAULT, -1}, {4715, CDecisionTab::TYPE_DEFAULT, -1},
      {4716, CDecisionTab::TYPE_STORED, 0},   {4294967295u, CDecisionTab::TYPE_STORED, 3},
      {4713, std::nullopt, 0},  // a word is no index ("Nein" would answer "&Ja")
      {4717, std::nullopt, 0},  {4718, std::nullopt, 0}, {4719, std::nullopt, 0},
      {0, std::nullopt, 0},     {4720, std::nullopt, 0}, {4721, std::nullopt, 0},
      {4722, std::nullopt, 0},  // does not fit the stored 16-bit index
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.id);
    CDecisionTab::entry_t entry;
    // Lookup's answer alone shows whether a line was taken, so rejected lines need no type or
    // index checked.
    ASSERT_EQ(table.Lookup(c.id, entry), c.type.has_value());
    if (!c.type) continue;
    EXPECT_EQ(entry.id, c.id);
    EXPECT_EQ(entry.type, *c.type);
    EXPECT_EQ(entry.index, c.index);
  }
}

TEST(DecisionTab, SetAtReplacesTheEntryOfAnId) {
  CDecisionTab table;
  table.SetAt({7, CDecisionTab::TYPE_STORED, 1});
  table.SetAt({7, CDecisionTab::TYPE_DEFAULT, -1});
  CDecisionTab::entry_t entry;
  ASSERT_TRUE(table.Lookup(7, entry));
  EXPECT_EQ(entry.type, CDecisionTab::TYPE_DEFAULT);
}

}  // namespace
