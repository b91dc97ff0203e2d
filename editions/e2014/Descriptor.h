#pragma once
// The 2014 edition (Bremen): its descriptor and its tool-bar bitmaps.

#include "engine/FeeOrdinanceDescriptor.h"

namespace edition2014 {

const FeeOrdinanceDescriptor& Descriptor();

// The bitmap of a position command's tool-bar button (40100..40108); 0 for any other.
int PositionCommandId(int command);

}  // namespace edition2014
