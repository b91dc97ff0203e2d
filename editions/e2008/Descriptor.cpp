/*
 * Builds the 2008 edition's descriptor from the 2011 edition's older position commands, with this
 * edition's number-2 rule and the building setting-out under bitmap 1013 in place of that
 * edition's entry. It adds this edition's keyword table and the text places of the two building
 * tables' rows and of the boundary determination.
 */
#include "editions/e2008/Descriptor.h"

#include "editions/common/EditionDescriptor.h"
#include "editions/common/EditionIds.h"
#include "editions/e2008/GebaeudeAbsteckungDialog.h"
#include "editions/e2008/Number2Handler.h"
#include "editions/e2008/PositionRecords.h"
#include "editions/e2008/PrintProviders.h"
#include "editions/e2008/ZerlegungDialog.h"

namespace edition2008 {
namespace {

// The 2011 edition's records, with this edition's number-2 rule.
constexpr auto kPositionCommands =
    editions::OlderCommands<grenzfeststellung_t, lageplan_t, kGebaeudeLayout, bescheinigung_t, FollowHeaderNumber2>(
        RunZerlegungDialog, {"Geb\xE4ude&absteckung (12.3)", 1013, RunGebaeudeAbsteckungDialog});

}  // namespace

const FeeOrdinanceDescriptor& Descriptor() {
  // Built once on the first call, so every caller gets the same object and the same keyword table.
  static const FeeOrdinanceDescriptor descriptor = editions::MakeDescriptor({
      .identity = editions::kEdition2008,
      .commands = kPositionCommands,
      .keywords = PrintProviders(),
      .textPlaces = {editions::RowTextsOf<gebaeudeEinmessung_t>(), editions::RowTextsOf<gebaeudeAbsteckung_t>(),
                     editions::TextOf<grenzfeststellung_t>()},
  });
  return descriptor;
}

}  // namespace edition2008
