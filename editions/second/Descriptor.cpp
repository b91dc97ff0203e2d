/*
 * Builds this edition's descriptor once, as a function-local static. It takes the older editions'
 * position commands over this edition's record types, together with the parcel-division dialog and
 * an added boundary-information command with id 1016. It also takes this edition's print keywords
 * and the text places of the building rows, the border survey and the boundary-information record.
 */
#include "editions/second/Descriptor.h"

#include "editions/common/EditionDescriptor.h"
#include "editions/common/EditionIds.h"
#include "editions/second/GrenzauskunftDialog.h"
#include "editions/second/Number2Handler.h"
#include "editions/second/PositionRecords.h"
#include "editions/second/PrintProviders.h"
#include "editions/second/ZerlegungDialog.h"

namespace edition2 {
namespace {

constexpr auto kPositionCommands =
    editions::OlderCommands<grenzfeststellung_t, lageplan_t, kGebaeudeLayout, bescheinigung_t, FollowHeaderNumber2>(
        RunZerlegungDialog, {"Grenz&auskunft (12.3)", 1016, RunGrenzauskunftDialog});

}  // namespace

const FeeOrdinanceDescriptor& Descriptor() {
  static const FeeOrdinanceDescriptor descriptor = editions::MakeDescriptor({
      .identity = editions::kSecond,
      .commands = kPositionCommands,
      .keywords = PrintProviders(),
      .textPlaces = {editions::RowTextsOf<gebaeudeEinmessung_t>(), editions::TextOf<grenzfeststellung_t>(),
                     editions::TextOf<grenzauskunft_t>()},
  });
  return descriptor;
}

}  // namespace edition2
