/*
 * Checks that four 2008 position commands carry their prompt and tool tip. Each expected string is
 * the prompt, a newline, then the tool tip.
 */
#include <gtest/gtest.h>

#include "editions/common/tests/DescriptorChecks.h"
#include "shell/ProgramResources.h"

namespace {

namespace descriptors = qv::test::descriptors;

TEST(Edition2008PositionStringsTest, PositionCommandsHaveTheEditionsPromptsAndToolTips) {
  RegisterEditionResources();
  // The literal is split after \xE4 so that the letter d is not read as a further hex digit of the
  // escape.
  const descriptors::CommandString strings[] = {
      {40102, "Geb\xE4udeabsteckung (12.3)\nGeb\xE4udeabsteckung (12.3)"},
      {40104, "Geb\xE4udeeinmessung (12.5)\nGeb\xE4udeeinmessung (12.5)"},
      {40105, "Auskunft (14.2) / Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)\n"
              "Auskunft (14.2) / Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)"},
      {40106, "Aufteilung der Kosten\nAufteilung"},
  };
  descriptors::ExpectCommandStrings(strings);
}

}  // namespace
