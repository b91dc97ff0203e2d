/*
 * Checks the string resources of position commands 40102 to 40106 after the edition's resources
 * are registered. Each string is a prompt and a tool tip separated by a newline.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/runtime/StringTable.h"
#include "shell/ProgramResources.h"

namespace {

TEST(Edition1PositionStringsTest, PositionCommandsHaveTheEditionsPromptsAndToolTips) {
  RegisterEditionResources();
  EXPECT_EQ(qv::LookupString(40102), std::optional<std::string_view>("Geb\xE4udeabsteckung (12.3)\nGeb\xE4udeabsteckung (12.3)"));
  EXPECT_EQ(qv::LookupString(40104), std::optional<std::string_view>("Geb\xE4udeeinmessung (12.5)\nGeb\xE4udeeinmessung (12.5)"));
  EXPECT_EQ(qv::LookupString(40105),
            std::optional<std::string_view>("Auskunft (14.2) / Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)\n"
                                            "Auskunft (14.2) / Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)"));
  // Only here do the two parts differ: "Aufteilung der Kosten" is the prompt and "Aufteilung" the
  // tip.
  EXPECT_EQ(qv::LookupString(40106), std::optional<std::string_view>("Aufteilung der Kosten\nAufteilung"));
}

}  // namespace
