#pragma once
// The checks each edition's descriptor and text tests make alike, over the edition's own
// tables of expected values. A failure names the entry; the test's name names the edition.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/Datum.h"
#include "calc/KoInfo.h"
#include "editions/common/EditionIds.h"
#include "engine/EditionFiles.h"
#include "engine/EditionIdentity.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/KeywordTable.h"
#include "platform/runtime/StringTable.h"

namespace qv::test::descriptors {

using PositionMenu = std::array<PositionMenuEntry, kPositionMenuSize>;
using BitmapOfCommand = std::function<int(int command)>;
using KeywordSearch = std::function<const KeywordEntry*(std::string_view name)>;

// A position menu entry as the edition shows it: its caption and its command's bitmap.
struct MenuEntry {
  const char* caption;
  int bitmap;
};

// The menu starts with the entries, each with a dialog, and entry i's command 40100 + i
// shows its bitmap.
inline void ExpectMenuEntries(const PositionMenu& menu, std::span<const MenuEntry> entries,
                              const BitmapOfCommand& bitmapOf) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_STREQ(menu[i].caption, entries[i].caption) << i;
    EXPECT_EQ(bitmapOf(40100 + static_cast<int>(i)), entries[i].bitmap) << i;
    EXPECT_TRUE(menu[i].factory) << i;
  }
}

inline void ExpectNoBitmap(const BitmapOfCommand& bitmapOf, std::initializer_list<int> commands) {
  for (int command : commands) EXPECT_EQ(bitmapOf(command), 0) << command;
}

inline void ExpectNotFound(const KeywordSearch& findKeyword, std::initializer_list<std::string_view> absent) {
  for (std::string_view name : absent) EXPECT_EQ(findKeyword(name), nullptr) << name;
}

// The edition's keyword search finds each entry of its ascending table under its own name,
// and none of the absent names.
inline void ExpectSearchFindsTheTableOnly(const KeywordSearch& findKeyword, std::span<const KeywordEntry> table,
                                          std::initializer_list<std::string_view> absent) {
  EXPECT_TRUE(IsStrictlyAscending(table));
  for (const KeywordEntry& entry : table) {
    const KeywordEntry* found = findKeyword(entry.name);
    ASSERT_NE(found, nullptr) << entry.name;
    EXPECT_EQ(found->name, entry.name);
  }
  ExpectNotFound(findKeyword, absent);
}

// What every edition's descriptor says alike: the state, the kind of ordinance and the
// incidental costs.
inline void ExpectBremenOrdinance(const FeeOrdinanceDescriptor& descriptor) {
  EXPECT_STREQ(descriptor.stateCode, "HB");
  EXPECT_EQ(descriptor.ordinanceKind, 9);
  EXPECT_EQ(descriptor.parameters.incidentalCostSwitch, 1);
}

// The position limit and time rounding of the editions since the second.
inline void ExpectPositionLimitAndTimeRounding(const FeeOrdinanceDescriptor& descriptor) {
  EXPECT_EQ(descriptor.maxPositions, 580);
  EXPECT_EQ(descriptor.parameters.timeRounding, (std::array<uint16_t, 4>{2, 25, 25, 1}));
}

// The editions since the third name their state as well.
inline void ExpectBremenIdentity(const FeeOrdinanceDescriptor& descriptor) {
  ExpectBremenOrdinance(descriptor);
  ExpectPositionLimitAndTimeRounding(descriptor);
  EXPECT_STREQ(descriptor.stateName, "Bremen");
}

// The identity the edition's qv_edition() call gives it (its test program's QV_EDITION_DATE,
// dd.mm.yyyy, and QV_EDITION_DEMO, "QVHB" with month and two-digit year): the descriptor's
// packed date is that date, every program knows the edition (editions::kEditions), the title
// names its month and year, and while it runs it looks for the demo files the build converts
// for it.
inline void ExpectIdentityOfItsBuild(const FeeOrdinanceDescriptor& descriptor, std::string_view date,
                                     std::string_view demoStem) {
  EXPECT_EQ(static_cast<std::string_view>(CDatum(descriptor.ordinanceDate).Format("%d.%m.%Y")), date)
      << std::hex << descriptor.ordinanceDate;
  const EditionIdentity identity{descriptor.ordinanceKind, descriptor.ordinanceDate};
  EXPECT_NE(std::find(std::begin(editions::kEditions), std::end(editions::kEditions), identity),
            std::end(editions::kEditions))
      << "editions/common/EditionIds.h";
  static const char* const kMonths[] = {"Januar", "Februar", "M\xE4rz",     "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  const int month = std::stoi(std::string(date.substr(3, 2)));
  EXPECT_EQ(static_cast<std::string_view>(CKoInfo(9, CDatum(descriptor.ordinanceDate)).GetBezeichnung()),
            "Bremen, " + std::string(kMonths[month - 1]) + " " + std::string(date.substr(6)));
  const FeeOrdinanceDescriptor* before = GetFeeOrdinance();
  SetFeeOrdinance(&descriptor);
  for (const char* type : {"INI", "RTX", "TSF"})
    EXPECT_EQ(static_cast<std::string_view>(MakeKoFileName(RunningEdition(), type, false)),
              std::string(demoStem) + "." + type);
  SetFeeOrdinance(before);
}

// A text of the edition's string table: a position command's prompt and tool tip.
struct CommandString {
  int id;
  std::string_view text;
};

inline void ExpectCommandStrings(std::span<const CommandString> strings) {
  for (const auto& s : strings) EXPECT_EQ(qv::LookupString(s.id), std::optional<std::string_view>(s.text)) << s.id;
}

}  // namespace qv::test::descriptors
