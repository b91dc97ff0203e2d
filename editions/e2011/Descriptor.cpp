/*
 * Builds the 2011 edition's descriptor from three parts. The first is the older editions' commands
 * over this edition's records, plus the boundary information command. The second is the print
 * keywords, and the third is the places where texts are kept.
 */
#include "editions/e2011/Descriptor.h"

#include "editions/common/EditionDescriptor.h"
#include "editions/common/EditionIds.h"
#include "editions/e2011/GrenzauskunftDialog.h"
#include "editions/e2011/Number2Handler.h"
#include "editions/e2011/PositionRecords.h"
#include "editions/e2011/PrintProviders.h"
#include "editions/e2011/ZerlegungDialog.h"

namespace edition2011 {
namespace {

// The added command has menu text "Grenz&auskunft (12.3)" and id 1016 and runs
// RunGrenzauskunftDialog; the parcel division runs RunZerlegungDialog.
constexpr auto kPositionCommands =
    editions::OlderCommands<grenzfeststellung_t, lageplan_t, kGebaeudeLayout, bescheinigung_t, FollowHeaderNumber2>(
        RunZerlegungDialog, {"Grenz&auskunft (12.3)", 1016, RunGrenzauskunftDialog});

}  // namespace

const FeeOrdinanceDescriptor& Descriptor() {
  // A function-local static, so it is built on the first call and every call returns the same
  // descriptor.
  static const FeeOrdinanceDescriptor descriptor = editions::MakeDescriptor({
      .identity = editions::kEdition2011,
      .commands = kPositionCommands,
      .keywords = PrintProviders(),
      .textPlaces = {editions::RowTextsOf<gebaeudeEinmessung_t>(), editions::TextOf<grenzfeststellung_t>(),
                     editions::TextOf<grenzauskunft_t>()},
  });
  return descriptor;
}

}  // namespace edition2011
