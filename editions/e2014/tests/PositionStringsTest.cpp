// The 2014 edition's position texts as it stored them.

#include <gtest/gtest.h>

#include <optional>

#include "editions/common/tests/DescriptorChecks.h"
#include "platform/runtime/StringTable.h"
#include "shell/ProgramResources.h"

namespace third_edition_strings_test {
namespace {

namespace descriptors = qv::test::descriptors;

// The part before "\n" is the short text and the part after it the slip. Texts are compared
// verbatim, spacing included.
TEST(ThirdEditionStringsTest, PositionCommandsKeepTheStoredTextsWithTheirSlips) {
  // Registers the resources so the lookups find the stored texts.
  RegisterEditionResources();
  const descriptors::CommandString strings[] = {
      {40101, "Grenzfeststellung (12.2)\nGrenzfeststellung - Feststellung des \xF6rtlichen Verlaufsvon Flurst\xFC"
              "cksgrenzen (12.2)"},
      {40105, "Einmessung nachweispflichtiger baulicher Anlagen(12.5.1)\n"
              "Einmessung nachweispflichtiger baulicher Anlagen(12.5.1)"},
      {40106, "Lageplan (12.5.3)\nQualifizierter Lageplan gem\xE4\xDF \xA7 7 Absatz 3 BremBauVorlV (12.5.3)"},
      {40107, "Bescheinigung (14.3) / Unsch\xE4" "dlichkeitszeugnis (14.4)\n/ Bescheinigung (14.3) / Unsch\xE4"
              "dlichkeitszeugnis (14.4)"},
      {40108, "Aufteilung der Kosten\nAufteilung"},
  };
  descriptors::ExpectCommandStrings(strings);
  // This edition has no command 40109.
  EXPECT_EQ(qv::LookupString(40109), std::nullopt);
}

}  // namespace
}  // namespace third_edition_strings_test
