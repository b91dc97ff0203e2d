/*
 * Builds the first edition's fee-ordinance descriptor on the first call and returns the same
 * static instance afterwards. Its position commands are the older edition's set with this
 * edition's parcel-division and setting-out dialogs and the FollowHeaderNumber2 rule. Its text
 * places are the row texts of two building layouts and the text of grenzfeststellung_t.
 */
#include "editions/first/Descriptor.h"

#include "editions/common/EditionDescriptor.h"
#include "editions/common/EditionIds.h"
#include "editions/first/GebaeudeAbsteckungDialog.h"
#include "editions/first/Number2Handler.h"
#include "editions/first/PositionRecords.h"
#include "editions/first/PrintProviders.h"
#include "editions/first/ZerlegungDialog.h"

namespace edition1 {
namespace {

// The second edition's records, with this edition's number-2 rule.
constexpr auto kPositionCommands =
    editions::OlderCommands<grenzfeststellung_t, lageplan_t, kGebaeudeLayout, bescheinigung_t, FollowHeaderNumber2>(
        RunZerlegungDialog, {"Geb\xE4ude&absteckung (12.3)", 1013, RunGebaeudeAbsteckungDialog});

}  // namespace

const FeeOrdinanceDescriptor& Descriptor() {
  static const FeeOrdinanceDescriptor descriptor = editions::MakeDescriptor({
      .identity = editions::kFirst,
      .commands = kPositionCommands,
      .keywords = PrintProviders(),
      .textPlaces = {editions::RowTextsOf<gebaeudeEinmessung_t>(), editions::RowTextsOf<gebaeudeAbsteckung_t>(),
                     editions::TextOf<grenzfeststellung_t>()},
  });
  return descriptor;
}

}  // namespace edition1
